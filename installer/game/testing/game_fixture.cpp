#include "installer/game/testing/game_fixture.h"

#include <algorithm>

#include "installer/game/img/img_format.h"
#include "installer/util/byte_reader.h"
#include "installer/game/img_record.h"

namespace quillon::gametest {

std::string Pattern(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
  return s;
}

std::string SaArchiveBytes(const std::vector<FixtureEntry>& entries) {
  std::string out = "VER2";
  std::string count(4, '\0');
  StoreU32(reinterpret_cast<std::uint8_t*>(count.data()), static_cast<std::uint32_t>(entries.size()));
  out += count;
  for (const FixtureEntry& e : entries) {
    std::uint8_t bytes[img::kEntrySize];
    const std::uint32_t size =
        e.size ? e.size : static_cast<std::uint32_t>(img::SectorsFor(e.data.size()));
    img::PackEntry({e.offset, size, e.name}, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  for (const FixtureEntry& e : entries) {
    const std::size_t at = static_cast<std::size_t>(e.offset) * img::kSectorSize;
    const std::size_t end = at + img::SectorsFor(e.data.size()) * img::kSectorSize;
    if (out.size() < end) out.resize(end, '\0');
    std::copy(e.data.begin(), e.data.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ReaderView(const std::string& archive) {
  std::vector<std::pair<std::string, std::string>> view;
  if (archive.size() < 8) return view;
  ByteReader in(archive.data(), archive.size());
  const std::uint64_t count = in.U32At(4);
  in.Skip(8);
  if (8 + count * 32 > archive.size()) return view;
  for (std::uint64_t i = 0; i < count; ++i) {
    img::Entry e;
    img::ParseEntry(in, &e);
    const std::uint64_t at = static_cast<std::uint64_t>(e.offset) * 2048;
    const std::uint64_t size = static_cast<std::uint64_t>(e.size) * 2048;
    if (at + size > archive.size()) return {};
    view.emplace_back(e.name, archive.substr(at, size));
  }
  return view;
}

std::vector<std::uint8_t> ImgRecord(const std::string& archive_path, const std::string& name,
                                    const std::string& data, bool with_data) {
  ImgFileRecord record;
  record.SetPath(archive_path);
  record.SetName(name);
  record.SetDataSize(with_data ? static_cast<std::uint32_t>(data.size()) : 0);
  std::vector<std::uint8_t> out(record.bytes.begin(), record.bytes.end());
  if (with_data) out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> V6Payload(std::uint32_t flags, const std::vector<CataloguePage>& pages) {
  ByteWriter w;
  w.U32(flags);
  w.U8(static_cast<std::uint8_t>(pages.size()));
  w.U8(static_cast<std::uint8_t>(pages.size() >> 8));
  for (const CataloguePage& page : pages) {
    w.U8(static_cast<std::uint8_t>(page.kind));
    w.U8(static_cast<std::uint8_t>(page.kind >> 8));
    w.U32(static_cast<std::uint32_t>(page.models.size()));
    w.U32(static_cast<std::uint32_t>(page.text.size()));
    w.Text(page.text);
    for (const CatalogueModel& m : page.models) {
      w.U32(m.number);
      w.U32(static_cast<std::uint32_t>(m.picture.size()));
      w.U32(static_cast<std::uint32_t>(m.sheet.size()));
      w.Text(m.picture);
      w.Text(m.sheet);
    }
  }
  return w.bytes();
}

std::string Sheet(std::uint32_t number, const std::string& en_name,
                  const std::vector<std::string>& files) {
  std::string s = "[" + std::to_string(number) + "]\r\nen=" + en_name + "\r\nru=" + en_name +
                  " (ru)\r\n[N3]\r\n";
  for (std::size_t i = 0; i < files.size(); ++i) s += std::to_string(i) + "=" + files[i] + "\r\n";
  return s;
}

}  // namespace quillon::gametest
