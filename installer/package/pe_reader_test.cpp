#include "installer/package/pe_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "installer/package/package_writer.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/util/bytes.h"

namespace quillon {
namespace {

using testing::MakePeFixture;
using testing::MemoryFile;
using testing::PeFixture;
using testing::PeFixtureOptions;

using Bytes = std::vector<std::uint8_t>;

Status Read(const Bytes& bytes, PeLayout* layout) {
  MemoryFile file(bytes);
  return ReadPeLayout(file, bytes.size(), layout);
}

Bytes ReadDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped installer is PE32; the x86_64 build of the same program is PE32+.
class PeFormTest : public ::testing::TestWithParam<bool> {
 protected:
  PeFixtureOptions Options() const {
    PeFixtureOptions options;
    options.pe32_plus = GetParam();
    return options;
  }
};

INSTANTIATE_TEST_SUITE_P(Forms, PeFormTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

TEST_P(PeFormTest, FindsResourceFileAndImageEnd) {
  PeFixtureOptions options = Options();
  options.data_offset = 0x00352A00;
  const PeFixture f = MakePeFixture(options);
  MemoryFile file(f.bytes);
  file.set_read_limit(3);  // reads arrive in pieces
  PeLayout layout;
  ASSERT_TRUE(ReadPeLayout(file, f.bytes.size(), &layout)) << "fixture";
  EXPECT_EQ(layout.file_resource_offset, f.file_data);
  EXPECT_EQ(layout.file_resource_size, 4u);
  EXPECT_EQ(layout.data_offset, 0x00352A00u);
  EXPECT_EQ(layout.image_end, f.image_end);
  EXPECT_EQ(layout.image_end, f.bytes.size());
  EXPECT_EQ(layout.certificate_offset, 0u);
  EXPECT_EQ(layout.certificate_size, 0u);
}

TEST_P(PeFormTest, ReportsCertificateTableAfterOverlay) {
  PeFixtureOptions options = Options();
  options.overlay = Bytes(13, 0xAB);
  options.certificate_size = 0x48;
  const PeFixture f = MakePeFixture(options);
  PeLayout layout;
  ASSERT_TRUE(Read(f.bytes, &layout));
  EXPECT_EQ(layout.certificate_offset, f.certificate_offset);
  EXPECT_EQ(layout.certificate_size, 0x48u);
  EXPECT_EQ(layout.certificate_offset + layout.certificate_size, f.bytes.size());
  EXPECT_EQ(layout.image_end, f.image_end);
}

TEST_P(PeFormTest, EveryTruncationFailsCleanly) {
  PeFixtureOptions options = Options();
  options.certificate_size = 16;
  const PeFixture f = MakePeFixture(options);
  // Everything up to the end of the sections is needed; the certificate table is not read.
  for (std::size_t n = 0; n < f.image_end; ++n) {
    const Bytes cut(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    PeLayout layout;
    EXPECT_FALSE(Read(cut, &layout)) << "length " << n;
  }
  // A file shorter than the size it is said to have.
  MemoryFile file(Bytes(f.bytes.begin(), f.bytes.begin() + 0x180));
  PeLayout layout;
  const Status s = ReadPeLayout(file, f.bytes.size(), &layout);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("truncated"), std::string::npos) << s.message();
}

struct Damage {
  const char* name;
  std::function<void(const PeFixture&, Bytes&)> apply;
  const char* message;  // part of the expected error
};

void Put32(Bytes& b, std::uint64_t at, std::uint32_t v) { StoreU32(&b[at], v); }
void Put16(Bytes& b, std::uint64_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint64_t Optional(const PeFixture& f) { return f.nt_headers + pe::kOptionalHeaderOffset; }
std::uint64_t DataDirectory(const PeFixture& f, std::size_t i) { return f.data_directories + 8 * i; }

TEST_P(PeFormTest, RejectsDamagedHeadersAndResourceTrees) {
  const std::uint32_t dir = pe::kResourceHighBit;
  const std::vector<Damage> cases = {
      {"no MZ", [](auto&, Bytes& b) { b[0] = 'X'; }, "not a PE32 or PE32+ executable"},
      {"e_lfanew far away", [](auto&, Bytes& b) { Put32(b, 0x3C, 0xFFFFFFF0); }, "truncated"},
      {"no PE signature", [](auto& f, Bytes& b) { b[f.nt_headers + 1] = 'X'; },
       "not a PE32 or PE32+ executable"},
      {"ROM image magic", [](auto& f, Bytes& b) { Put16(b, Optional(f), 0x107); },
       "not a PE32 or PE32+ executable"},
      {"optional header too small", [](auto& f, Bytes& b) { Put16(b, f.nt_headers + 20, 96); },
       "not a PE32 or PE32+ executable"},
      {"too many sections", [](auto& f, Bytes& b) { Put16(b, f.nt_headers + 6, 0xFFFF); },
       "sections"},
      {"section beyond the file",
       [](auto& f, Bytes& b) { Put32(b, f.section_table + 40 + 20, 0xFFFFFF00); }, "truncated"},
      {"no resource directory", [](auto& f, Bytes& b) { Put32(b, DataDirectory(f, 2), 0); },
       "no resource \"FILE\""},
      {"two data directories only", [](auto& f, Bytes& b) { Put32(b, f.directory_count, 2); },
       "no resource \"FILE\""},
      {"resource directory outside every section",
       [](auto& f, Bytes& b) { Put32(b, DataDirectory(f, 2), 0x9000); }, "not stored in any section"},
      {"no RCDATA type", [](auto& f, Bytes& b) { Put32(b, f.root_directory + 24, 11); },
       "no resource \"FILE\""},
      {"RCDATA is not a directory",
       [](auto& f, Bytes& b) { Put32(b, f.root_directory + 28, 0x30); }, "not a directory"},
      {"name in lower case", [](auto& f, Bytes& b) { Put16(b, f.file_name + 2, u'f'); },
       "no resource \"FILE\""},
      {"name offset outside", [dir](auto& f, Bytes& b) { Put32(b, f.file_entry, dir | 0xFFFFF); },
       "outside the resource directory"},
      {"entry counts beyond the directory",
       [](auto& f, Bytes& b) { Put16(b, f.rcdata_directory + 12, 0xFFFF); },
       "outside the resource directory"},
      {"FILE points back to the root",
       [dir](auto& f, Bytes& b) { Put32(b, f.file_entry + 4, dir | 0); }, "directory"},
      {"languages point at themselves",
       [dir](auto& f, Bytes& b) {
         Put32(b, f.file_languages + 20, dir | static_cast<std::uint32_t>(f.file_languages - f.rsrc_raw));
       },
       "directory"},
      {"FILE is data, not a directory",
       [](auto& f, Bytes& b) { Put32(b, f.file_entry + 4, 0x90); }, "not a directory"},
      {"no language", [](auto& f, Bytes& b) { Put16(b, f.file_languages + 14, 0); },
       "no language"},
      {"data outside every section",
       [](auto& f, Bytes& b) { Put32(b, f.file_data_entry, 0x7FFFFFF0); }, "not stored in any section"},
      {"data size past the section",
       [](auto& f, Bytes& b) { Put32(b, f.file_data_entry + 4, 0xFFFFFFFF); },
       "not stored in any section"},
      {"data shorter than 4 bytes", [](auto& f, Bytes& b) { Put32(b, f.file_data_entry + 4, 3); },
       "at least 4"},
  };
  for (const Damage& d : cases) {
    const PeFixture f = MakePeFixture(Options());
    Bytes bytes = f.bytes;
    d.apply(f, bytes);
    PeLayout layout;
    const Status s = Read(bytes, &layout);
    EXPECT_FALSE(s) << d.name;
    EXPECT_NE(s.message().find(d.message), std::string::npos) << d.name << ": " << s.message();
  }
}

// A header whose magic names the other form is read at the wrong offsets: a PE32 header taken
// for PE32+ is too short, a PE32+ one taken for PE32 has no resource directory where PE32 keeps
// it. Neither is read as if it were right.
TEST(PeReaderTest, MagicOfTheOtherFormIsRefused) {
  struct Case {
    bool pe32_plus;
    std::uint16_t magic;
    const char* message;
  };
  for (const Case& c : {Case{false, pe::kPe32PlusMagic, "optional header too small"},
                        Case{true, pe::kPe32Magic, "no resource \"FILE\""}}) {
    PeFixtureOptions options;
    options.pe32_plus = c.pe32_plus;
    PeFixture f = MakePeFixture(options);
    Put16(f.bytes, Optional(f), c.magic);
    PeLayout layout;
    const Status s = Read(f.bytes, &layout);
    EXPECT_FALSE(s) << c.magic;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
  }
}

// An uninstaller keeps the signed installer's header but not its certificate table: the entry
// then points past the file's end, and its size is still what the header says.
TEST_P(PeFormTest, CertificateEntryPastTheEndIsReportedAsGiven) {
  PeFixtureOptions options = Options();
  options.certificate_size = 0x48;
  const PeFixture f = MakePeFixture(options);
  const Bytes without_table(f.bytes.begin(),
                            f.bytes.begin() + static_cast<std::ptrdiff_t>(f.certificate_offset));
  PeLayout layout;
  ASSERT_TRUE(Read(without_table, &layout));
  EXPECT_EQ(layout.certificate_offset, f.certificate_offset);
  EXPECT_EQ(layout.certificate_size, 0x48u);
}

TEST_P(PeFormTest, CertificateSizeCountsOnlyWithAnOffset) {
  PeFixture f = MakePeFixture(Options());
  Put32(f.bytes, DataDirectory(f, 4) + 4, 0x1000);
  PeLayout layout;
  ASSERT_TRUE(Read(f.bytes, &layout));
  EXPECT_EQ(layout.certificate_offset, 0u);
  EXPECT_EQ(layout.certificate_size, 0u);
}

TEST(PeReaderTest, OtherResourceNamesAreNotFile) {
  for (const std::u16string name : {u"FIL", u"FILES", u"DATA"}) {
    PeFixtureOptions options;
    options.resource_name = name;
    PeLayout layout;
    const Status s = Read(MakePeFixture(options).bytes, &layout);
    EXPECT_EQ(s.message(), "no resource \"FILE\"");
  }
}

// The DPI awareness a manifest declares, old and new forms, and none.
TEST(PeReaderTest, ManifestDpiAwareness) {
  const std::string head = R"(<assembly><trustInfo><requestedExecutionLevel level="asInvoker"/></trustInfo>)";
  const struct {
    std::string settings, expected;
  } cases[] = {
      {"", "asInvoker, 0 Windows version(s), not DPI aware"},
      {"<dpiAware>true</dpiAware>", "asInvoker, 0 Windows version(s), DPI awareness - (dpiAware true)"},
      {R"(<dpiAwareness xmlns="x">PerMonitorV2</dpiAwareness>)",
       "asInvoker, 0 Windows version(s), DPI awareness PerMonitorV2 (dpiAware -)"},
      {"<dpiAware/><dpiAwareness>", "asInvoker, 0 Windows version(s), not DPI aware"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeManifest(head + c.settings + "</assembly>"), c.expected) << c.settings;
}

#ifdef QUILLON_STUB_PATH
TEST(PeReaderTest, RealStub) {
  const Bytes stub = ReadDiskFile(QUILLON_STUB_PATH);
  ASSERT_FALSE(stub.empty()) << "cannot read " << QUILLON_STUB_PATH;
  PeLayout layout;
  const Status s = Read(stub, &layout);
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(layout.data_offset, 0u);
  EXPECT_EQ(layout.file_resource_size, 4u);
  EXPECT_EQ(layout.certificate_offset, 0u);
  EXPECT_LE(layout.image_end, stub.size());
  EXPECT_GT(layout.file_resource_offset, 0x200u);
  EXPECT_LT(layout.file_resource_offset, layout.image_end);
  // The manifest Windows reads at start: administrator rights, the current common controls,
  // every Windows version named, and a window that scales itself on every monitor.
  ASSERT_GT(layout.manifest_size, 0u);
  ASSERT_LE(layout.manifest_offset + layout.manifest_size, stub.size());
  const std::string manifest(stub.begin() + static_cast<std::ptrdiff_t>(layout.manifest_offset),
                             stub.begin() + static_cast<std::ptrdiff_t>(layout.manifest_offset +
                                                                        layout.manifest_size));
  EXPECT_EQ(DescribeManifest(manifest),
            "requireAdministrator, common controls 6, 5 Windows version(s), "
            "DPI awareness PerMonitorV2, PerMonitor (dpiAware true/pm)");
}
#endif

#if defined(QUILLON_OSSLSIGNCODE) && defined(QUILLON_OPENSSL)
int RunQuiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

void WriteDiskFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An installer signed by osslsigncode keeps its package where resource "FILE" says, and the
// reader finds the certificate table that signing appended at the end of the file.
TEST(PeReaderTest, InstallerSignedByOsslsigncode) {
#ifdef QUILLON_STUB_PATH
  const Bytes stub = ReadDiskFile(QUILLON_STUB_PATH);
#else
  const Bytes stub = MakePeFixture().bytes;
#endif
  ASSERT_FALSE(stub.empty());
  const std::string dir = QUILLON_TEST_TMP;
  ASSERT_EQ(RunQuiet("rm -rf '" + dir + "' && mkdir -p '" + dir + "'"), 0);

  MemoryFileSystem fs;
  ASSERT_EQ(fs.WriteWholeFile("stub.exe", std::string(stub.begin(), stub.end())), err::kSuccess);
  ASSERT_EQ(fs.WriteWholeFile("payload.bin", std::string(1000, 'p')), err::kSuccess);
  PackageContents contents;
  contents.mod.name = "Signed";
  contents.actions.push_back(CopyAction{{{"payload.bin", "payload.bin", ""}}});
  ASSERT_TRUE(WriteInstallerFile(fs, "stub.exe", contents, "installer.exe"));
  const std::string written = fs.ReadWholeFile("installer.exe").value_or("");
  const Bytes unsigned_file(written.begin(), written.end());
  ASSERT_EQ(unsigned_file.size() % 8, 0u);
  WriteDiskFile(dir + "/installer.exe", unsigned_file);

  const std::string key = dir + "/key.pem", cert = dir + "/cert.pem";
  ASSERT_EQ(RunQuiet(std::string(QUILLON_OPENSSL) + " req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
                "/CN=QuillonTest -keyout '" + key + "' -out '" + cert + "'"),
            0);
  ASSERT_EQ(RunQuiet(std::string(QUILLON_OSSLSIGNCODE) + " sign -certs '" + cert + "' -key '" + key +
                "' -n Quillon -in '" + dir + "/installer.exe' -out '" + dir + "/signed.exe'"),
            0);
  const Bytes signed_file = ReadDiskFile(dir + "/signed.exe");
  ASSERT_GT(signed_file.size(), unsigned_file.size());

  PeLayout layout;
  const Status s = Read(signed_file, &layout);
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(layout.certificate_offset, unsigned_file.size());
  EXPECT_EQ(std::uint64_t{layout.certificate_offset} + layout.certificate_size, signed_file.size());
  EXPECT_EQ(layout.data_offset, stub.size());
  // Everything up to the certificate table is the unsigned installer apart from the header
  // fields signing rewrites (checksum, certificate directory entry).
  const std::uint32_t lfanew = LoadU32(&stub[0x3C]);
  const std::uint64_t checksum = lfanew + pe::kOptionalHeaderOffset + 64;
  const std::uint64_t cert_entry =
      lfanew + pe::kOptionalHeaderOffset +
      DataDirectoryOffsetFor(LoadU16(&stub[lfanew + pe::kOptionalHeaderOffset])) +
      8 * pe::kCertificateDirectory;
  for (std::uint64_t i = 0; i < unsigned_file.size(); ++i) {
    if ((i >= checksum && i < checksum + 4) || (i >= cert_entry && i < cert_entry + 8)) continue;
    ASSERT_EQ(signed_file[i], unsigned_file[i]) << "byte " << i;
  }
  EXPECT_EQ(RunQuiet(std::string(QUILLON_OSSLSIGNCODE) + " verify -CAfile '" + cert + "' -in '" + dir +
                "/signed.exe'"),
            0);
}
#endif

}  // namespace
}  // namespace quillon
