/*
 * Checks the package and installer writers against bytes assembled by hand. A sample
 * PackageContents, whose files live in an in-memory file system, is written and compared byte for
 * byte. Further tests cover the fixed part of the mod description, the trailer's checksum and
 * padding, the layout of a whole installer, replacing an existing output, refusing bad input with
 * the file tree left unchanged, and fields filled to their limits. The expected bytes come from
 * the Expect builder rather than from the writer's own helpers, so a layout mistake in the writer
 * cannot cancel itself out.
 */
#include "installer/package/package_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "installer/package/pe_reader.h"
#include "installer/util/crc32c.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/file_bytes.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/util/bytes.h"

namespace quillon {
namespace {

using testing::MakePeFixture;
using testing::MemoryFile;
using Bytes = std::vector<std::uint8_t>;

using testing::Get;
using testing::Put;

// Expected bytes assembled from the record layouts' literal sizes, independently of the writer.
class Expect {
 public:
  Expect& U8(std::uint8_t v) { b_.push_back(v); return *this; }
  // Lowest byte first, so 0x01020304 is appended as 04 03 02 01.
  Expect& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Expect& Text(const std::string& s) { b_.insert(b_.end(), s.begin(), s.end()); return *this; }
  // A fixed-size text field: the text, then zeros up to `size`. `s` is expected to be no longer
  // than `size`.
  Expect& Field(const std::string& s, std::size_t size) {
    Text(s);
    b_.resize(b_.size() + size - s.size(), 0);
    return *this;
  }
  Expect& Data(const Bytes& d) { b_.insert(b_.end(), d.begin(), d.end()); return *this; }
  Bytes bytes() const { return b_; }

 private:
  Bytes b_;
};

// The `i / 251` term shifts the `i * 7` cycle a little with each repeat, so a chunk written twice,
// skipped or out of order cannot match the expected data by accident.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return b;
}

// Covers UTF-8 in the description and in a tag, both picture kinds, an empty file, an environment
// folder, a delete, and an empty copy action that must still be written as a record.
PackageContents SampleSpec() {
  PackageContents contents;
  contents.mod.type = 7;
  contents.mod.number = 123456;
  contents.mod.game = 2;
  contents.mod.default_path = "\\Program Files\\Rockstar Games\\Grand Theft Auto San Andreas";
  contents.mod.published = true;
  contents.mod.name = "Vantor camera";
  contents.mod.description = "First-person camera.\r\nПервое лицо.";
  contents.screenshots = {{format::kPng, "shots/a.png"}, {format::kJpeg, "shots/b.jpg"}};
  contents.tags = {{3, 0, "Автор"}, {4, 991, "uploader"}, {10, 0, ""}};
  contents.actions.push_back(CopyAction{{{"files/big.bin", "Vantor.sp", ""},
                                     {"files/cfg.txt", "modloader/Vantor/Vantor.cfg", ""},
                                     {"files/empty.txt", "GTA San Andreas User Files/x.txt",
                                      "DOCUMENTS"}}});
  contents.actions.push_back(DeleteAction{{{"old\\Vantor.asi", ""}, {"notes.txt", "DOCUMENTS"}}});
  contents.actions.push_back(CopyAction{});
  return contents;
}

void PutSampleFiles(MemoryFileSystem& fs) {
  Put(fs, "shots/a.png", Pattern(300, 1));
  Put(fs, "shots/b.jpg", Pattern(17, 2));
  Put(fs, "files/big.bin", Pattern((5 << 19) + 3, 3));  // 2.5 MiB: several chunks
  Put(fs, "files/cfg.txt", std::string("fov=70\n"));
  Put(fs, "files/empty.txt", Bytes{});
}

Bytes ExpectedSamplePackage(MemoryFileSystem& fs) {
  Expect e;
  // Three data blocks (V1, V2, V3); there is no V6 or V7 because the sample sets neither models
  // nor skin.
  e.U32(3);
  // Each record opens with its letter and number, the 5-byte framing. The V1 payload follows: role
  // 1, type, number, game, the 1024-byte default path, published, the name, an empty 1024-byte
  // uninstall path, then the description's byte length and its bytes with no terminator.
  e.U8('V').U32(1).U8(1).U32(7).U32(123456).U32(2)
      .Field("\\Program Files\\Rockstar Games\\Grand Theft Auto San Andreas", 1024)
      .U8(1).Field("Vantor camera", 1024).Field("", 1024)
      .U32(static_cast<std::uint32_t>(std::string("First-person camera.\r\nПервое лицо.").size()))
      .Text("First-person camera.\r\nПервое лицо.");
  // Picture count, then for each picture a kind byte (4 for the PNG and 1 for the JPEG, as
  // expected here), its size and its bytes.
  e.U8('V').U32(2).U32(2)
      .U8(4).U32(300).Data(*Get(fs, "shots/a.png"))
      .U8(1).U32(17).Data(*Get(fs, "shots/b.jpg"));
  // Each tag is number, value, the text's byte length and the text with no terminator. "Автор" is
  // 5 letters but 10 UTF-8 bytes, hence U32(10).
  e.U8('V').U32(3).U32(3)
      .U32(3).U32(0).U32(10).Text("Автор")
      .U32(4).U32(991).U32(8).Text("uploader")
      .U32(10).U32(0).U32(0);
  // Action count, after the data blocks.
  e.U32(3);
  // Each copy entry is the path with '/' turned into '\\' in a 1024-byte field, the folder in a
  // 50-byte field, the size and the bytes. The empty file is size 0 with nothing after it.
  e.U8('N').U32(1).U32(3)
      .Field("Vantor.sp", 1024).Field("", 50).U32((5 << 19) + 3).Data(*Get(fs, "files/big.bin"))
      .Field("modloader\\Vantor\\Vantor.cfg", 1024).Field("", 50).U32(7).Text("fov=70\n")
      .Field("GTA San Andreas User Files\\x.txt", 1024).Field("DOCUMENTS", 50).U32(0);
  // Delete entries carry only path and folder, 1074 bytes each.
  e.U8('N').U32(2).U32(2)
      .Field("old\\Vantor.asi", 1024).Field("", 50)
      .Field("notes.txt", 1024).Field("DOCUMENTS", 50);
  // The empty CopyAction is still written, as a record with count 0.
  e.U8('N').U32(1).U32(0);
  return e.bytes();
}

TEST(PackageWriterTest, WritesRecordsByteForByte) {
  MemoryFileSystem fs;
  PutSampleFiles(fs);
  MemoryFile out(Bytes{});
  const Status s = WritePackage(fs, SampleSpec(), out);
  ASSERT_TRUE(s) << s.message();
  const Bytes expected = ExpectedSamplePackage(fs);
  // Sizes are compared first so a mismatch reports two lengths rather than a dump of two large
  // vectors.
  ASSERT_EQ(out.bytes().size(), expected.size());
  EXPECT_TRUE(out.bytes() == expected);
}

TEST(PackageWriterTest, V1FixedPartIs3090Bytes) {
  ModDescription mod;
  mod.role = format::kRoleUninstaller;
  mod.uninstall_path = "C:\\Games\\GTA\\";
  mod.description = "abc";
  Bytes payload;
  ASSERT_TRUE(BuildModDescription(mod, &payload));
  // The fixed part is 1 + 4 + 4 + 4 + 1024 + 1 + 1024 + 1024 + 4 = 3090 bytes, and the 3
  // description bytes follow.
  ASSERT_EQ(payload.size(), 3090u + 3);
  EXPECT_EQ(payload[0], 2);
  // Offset 9 = role (1) + type (4) + number (4); the game field keeps its default of 2.
  EXPECT_EQ(LoadU32(&payload[9]), 2u);
  // The uninstall path starts at 13 + 1024 (default path) + 1 (published) + 1024 (name) = 2062.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[2062])), "C:\\Games\\GTA\\");
  // The description length follows at 2062 + 1024 = 3086.
  EXPECT_EQ(LoadU32(&payload[3086]), 3u);
}

TEST(PackageWriterTest, TrailerCarriesTheChecksumAndPadsToEightBytes) {
  // Starts 0 to 15 cover every remainder modulo 8 twice.
  for (std::size_t start = 0; start < 16; ++start) {
    // The 0xEE filler makes the checksum cover non-zero bytes and keeps the zero padding
    // distinguishable from what came before.
    MemoryFile out(Bytes(start, 0xEE));
    ASSERT_TRUE(out.Seek(start) == err::kSuccess);
    ASSERT_TRUE(WriteTrailer(out, 0x00352A00));
    const Bytes& b = out.bytes();
    EXPECT_EQ(b.size() % 8, 0u) << start;
    // 12 fixed bytes plus under 8 of padding. For example, start 5 gives 17 bytes, padded to 24.
    EXPECT_LT(b.size() - start, 12u + 8u) << start;
    EXPECT_EQ(LoadU32(&b[start]), 0x00352A00u);
    EXPECT_EQ(std::string(b.begin() + start + 4, b.begin() + start + 8), "QCRC");
    // The checksum covers only the bytes before the trailer, not the trailer itself.
    EXPECT_EQ(LoadU32(&b[start + 8]), Crc32c(b.data(), start)) << start;
    for (std::size_t i = start + 12; i < b.size(); ++i) EXPECT_EQ(b[i], 0) << start;
  }
}

TEST(PackageWriterTest, InstallerIsStubWithDataOffsetThenPackageThenTrailer) {
  const testing::PeFixture stub = MakePeFixture();
  MemoryFileSystem fs;
  PutSampleFiles(fs);
  Put(fs, "Quillon.exe", stub.bytes);
  ASSERT_EQ(fs.MakeDirectories("out"), err::kSuccess);
  const Status s = WriteInstallerFile(fs, "Quillon.exe", SampleSpec(), "out/Installer.exe");
  ASSERT_TRUE(s) << s.message();
  // The temporary "<out>.part" file must be gone once the rename has happened.
  EXPECT_FALSE(fs.FileExists("out/Installer.exe.part"));
  const Bytes file = *Get(fs, "out/Installer.exe");

  Bytes head(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(stub.bytes.size()));
  EXPECT_EQ(LoadU32(&head[stub.file_data]), stub.bytes.size());
  // With the data offset zeroed again, the head must equal the stub as given, whose FILE value is
  // zero like any stub without a package.
  StoreU32(&head[stub.file_data], 0);
  EXPECT_TRUE(head == stub.bytes) << "only the data offset of the stub changes";

  const Bytes package = ExpectedSamplePackage(fs);
  const std::size_t end = stub.bytes.size() + package.size();
  ASSERT_GE(file.size(), end + 4);
  EXPECT_TRUE(Bytes(file.begin() + static_cast<std::ptrdiff_t>(stub.bytes.size()),
                    file.begin() + static_cast<std::ptrdiff_t>(end)) == package);
  // The trailer's data offset equals the stub's size, because the package starts right after the
  // stub.
  EXPECT_EQ(LoadU32(&file[end]), stub.bytes.size());
  EXPECT_EQ(file.size() % 8, 0u);
  EXPECT_LT(file.size() - end, 12u + 8u);

  // Reading the result back checks that the patched value is what ReadPeLayout finds in resource
  // "FILE".
  MemoryFile reread(file);
  PeLayout layout;
  ASSERT_TRUE(ReadPeLayout(reread, file.size(), &layout));
  EXPECT_EQ(layout.data_offset, stub.bytes.size());
}

TEST(PackageWriterTest, ReplacesAnExistingOutput) {
  MemoryFileSystem fs;
  Put(fs, "Quillon.exe", MakePeFixture().bytes);
  Put(fs, "Installer.exe", std::string("old"));
  PackageContents contents;
  ASSERT_TRUE(WriteInstallerFile(fs, "Quillon.exe", contents, "Installer.exe"));
  EXPECT_GT(Get(fs, "Installer.exe")->size(), 3u);
  // Only the stub and the output remain, so no temporary file is left beside the output.
  EXPECT_EQ(fs.Snapshot().files.size(), 2u);
}

struct BadCase {
  const char* name;
  std::function<void(PackageContents&, MemoryFileSystem&)> change;
  const char* message;
};

TEST(PackageWriterTest, RefusesBadInputAndLeavesNoOutput) {
  // 1023 bytes is the longest text a 1024-byte field holds with its terminator. Adding the
  // two-byte letter "\xD0\x96" gives 1025, because limits count bytes, not characters.
  const std::string max_text(1023, 'n');
  const std::vector<BadCase> cases = {
      {"name too long", [&](PackageContents& s, auto&) { s.mod.name = max_text + "x"; },
       "mod.name is 1024 bytes long; the field holds at most 1023"},
      {"default path too long",
       [&](PackageContents& s, auto&) { s.mod.default_path = max_text + "\xD0\x96"; },
       "mod.default_path is 1025 bytes long"},
      {"NUL in the name", [](PackageContents& s, auto&) { s.mod.name = std::string("a\0b", 3); },
       "mod.name contains a NUL"},
      {"path climbs out",
       [](PackageContents& s, auto&) { std::get<CopyAction>(s.actions[0]).files[1].path = "a/../../b"; },
       "actions[0].copy[1].path \"a/../../b\" must be a relative path"},
      {"absolute path",
       [](PackageContents& s, auto&) { std::get<DeleteAction>(s.actions[1]).files[0].path = "C:\\x"; },
       "actions[1].delete[0].path"},
      {"rooted path",
       [](PackageContents& s, auto&) { std::get<DeleteAction>(s.actions[1]).files[1].path = "\\x"; },
       "actions[1].delete[1].path"},
      {"path too long",
       [&](PackageContents& s, auto&) { std::get<CopyAction>(s.actions[0]).files[0].path = max_text + "x"; },
       "actions[0].copy[0].path is 1024 bytes long"},
      {"unknown folder",
       [](PackageContents& s, auto&) { std::get<CopyAction>(s.actions[0]).files[2].folder = "WINDOWS"; },
       "actions[0].copy[2].folder \"WINDOWS\" is not a known folder"},
      {"missing copy source", [](auto&, MemoryFileSystem& fs) { fs.DeleteFile("files/cfg.txt"); },
       "actions[0].copy[1].source: cannot open \"files/cfg.txt\": file not found"},
      {"missing screenshot", [](auto&, MemoryFileSystem& fs) { fs.DeleteFile("shots/b.jpg"); },
       "screenshots[1]: cannot open \"shots/b.jpg\": file not found"},
      {"missing stub", [](auto&, MemoryFileSystem& fs) { fs.DeleteFile("Quillon.exe"); },
       "cannot open the stub \"Quillon.exe\": file not found"},
      {"stub is no executable",
       [](auto&, MemoryFileSystem& fs) { Put(fs, "Quillon.exe", std::string(100, 'x')); },
       "is unusable: not a PE32 or PE32+ executable"},
      {"stub is signed",
       [](auto&, MemoryFileSystem& fs) {
         testing::PeFixtureOptions o;
         // A certificate table in the fixture is what makes the stub count as signed.
         o.certificate_size = 32;
         Put(fs, "Quillon.exe", MakePeFixture(o).bytes);
       },
       "is signed"},
      {"stub is an installer already",
       [](auto&, MemoryFileSystem& fs) {
         testing::PeFixtureOptions o;
         // A non-zero value in FILE marks the stub as already carrying a package.
         o.data_offset = 0x800;
         Put(fs, "Quillon.exe", MakePeFixture(o).bytes);
       },
       "already carries a package"},
      {"disk full", [](auto&, MemoryFileSystem& fs) { fs.SetCapacity(fs.UsedBytes() + (2 << 20)); },
       "cannot write the installer: disk full"},
  };
  // Each case gets a fresh file system and sample. The snapshot is taken after the change, so the
  // failed write must leave no temporary file and no partial output. In the disk-full case the
  // capacity is 2 MiB above what is used, less than the 2.5 MiB of big.bin, so the write fails
  // part way.
  for (const BadCase& c : cases) {
    MemoryFileSystem fs;
    PutSampleFiles(fs);
    Put(fs, "Quillon.exe", MakePeFixture().bytes);
    PackageContents contents = SampleSpec();
    c.change(contents, fs);
    const TreeSnapshot before = fs.Snapshot();
    const Status s = WriteInstallerFile(fs, "Quillon.exe", contents, "Installer.exe");
    EXPECT_FALSE(s) << c.name;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << c.name << ": " << s.message();
    EXPECT_EQ(fs.Snapshot(), before) << c.name;
  }
}

TEST(PackageWriterTest, LongestFieldsFit) {
  PackageContents contents;
  contents.mod.name = std::string(1023, 'n');
  contents.actions.push_back(
      DeleteAction{{{std::string(1023, 'p'), "DOCUMENTS"}, {"a/b/c.txt", ""}}});
  EXPECT_TRUE(ValidatePackage(contents));
  Bytes payload;
  ASSERT_TRUE(BuildDeleteEntries(std::get<DeleteAction>(contents.actions[0]), 0, &payload));
  // A 4-byte count plus two entries of 1024 + 50 = 1074 bytes.
  EXPECT_EQ(payload.size(), 4u + 2 * 1074);
  // The 1023-byte path leaves the last byte of its 1024-byte field as the terminator.
  EXPECT_EQ(payload[4 + 1023], 0);
  // The second entry starts at 4 + 1074, with its '/' separators written as '\\'.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[4 + 1074])), "a\\b\\c.txt");
}

}  // namespace
}  // namespace quillon
