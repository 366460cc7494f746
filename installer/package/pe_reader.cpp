/*
 * Finds, in a PE32 or PE32+ executable, the RCDATA resource named "FILE" and takes its first four
 * bytes as the data offset. It also records where the sections' stored bytes end, the certificate
 * directory as declared, and where the manifest lies. ReadPeLayout drives the work: Reader bounds
 * every read by the given file size, and Image maps RVAs to file offsets through the section
 * table. ResourceTree bounds reads by the resource directory's declared size before mapping them,
 * and FindResource walks the three-level resource tree through those reads. DescribeManifest
 * stands apart and summarises a manifest's text by plain string search, without parsing XML.
 */
#include "installer/package/pe_reader.h"

#include <functional>
#include <string>
#include <vector>

#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"

namespace quillon {
namespace {

// Only the four section-header fields that the RVA mapping and the end-of-image check need.
struct Section {
  std::uint32_t virtual_size;
  std::uint32_t virtual_address;
  std::uint32_t raw_size;
  std::uint32_t raw_offset;
};

// Prepends one uppercase digit per nibble with no leading zeros, so 0 gives "0x0" and 0x352A00
// gives "0x352A00".
std::string Hex(std::uint64_t v) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return "0x" + s;
}

Status NotPe32(const std::string& why) {
  return Status::Corruption("not a PE32 or PE32+ executable: " + why);
}
Status BadResources(const std::string& why) {
  return Status::Corruption("damaged resource directory: " + why);
}

class Reader {
 public:
  Reader(File& file, std::uint64_t size) : file_(file), size_(size) {}

  // Reads exactly `n` bytes at `offset`, refusing anything that reaches past the file's end.
  Status At(std::uint64_t offset, void* buffer, std::size_t n, const char* what) {
    // Two comparisons so that offset + n is never formed and cannot wrap: the offset must lie
    // within the file, then n within what remains after it.
    if (offset > size_ || n > size_ - offset) {
      return Status::Corruption(std::string("truncated executable: ") + what + " at " + Hex(offset) +
                           " (" + std::to_string(n) + " bytes) lies beyond the file's end (" +
                           std::to_string(size_) + " bytes)");
    }
    if (ErrorCode code = file_.Seek(offset)) {
      return Status::IOError(std::string("cannot seek to ") + what + ": " + DescribeError(code), code);
    }
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    // Read may return fewer bytes than asked, so the loop continues. A read of zero bytes before n
    // is reached counts as a cut-short file rather than looping forever.
    while (done < n) {
      std::size_t got = 0;
      if (ErrorCode code = file_.Read(p + done, n - done, &got)) {
        return Status::IOError(std::string("cannot read ") + what + ": " + DescribeError(code), code);
      }
      if (got == 0) return Status::Corruption(std::string("truncated executable: ") + what + " cut short");
      done += got;
    }
    return Status::Ok();
  }

 private:
  File& file_;
  std::uint64_t size_;
};

// Resolves RVAs through the section table; only bytes stored in the file (and mapped) count.
class Image {
 public:
  explicit Image(std::vector<Section> sections) : sections_(std::move(sections)) {}

  // The first section that holds the whole range [rva, rva + size) wins. A range that straddles
  // two sections is refused.
  bool ToFileOffset(std::uint64_t rva, std::uint64_t size, std::uint64_t* offset) const {
    for (const Section& s : sections_) {
      std::uint64_t mapped = s.raw_size;
      // Only min(raw size, virtual size) counts, and a virtual size of 0 means just the raw size.
      // With raw 0x400 and virtual 0x1A0, only the first 0x1A0 bytes map; bytes past the raw data
      // exist only in memory, not in the file.
      if (s.virtual_size != 0 && s.virtual_size < mapped) mapped = s.virtual_size;
      if (rva < s.virtual_address) continue;
      const std::uint64_t rel = rva - s.virtual_address;
      // Written as rel < mapped and size <= mapped - rel so the sum never overflows.
      if (rel < mapped && size <= mapped - rel) {
        *offset = static_cast<std::uint64_t>(s.raw_offset) + rel;
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<Section> sections_;
};

// Reads inside the resource directory, addressed the way its entries address each other:
// offsets from the directory's start, which must stay within the directory's declared size.
class ResourceTree {
 public:
  ResourceTree(Reader& reader, const Image& image, std::uint32_t rva, std::uint32_t size)
      : reader_(reader), image_(image), rva_(rva), size_(size) {}

  Status At(std::uint32_t offset, void* buffer, std::size_t n, const char* what) {
    // The same overflow-free check, against the directory's declared size instead of the file's.
    if (offset > size_ || n > size_ - offset) {
      return BadResources(std::string(what) + " at " + Hex(offset) +
                          " lies outside the resource directory (" + std::to_string(size_) +
                          " bytes)");
    }
    std::uint64_t file_offset = 0;
    // The RVA is added in 64 bits, so a large offset cannot wrap into a different section.
    if (!image_.ToFileOffset(static_cast<std::uint64_t>(rva_) + offset, n, &file_offset)) {
      return BadResources(std::string(what) + " at " + Hex(offset) +
                          " is not stored in any section");
    }
    return reader_.At(file_offset, buffer, n, what);
  }

  // The entries of the directory at `offset`: pairs of (name or id, data or subdirectory).
  Status Entries(std::uint32_t offset, std::vector<std::uint8_t>* entries) {
    std::uint8_t header[pe::kResourceDirectorySize];
    if (Status s = At(offset, header, sizeof header, "resource directory"); !s) return s;
    ByteReader fields(header);
    // Named entries (count at offset 12) plus id entries (count at 14); all entries follow
    // directly after the header.
    const std::size_t count = std::size_t{fields.U16At(12)} + fields.U16At(14);
    entries->assign(count * pe::kResourceEntrySize, 0);
    // An empty directory needs no second read, and callers see an empty entry list as no match.
    if (count == 0) return Status::Ok();
    return At(offset + static_cast<std::uint32_t>(pe::kResourceDirectorySize), entries->data(),
              entries->size(), "resource directory entries");
  }

  // A resource name is a 16-bit length in UTF-16 units followed by the units. The length is
  // compared first, so a differing name costs one 2-byte read. The match is exact and
  // case-sensitive.
  Status NameEquals(std::uint32_t offset, std::u16string_view want, bool* equal) {
    std::uint8_t length[2];
    if (Status s = At(offset, length, 2, "resource name"); !s) return s;
    *equal = false;
    if (ByteReader(length).U16() != want.size()) return Status::Ok();
    std::vector<std::uint8_t> chars(want.size() * 2);
    if (Status s = At(offset + 2, chars.data(), chars.size(), "resource name"); !s) return s;
    ByteReader read(chars);
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (read.U16() != want[i]) return Status::Ok();
    }
    *equal = true;
    return Status::Ok();
  }

 private:
  Reader& reader_;
  const Image& image_;
  std::uint32_t rva_;
  std::uint32_t size_;
};

// The resource tree is type -> name -> language, so the walk is exactly three levels deep; a
// subdirectory that points back up cannot make it run on. Finds the data of the first resource of
// `type` whose name entry `matches` (in its first language); `*found` says whether there is one.
Status FindResource(ResourceTree& tree, std::uint32_t type, const std::string& what,
                    const std::function<Status(std::uint32_t name, bool* match)>& matches,
                    bool* found, std::uint32_t* data_rva, std::uint32_t* data_size) {
  *found = false;
  std::vector<std::uint8_t> entries;
  if (Status s = tree.Entries(0, &entries); !s) return s;

  std::uint32_t names = 0;
  bool typed = false;
  // Type level: the first entry whose raw name word equals `type`. A missing type is no error;
  // `*found` stays false.
  for (ByteReader read(entries); read.remaining() > 0 && !typed;) {
    const std::uint32_t name = read.U32();
    const std::uint32_t target = read.U32();
    if (name != type) continue;
    // The type entry must lead to a subdirectory, marked by the high bit; its low bits are that
    // subdirectory's offset in the tree.
    if (!(target & pe::kResourceHighBit)) return BadResources(what + " type entry is not a directory");
    names = target & ~pe::kResourceHighBit;
    typed = true;
  }
  if (!typed) return Status::Ok();

  if (Status s = tree.Entries(names, &entries); !s) return s;
  std::uint32_t languages = 0;
  bool named = false;
  // Name level: `matches` judges each entry in order, and an error it returns ends the walk.
  for (ByteReader read(entries); read.remaining() > 0 && !named;) {
    const std::uint32_t name = read.U32();
    const std::uint32_t target = read.U32();
    if (Status s = matches(name, &named); !s) return s;
    if (!named) continue;
    if (!(target & pe::kResourceHighBit)) {
      return BadResources("entry " + what + " is not a directory of languages");
    }
    languages = target & ~pe::kResourceHighBit;
  }
  if (!named) return Status::Ok();

  // Language level: only the first entry is used.
  if (Status s = tree.Entries(languages, &entries); !s) return s;
  if (entries.empty()) return BadResources("resource " + what + " has no language entry");
  // The second word of the entry must point at a data entry, not at yet another directory.
  const std::uint32_t data_entry = ByteReader(entries).U32At(4);
  if (data_entry & pe::kResourceHighBit) {
    return BadResources("resource " + what + " leads to a directory instead of its data");
  }
  std::uint8_t entry[pe::kResourceDataEntrySize];
  // The data entry holds the data's RVA and then its size. That RVA is image-wide, not
  // tree-relative, so the caller maps it through the sections.
  if (Status s = tree.At(data_entry, entry, sizeof entry, "resource data entry"); !s) return s;
  ByteReader fields(entry);
  *data_rva = fields.U32();
  *data_size = fields.U32();
  *found = true;
  return Status::Ok();
}

Status FindFileResource(ResourceTree& tree, std::uint32_t* data_rva, std::uint32_t* data_size) {
  bool found = false;
  // Only named entries, with the high bit set, can be "FILE"; numeric ids never match. The low
  // bits give the offset of the name string in the tree.
  const auto named_file = [&tree](std::uint32_t name, bool* match) {
    *match = false;
    if (!(name & pe::kResourceHighBit)) return Status::Ok();
    return tree.NameEquals(name & ~pe::kResourceHighBit, u"FILE", match);
  };
  if (Status s = FindResource(tree, pe::kRtRcdata, "\"FILE\"", named_file, &found, data_rva,
                              data_size);
      !s) {
    return s;
  }
  // Unlike FindResource, an absent "FILE" is an error here.
  if (!found) return Status::Corruption("no resource \"FILE\"");
  return Status::Ok();
}

}  // namespace

// Returns 0 for an unknown magic; ReadPeLayout calls it only after checking the magic.
std::size_t DataDirectoryOffsetFor(std::uint16_t magic) {
  if (magic == pe::kPe32Magic) return pe::kDataDirectoryOffset;
  if (magic == pe::kPe32PlusMagic) return pe::kDataDirectoryOffsetPlus;
  return 0;
}

Status ReadPeLayout(File& file, std::uint64_t file_size, PeLayout* layout) {
  Reader reader(file, file_size);
  *layout = PeLayout{};

  std::uint8_t dos[pe::kDosHeaderSize];
  // Checked before the read so a tiny file gets the "not a PE" message rather than a truncation
  // one.
  if (file_size < sizeof dos) return NotPe32("shorter than a DOS header");
  if (Status s = reader.At(0, dos, sizeof dos, "DOS header"); !s) return s;
  if (dos[0] != 'M' || dos[1] != 'Z') return NotPe32("no \"MZ\" signature");
  // The offset of the "PE" signature, from the DOS header.
  const std::uint32_t lfanew = ByteReader(dos).U32At(pe::kLfanewOffset);

  // The signature, file header and magic first; the magic says how long the rest is.
  std::uint8_t nt[pe::kNtHeadersSizePlus];
  constexpr std::size_t kMagicEnd = pe::kOptionalHeaderOffset + 2;
  // Reads only up to the optional header's magic, because the magic decides how many header bytes
  // follow.
  if (Status s = reader.At(lfanew, nt, kMagicEnd, "PE headers"); !s) return s;
  if (nt[0] != 'P' || nt[1] != 'E' || nt[2] != 0 || nt[3] != 0) {
    return NotPe32("no \"PE\" signature");
  }
  ByteReader headers(nt);
  constexpr std::size_t file_header = pe::kFileHeaderOffset;
  constexpr std::size_t optional = pe::kOptionalHeaderOffset;
  const std::uint16_t magic = headers.U16At(optional);
  const bool plus = magic == pe::kPe32PlusMagic;
  if (magic != pe::kPe32Magic && !plus) return NotPe32("unknown optional header magic");
  const std::size_t headers_size = plus ? pe::kNtHeadersSizePlus : pe::kNtHeadersSize;
  if (Status s = reader.At(std::uint64_t{lfanew} + kMagicEnd, nt + kMagicEnd,
                           headers_size - kMagicEnd, "PE headers");
      !s) {
    return s;
  }
  // NumberOfSections sits at offset 2 of the file header and SizeOfOptionalHeader at offset 16.
  const std::size_t section_count = headers.U16At(file_header + 2);
  const std::size_t optional_size = headers.U16At(file_header + 16);
  if (optional_size < (plus ? pe::kOptionalHeaderSizePlus : pe::kOptionalHeaderSize)) {
    return NotPe32("optional header too small");
  }
  // The cap bounds the size of the section table that gets allocated and read.
  if (section_count > pe::kMaxSections) {
    return NotPe32(std::to_string(section_count) + " sections (at most " +
                   std::to_string(pe::kMaxSections) + ")");
  }
  const std::size_t directory_table = DataDirectoryOffsetFor(magic);
  std::uint32_t directories = headers.U32At(
      optional + (plus ? pe::kNumberOfRvaAndSizesOffsetPlus : pe::kNumberOfRvaAndSizesOffset));
  // At most 16 directories are read from the header. Any index at or beyond the declared count
  // reads as offset 0 and size 0.
  if (directories > 16) directories = 16;
  auto directory = [&](std::size_t index, std::uint32_t* a, std::uint32_t* b) {
    *a = *b = 0;
    if (index >= directories) return;
    *a = headers.U32At(optional + directory_table + 8 * index);
    *b = headers.U32At(optional + directory_table + 8 * index + 4);
  };

  std::vector<std::uint8_t> table(section_count * pe::kSectionHeaderSize);
  // The section table follows the optional header at its declared size, which may exceed the
  // standard size.
  const std::uint64_t table_offset = std::uint64_t{lfanew} + pe::kOptionalHeaderOffset + optional_size;
  if (!table.empty()) {
    if (Status s = reader.At(table_offset, table.data(), table.size(), "section table"); !s) {
      return s;
    }
  }
  std::vector<Section> sections;
  ByteReader section_table(table);
  for (std::size_t i = 0; i < section_count; ++i) {
    const std::size_t h = i * pe::kSectionHeaderSize;
    Section s{section_table.U32At(h + 8), section_table.U32At(h + 12),
              section_table.U32At(h + 16), section_table.U32At(h + 20)};
    // A section with no raw data has nothing in the file, so it is left out of both the RVA
    // mapping and image_end.
    if (s.raw_size == 0) continue;
    const std::uint64_t end = std::uint64_t{s.raw_offset} + s.raw_size;
    if (end > file_size) {
      return Status::Corruption("truncated executable: section " + std::to_string(i + 1) +
                           " ends at " + Hex(end) + ", beyond the file's end (" +
                           std::to_string(file_size) + " bytes)");
    }
    // image_end is the furthest end of any section's raw data. Sections ending at 0x600 and 0x1C00
    // give 0x1C00.
    if (end > layout->image_end) layout->image_end = end;
    sections.push_back(s);
  }
  const Image image(std::move(sections));

  std::uint32_t cert_offset = 0, cert_size = 0;
  directory(pe::kCertificateDirectory, &cert_offset, &cert_size);
  if (cert_offset != 0) {
    // Reported as the header gives it, even past the file's end: an uninstaller keeps the
    // header of the signed installer it was written from, but not its certificate table, and
    // only the size matters to where its package ends (the caller checks that against the file).
    layout->certificate_offset = cert_offset;
    layout->certificate_size = cert_size;
  }

  std::uint32_t rsrc_rva = 0, rsrc_size = 0;
  directory(pe::kResourceDirectory, &rsrc_rva, &rsrc_size);
  // Without a resource directory there can be no "FILE", hence this message.
  if (rsrc_rva == 0 || rsrc_size == 0) {
    return Status::Corruption("no resource \"FILE\" (the executable has no resources)");
  }
  ResourceTree tree(reader, image, rsrc_rva, rsrc_size);
  std::uint32_t data_rva = 0, data_size = 0;
  if (Status s = FindFileResource(tree, &data_rva, &data_size); !s) return s;
  // The resource must hold at least the four bytes of the data offset read below.
  if (data_size < 4) {
    return Status::Corruption("resource \"FILE\" holds " + std::to_string(data_size) +
                         " bytes; it needs at least 4");
  }
  std::uint64_t data_file_offset = 0;
  if (!image.ToFileOffset(data_rva, data_size, &data_file_offset)) {
    return BadResources("the data of resource \"FILE\" (RVA " + Hex(data_rva) + ", " +
                        std::to_string(data_size) + " bytes) is not stored in any section");
  }
  std::uint8_t value[4];
  if (Status s = reader.At(data_file_offset, value, 4, "resource \"FILE\""); !s) return s;
  layout->file_resource_offset = data_file_offset;
  layout->file_resource_size = data_size;
  layout->data_offset = ByteReader(value).U32();

  // The application manifest, where there is one: the first of its type, whatever its number.
  bool found = false;
  // The manifest is taken whatever its name or number.
  const auto any = [](std::uint32_t, bool* match) {
    *match = true;
    return Status::Ok();
  };
  if (Status s = FindResource(tree, pe::kRtManifest, "manifest", any, &found, &data_rva,
                              &data_size);
      !s) {
    return s;
  }
  // A zero-size manifest is not recorded, so its offset and size stay zero.
  if (found && data_size > 0) {
    if (!image.ToFileOffset(data_rva, data_size, &data_file_offset)) {
      return BadResources("the manifest (RVA " + Hex(data_rva) + ", " +
                          std::to_string(data_size) + " bytes) is not stored in any section");
    }
    layout->manifest_offset = data_file_offset;
    layout->manifest_size = data_size;
  }
  return Status::Ok();
}

std::string DescribeManifest(std::string_view manifest) {
  // An empty manifest gives an empty summary rather than a list of defaults.
  if (manifest.empty()) return "";
  std::string facts;
  const auto add = [&facts](const std::string& fact) {
    facts += (facts.empty() ? "" : ", ") + fact;
  };
  // The attribute's value, quoted with either mark.
  const auto attribute = [&manifest](std::string_view element, std::string_view name) {
    // The search for the attribute stops at the first '>' after the element. The value runs from
    // the first quote to the next one of the same mark, so in <requestedExecutionLevel
    // level='asInvoker' uiAccess="false"/> the level is asInvoker.
    const std::size_t at = manifest.find(element);
    if (at == std::string_view::npos) return std::string();
    const std::size_t end = manifest.find('>', at);
    const std::size_t key = manifest.find(name, at);
    if (key == std::string_view::npos || key > end) return std::string();
    const std::size_t open = manifest.find_first_of("\"'", key);
    if (open == std::string_view::npos || open > end) return std::string();
    const std::size_t close = manifest.find(manifest[open], open + 1);
    if (close == std::string_view::npos || close > end) return std::string();
    return std::string(manifest.substr(open + 1, close - open - 1));
  };
  const std::string level = attribute("<requestedExecutionLevel", "level=");
  add(level.empty() ? "no execution level" : level);
  if (manifest.find("Microsoft.Windows.Common-Controls") != std::string_view::npos) {
    add("common controls " + attribute("Microsoft.Windows.Common-Controls", "version=").substr(0, 1));
  }
  std::size_t versions = 0;
  // Counts every "<supportedOS" occurrence in the text, one per listed Windows version.
  for (std::size_t at = manifest.find("<supportedOS"); at != std::string_view::npos;
       at = manifest.find("<supportedOS", at + 1)) {
    ++versions;
  }
  add(std::to_string(versions) + " Windows version(s)");
  // An element's text: <name ...>text</name>. "<dpiAware" alone would also find dpiAwareness.
  const auto text = [&manifest](std::string_view element) {
    for (std::size_t at = manifest.find(element); at != std::string_view::npos;
         at = manifest.find(element, at + 1)) {
      const std::size_t after = at + element.size();
      // The element name must be followed by '>' or a space, which is what makes "<dpiAware" skip
      // "<dpiAwareness".
      if (after >= manifest.size() || (manifest[after] != '>' && manifest[after] != ' ')) continue;
      const std::size_t open = manifest.find('>', after);
      // A self-closing element has no text and gives an empty result.
      if (open == std::string_view::npos || manifest[open - 1] == '/') return std::string();
      const std::size_t close = manifest.find('<', open + 1);
      if (close == std::string_view::npos) return std::string();
      return std::string(manifest.substr(open + 1, close - open - 1));
    }
    return std::string();
  };
  // For example, "<dpiAware>true</dpiAware>" with no dpiAwareness yields "DPI awareness -
  // (dpiAware true)" among facts such as "asInvoker, common controls 6, 2 Windows version(s)".
  const std::string awareness = text("<dpiAwareness"), aware = text("<dpiAware");
  if (awareness.empty() && aware.empty()) {
    add("not DPI aware");
  } else {
    add("DPI awareness " + (awareness.empty() ? std::string("-") : awareness) + " (dpiAware " +
        (aware.empty() ? std::string("-") : aware) + ")");
  }
  return facts;
}

}  // namespace quillon
