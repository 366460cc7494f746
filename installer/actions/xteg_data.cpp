/*
 * The tags block is read from the package into the description store's "XTags" section, each tag's
 * text under its decimal number and its value under that number plus "_ID", while the raw bytes
 * read are kept in data_stream_. When the block is written out, Rebuild walks those kept bytes
 * again and takes each tag's text and value from the store as it stands then. Panels registered
 * through wXTAGData are asked to LoadXtags once reading ends. GetDataSize and GetData each
 * rebuild, so the buffer GetData fills must hold GetDataSize bytes and the store must not change
 * between the two calls.
 */
#include "installer/actions/xteg_data.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/package_writer.h"
#include "installer/util/byte_reader.h"

namespace quillon {
namespace {

constexpr const char* kSection = "XTags";

// A tag value from the store: a decimal number, any fraction cut off. False when it does not
// parse, so the kept value stays.
bool ParseTagValue(const std::string& text, std::uint32_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod parses the whole decimal, and the cast below drops the fraction: "12.7" gives 12.
  const double number = std::strtod(text.c_str(), &end);
  // The text is rejected on trailing characters, no digits, infinity or NaN, a negative number, or
  // a number above the largest 32-bit value.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(number) || number < 0 ||
      number > 4294967295.0) {
    return false;
  }
  *value = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

void TWMXTagAction::wXTAGData(TWMXTEGData* data) {
  xtag_data_ = data;
  if (data) data->AddXtagControl(this);
}

TWMXTEGData::TWMXTEGData() { SetComponentID(format::kTags); }

void TWMXTEGData::ReadData() {
  TWMActionManager& m = *rActionManager();
  TSPMemIniFile& store = m.DescriptionStore();
  data_stream_.clear();
  std::uint8_t count_bytes[4];
  // If any read fails, the method returns and keeps only the blocks read so far, both in the store
  // and in data_stream_.
  if (!m.ReadBlock(count_bytes, 4)) return;
  data_stream_.assign(count_bytes, count_bytes + 4);
  const std::uint32_t count = ByteReader(count_bytes).U32();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t header[format::kTagHeaderSize];
    if (!m.ReadBlock(header, sizeof header)) return;
    // The header is read in order as tag number, value, then the length of the text that follows
    // it.
    ByteReader fields(header);
    const std::string key = std::to_string(fields.U32());
    const std::uint32_t value = fields.U32();
    std::string text(fields.U32(), '\0');
    if (!m.ReadBlock(text.data(), text.size())) return;
    store.WriteString(kSection, key, text);
    store.WriteString(kSection, key + "_ID", std::to_string(value));
    // The bytes are kept exactly as read so that Rebuild can parse them again.
    data_stream_.insert(data_stream_.end(), header, header + sizeof header);
    data_stream_.insert(data_stream_.end(), text.begin(), text.end());
  }
  for (TWMAction* panel : panels_) panel->LoadXtags();
}

std::vector<std::uint8_t> TWMXTEGData::Rebuild() {
  TSPMemIniFile& store = rActionManager()->DescriptionStore();
  const std::vector<std::uint8_t>& kept = data_stream_;
  // Fewer than 4 bytes means no count was read, and those bytes are returned unchanged.
  if (kept.size() < 4) return kept;
  ByteReader in(kept);
  std::vector<Tag> tags;
  const std::uint32_t count = in.U32();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t number = in.U32();
    std::uint32_t value = in.U32();
    std::string text = in.Text(in.U32());
    // A stream that ends partway through a tag stops at the last whole tag.
    if (!in.ok()) break;

    const std::string key = std::to_string(number);
    // "null" is the default that marks a key the store does not hold.
    const std::string stored_text = store.ReadString(kSection, key, "null");
    const std::string stored_value = store.ReadString(kSection, key + "_ID", "null");
    if (stored_text != "null") text = stored_text;
    // A tag whose value is missing from the store is dropped, and the count says so.
    if (stored_value == "null") continue;
    // If the stored value does not parse, the value from the kept bytes is kept.
    ParseTagValue(stored_value, &value);
    tags.push_back({number, value, text});
  }
  std::vector<std::uint8_t> payload;
  BuildTags(tags, &payload);
  return payload;
}

void TWMXTEGData::GetData(void* buffer) {
  data_stream_ = Rebuild();
  std::memcpy(buffer, data_stream_.data(), data_stream_.size());
}

std::uint32_t TWMXTEGData::GetDataSize() {
  // The size must describe the bytes GetData will hand over.
  return static_cast<std::uint32_t>(Rebuild().size());
}

}  // namespace quillon
