#include "installer/package/testing/pe_fixture.h"

#include "installer/package/pe_reader.h"
#include "installer/util/bytes.h"

namespace quillon::testing {
namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kLfanew = 0x80;
constexpr std::uint32_t kTextRva = 0x1000;
constexpr std::uint32_t kRsrcRva = 0x2000;
constexpr std::uint32_t kLanguage = 0x409;

std::uint32_t AlignUp(std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; }

class Image {
 public:
  explicit Image(std::size_t size) : bytes_(size, 0) {}
  void U16(std::size_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::size_t at, std::uint32_t v) { StoreU32(&bytes_[at], v); }
  void Text(std::size_t at, const char* s) {
    for (std::size_t i = 0; s[i] != 0; ++i) bytes_[at + i] = static_cast<std::uint8_t>(s[i]);
  }
  // A resource directory header followed by its (name, target) entries.
  void Directory(std::size_t at, std::uint16_t named, std::uint16_t ids,
                 std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> entries) {
    U16(at + 12, named);
    U16(at + 14, ids);
    std::size_t e = at + pe::kResourceDirectorySize;
    for (const auto& [name, target] : entries) {
      U32(e, name);
      U32(e + 4, target);
      e += pe::kResourceEntrySize;
    }
  }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

PeFixture MakePeFixture(const PeFixtureOptions& options) {
  constexpr std::uint32_t dir = pe::kResourceHighBit;
  // .rsrc layout, offsets from the section's start.
  const std::uint32_t root = 0, icons = 0x20, rcdata = 0x30, data_languages = 0x50,
                      file_languages = 0x68, data_entry = 0x80, file_entry = 0x90,
                      data_name = 0xA0, file_name = 0xAC;
  const std::uint32_t file_name_end =
      file_name + 2 + 2 * static_cast<std::uint32_t>(options.resource_name.size());
  const std::uint32_t data_bytes = AlignUp(file_name_end, 8);
  const std::uint32_t file_bytes = data_bytes + 8;
  const std::uint32_t rsrc_size = file_bytes + 4;
  const std::uint32_t rsrc_raw = 0x400;
  const std::uint32_t rsrc_raw_size = AlignUp(rsrc_size, kFileAlignment);
  const std::uint32_t image_end = rsrc_raw + rsrc_raw_size;

  Image image(image_end);
  image.Text(0, "MZ");
  image.U32(pe::kLfanewOffset, kLfanew);

  const std::size_t nt = kLfanew;
  image.Text(nt, "PE");
  const std::size_t fh = nt + pe::kFileHeaderOffset;
  const bool plus = options.pe32_plus;
  image.U16(fh + 0, plus ? 0x8664 : 0x014C);  // x86_64 or i386
  image.U16(fh + 2, 2);       // sections
  image.U16(fh + 16, plus ? pe::kOptionalHeaderSizePlus : pe::kOptionalHeaderSize);
  image.U16(fh + 18, plus ? 0x0022 : 0x0102);  // executable image, large-address aware / 32-bit
  const std::size_t oh = nt + pe::kOptionalHeaderOffset;
  image.U16(oh + 0, plus ? pe::kPe32PlusMagic : pe::kPe32Magic);
  image.U32(oh + 4, kFileAlignment);   // size of code
  image.U32(oh + 8, rsrc_raw_size);    // size of initialised data
  image.U32(oh + 16, kTextRva);        // entry point
  image.U32(oh + 20, kTextRva);        // base of code
  if (plus) {
    image.U32(oh + 24, 0x40000000);    // image base (64-bit; its high half stays 0)
  } else {
    image.U32(oh + 24, kRsrcRva);      // base of data
    image.U32(oh + 28, 0x00400000);    // image base
  }
  image.U32(oh + 32, kSectionAlignment);
  image.U32(oh + 36, kFileAlignment);
  image.U16(oh + 40, 4);               // OS version
  image.U16(oh + 48, 4);               // subsystem version
  image.U32(oh + 56, kRsrcRva + AlignUp(rsrc_size, kSectionAlignment));  // size of image
  image.U32(oh + 60, kFileAlignment);  // size of headers
  image.U16(oh + 68, 2);               // Windows GUI
  // Stack and heap sizes: four u32 in PE32, four u64 in PE32+.
  const std::size_t sizes = plus ? 8 : 4;
  image.U32(oh + 72, 0x100000);
  image.U32(oh + 72 + sizes, 0x1000);
  image.U32(oh + 72 + 2 * sizes, 0x100000);
  image.U32(oh + 72 + 3 * sizes, 0x1000);
  const std::size_t count_at =
      oh + (plus ? pe::kNumberOfRvaAndSizesOffsetPlus : pe::kNumberOfRvaAndSizesOffset);
  const std::size_t directories =
      oh + (plus ? pe::kDataDirectoryOffsetPlus : pe::kDataDirectoryOffset);
  image.U32(count_at, 16);
  image.U32(directories + 8 * pe::kResourceDirectory, kRsrcRva);
  image.U32(directories + 8 * pe::kResourceDirectory + 4, rsrc_size);

  const std::size_t st = nt + (plus ? pe::kNtHeadersSizePlus : pe::kNtHeadersSize);
  image.Text(st, ".text");
  image.U32(st + 8, 3);
  image.U32(st + 12, kTextRva);
  image.U32(st + 16, kFileAlignment);
  image.U32(st + 20, kFileAlignment);
  image.U32(st + 36, 0x60000020);  // code, execute, read
  const std::size_t rs = st + pe::kSectionHeaderSize;
  image.Text(rs, ".rsrc");
  image.U32(rs + 8, rsrc_size);
  image.U32(rs + 12, kRsrcRva);
  image.U32(rs + 16, rsrc_raw_size);
  image.U32(rs + 20, rsrc_raw);
  image.U32(rs + 36, 0x40000040);  // initialised data, read

  // xor eax, eax; ret
  image.bytes()[kFileAlignment] = 0x31;
  image.bytes()[kFileAlignment + 1] = 0xC0;
  image.bytes()[kFileAlignment + 2] = 0xC3;

  const std::size_t r = rsrc_raw;
  image.Directory(r + root, 0, 2, {{3, dir | icons}, {pe::kRtRcdata, dir | rcdata}});
  image.Directory(r + icons, 0, 0, {});
  image.Directory(r + rcdata, 2, 0,
                  {{dir | data_name, dir | data_languages}, {dir | file_name, dir | file_languages}});
  image.Directory(r + data_languages, 0, 1, {{kLanguage, data_entry}});
  image.Directory(r + file_languages, 0, 1, {{kLanguage, file_entry}});
  image.U32(r + data_entry, kRsrcRva + data_bytes);
  image.U32(r + data_entry + 4, 8);
  image.U32(r + file_entry, kRsrcRva + file_bytes);
  image.U32(r + file_entry + 4, 4);
  image.U16(r + data_name, 4);
  const char16_t* data = u"DATA";
  for (int i = 0; i < 4; ++i) image.U16(r + data_name + 2 + 2 * i, data[i]);
  image.U16(r + file_name, static_cast<std::uint16_t>(options.resource_name.size()));
  for (std::size_t i = 0; i < options.resource_name.size(); ++i) {
    image.U16(r + file_name + 2 + 2 * i, options.resource_name[i]);
  }
  image.U32(r + data_bytes, 0xDDDDDDDD);
  image.U32(r + data_bytes + 4, 0xDDDDDDDD);
  image.U32(r + file_bytes, options.data_offset);

  PeFixture f;
  f.nt_headers = nt;
  f.section_table = st;
  f.data_directories = directories;
  f.directory_count = count_at;
  f.rsrc_raw = rsrc_raw;
  f.rsrc_rva = kRsrcRva;
  f.root_directory = r + root;
  f.rcdata_directory = r + rcdata;
  f.file_entry = r + rcdata + pe::kResourceDirectorySize + pe::kResourceEntrySize;
  f.file_languages = r + file_languages;
  f.file_data_entry = r + file_entry;
  f.file_name = r + file_name;
  f.file_data = r + file_bytes;
  f.image_end = image_end;

  std::vector<std::uint8_t>& bytes = image.bytes();
  bytes.insert(bytes.end(), options.overlay.begin(), options.overlay.end());
  if (options.certificate_size != 0) {
    while (bytes.size() % 8 != 0) bytes.push_back(0);
    f.certificate_offset = bytes.size();
    const std::size_t cert = bytes.size();
    bytes.resize(cert + options.certificate_size, 0);
    if (options.certificate_size >= 8) {
      StoreU32(&bytes[cert], options.certificate_size);  // WIN_CERTIFICATE length
      bytes[cert + 5] = 0x02;                             // revision 2.0
      bytes[cert + 6] = 0x02;                             // PKCS#7 signed data
    }
    image.U32(directories + 8 * pe::kCertificateDirectory, static_cast<std::uint32_t>(cert));
    image.U32(directories + 8 * pe::kCertificateDirectory + 4, options.certificate_size);
  }
  f.bytes = std::move(bytes);
  return f;
}

}  // namespace quillon::testing
