#include "installer/package/record_layout.h"

#include <string>

#include "installer/package/edit_records.h"
#include "installer/package/file_entry.h"
#include "installer/package/format.h"
#include "installer/package/text_restore_record.h"
#include "installer/util/byte_reader.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

// A count of fixed-size entries must fit into what is left of the file.
Status CheckFixedEntries(RecordCursor& cursor, std::uint32_t count, std::size_t entry_size,
                         const std::string& id) {
  if (static_cast<std::uint64_t>(count) * entry_size > cursor.remaining()) {
    return Status::Corruption("record " + id + " claims " + std::to_string(count) +
                              " entries, more than the package holds");
  }
  return Status::Ok();
}

// Reads `size` bytes at the cursor into `bytes`, for a ByteReader to take apart.
Status ReadFixed(RecordCursor& c, std::size_t size, const char* what,
                 std::vector<std::uint8_t>* bytes) {
  bytes->resize(size);
  return c.Read(bytes->data(), size, what);
}

Status MeasureModDescription(RecordCursor& c, RecordInfo* info) {
  std::vector<std::uint8_t> fixed;
  if (Status s = ReadFixed(c, format::kV1FixedSize, "mod description", &fixed); !s) return s;
  ByteReader r(fixed);
  const std::uint32_t length = r.U32At(format::kV1DescriptionLengthOffset);
  info->items.push_back({r.FixedTextAt(format::kV1ModNameOffset, format::kTextFieldSize), "", length});
  return c.Skip(length, "mod description text");
}

Status MeasureScreenshots(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "screenshot count"); !s) return s;
  std::vector<std::uint8_t> header;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = ReadFixed(c, format::kPictureHeaderSize, "screenshot header", &header); !s) {
      return s;
    }
    ByteReader r(header);
    const std::uint8_t kind = r.U8();
    const std::uint32_t length = r.U32();
    info->items.push_back({"picture kind " + std::to_string(kind), "", length});
    if (Status s = c.Skip(length, "screenshot"); !s) return s;
  }
  return Status::Ok();
}

Status MeasureTags(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "tag count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, format::kTagHeaderSize, info->id); !s) return s;
  std::vector<std::uint8_t> header;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = ReadFixed(c, format::kTagHeaderSize, "tag header", &header); !s) return s;
    ByteReader r(header);
    const std::uint32_t number = r.U32();
    const std::uint32_t value = r.U32();
    const std::uint32_t length = r.U32();
    // Tag texts are short; a long one is checked for room but not shown.
    std::string text;
    if (length <= 4096) {
      text.resize(length);
      if (Status s = c.Read(text.data(), length, "tag text"); !s) return s;
    } else if (Status s = c.Skip(length, "tag text"); !s) {
      return s;
    }
    info->items.push_back({"tag " + std::to_string(number), text, value,
                           "value " + std::to_string(value)});
  }
  return Status::Ok();
}

// N1 to N4: the layout table of format.h says where each entry keeps its texts and whether the
// file's bytes follow it.
Status MeasureFileList(RecordCursor& c, RecordInfo* info) {
  const format::FileEntryLayout& layout = *format::FileEntryLayoutOf(info->key);
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "file count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, layout.size, info->id); !s) return s;
  std::vector<std::uint8_t> entry;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = ReadFixed(c, layout.size, "file entry", &entry); !s) return s;
    const FileEntry e = DecodeFileEntry(layout, entry);
    info->items.push_back({e.name, e.folder, e.data_size});
    if (Status s = c.Skip(e.data_size, "file data"); !s) return s;
  }
  return Status::Ok();
}

Status MeasureModels(RecordCursor& c, RecordInfo* info) {
  std::vector<std::uint8_t> bytes;
  if (Status s = ReadFixed(c, format::kModelsHeadSize, "model catalogue header", &bytes); !s) {
    return s;
  }
  const std::uint16_t pages = ByteReader(bytes).U16At(4);
  for (std::uint16_t p = 0; p < pages; ++p) {
    if (Status s = ReadFixed(c, format::kModelPageHeadSize, "model page header", &bytes); !s) {
      return s;
    }
    ByteReader page(bytes);
    page.Skip(2);
    const std::uint32_t models = page.U32();
    if (Status s = c.Skip(page.U32(), "model page text"); !s) return s;
    if (Status s = CheckFixedEntries(c, models, format::kModelHeadSize, info->id); !s) return s;
    for (std::uint32_t m = 0; m < models; ++m) {
      if (Status s = ReadFixed(c, format::kModelHeadSize, "model header", &bytes); !s) return s;
      ByteReader model(bytes);
      const std::uint32_t number = model.U32();
      const std::uint64_t length = static_cast<std::uint64_t>(model.U32()) + model.U32();
      info->items.push_back({"model " + std::to_string(number), "", length});
      if (Status s = c.Skip(length, "model picture and sheet"); !s) return s;
    }
  }
  return Status::Ok();
}

// V7: two u32 fields (the second the atlas length), the atlas, then the counted skin document.
Status MeasureSkin(RecordCursor& c, RecordInfo* info) {
  std::vector<std::uint8_t> head;
  if (Status s = ReadFixed(c, format::kSkinHeadSize, "skin header", &head); !s) return s;
  const std::uint32_t atlas = ByteReader(head).U32At(format::kSkinAtlasLengthOffset);
  info->items.push_back({"skin atlas", "", atlas});
  if (Status s = c.Skip(atlas, "skin atlas"); !s) return s;
  std::uint32_t json = 0;
  if (Status s = c.ReadU32(&json, "skin document length"); !s) return s;
  info->items.push_back({"skin document", "", json});
  return c.Skip(json, "skin document");
}

// The uninstaller's own form of a text edit's undo (text_restore_record.h).
Status MeasureTextRestore(RecordCursor& c, RecordInfo* info) {
  TextRestoreRecord record;
  if (Status s = ReadTextRestore(c, &record); !s) return s;
  info->items.push_back({record.path, record.folder, record.hunks.size(),
                         std::to_string(record.hunks.size()) + " change(s)"});
  return Status::Ok();
}

// N5 and N6: text and settings edits, listed by file, or a text restore. The actions refuse an
// N5 entry whose path leaves its target folder or whose types are unknown; N6 paths are checked
// here.
Status MeasureEdits(RecordCursor& c, RecordInfo* info) {
  const bool settings = info->key == format::kSettings;
  const std::size_t size = settings ? SettingsEntry::kSize : ReplaceStringEntry::kSize;
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "entry count"); !s) return s;
  if (count == TextRestoreFormat::kMarker) return MeasureTextRestore(c, info);
  if (Status s = CheckFixedEntries(c, count, size, info->id); !s) return s;
  std::vector<std::uint8_t> raw;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = ReadFixed(c, size, "edit entry", &raw); !s) return s;
    if (!settings) {
      const ReplaceStringEntry e = ReplaceStringEntry::Parse(raw);
      info->items.push_back({e.path, e.folder, 0});
      continue;
    }
    const SettingsEntry e = SettingsEntry::Parse(raw);
    if (!path::IsSafeRelative(e.path)) {
      return Status::Corruption("settings entry " + std::to_string(i) + " has an unsafe path \"" +
                                e.path + "\"");
    }
    info->items.push_back({e.path, e.key, 0});
  }
  return Status::Ok();
}

// N7: a count and entries of one fixed size.
Status MeasureRegistry(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "entry count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, RegistryEntry::kSize, info->id); !s) return s;
  if (count > 0) info->items.push_back({std::to_string(count) + " entries", "", 0});
  return c.Skip(static_cast<std::uint64_t>(count) * RegistryEntry::kSize, "entries");
}

// Every record this build knows, with the way to walk it.
struct RecordLayout {
  format::RecordKey key;
  Status (*measure)(RecordCursor&, RecordInfo*);
};
constexpr RecordLayout kLayouts[] = {
    {format::kModDescription, MeasureModDescription},
    {format::kScreenshots, MeasureScreenshots},
    {format::kTags, MeasureTags},
    {format::kModels, MeasureModels},
    {format::kSkin, MeasureSkin},
    {format::kCopy, MeasureFileList},
    {format::kDelete, MeasureFileList},
    {format::kArchiveImport, MeasureFileList},
    {format::kArchiveDelete, MeasureFileList},
    {format::kReplaceString, MeasureEdits},
    {format::kSettings, MeasureEdits},
    {format::kRegistry, MeasureRegistry},
};

}  // namespace

Status RecordCursor::Read(void* buffer, std::size_t size, const char* what) {
  if (size > remaining()) {
    return Status::Corruption(std::string("the package ends inside a ") + what + " at offset " +
                         std::to_string(position_));
  }
  if (size == 0) return Status::Ok();
  if (ErrorCode e = file_.Seek(position_); e != err::kSuccess) {
    return Status::IOError("cannot read the package: " + DescribeError(e), e);
  }
  std::size_t got = 0;
  ErrorCode e = file_.Read(buffer, size, &got);
  if (e != err::kSuccess) return Status::IOError("cannot read the package: " + DescribeError(e), e);
  if (got != size) {
    return Status::Corruption(std::string("the package ends inside a ") + what + " at offset " +
                         std::to_string(position_));
  }
  position_ += size;
  return Status::Ok();
}

Status RecordCursor::ReadU32(std::uint32_t* value, const char* what) {
  std::uint8_t b[4];
  if (Status s = Read(b, 4, what); !s) return s;
  *value = ByteReader(b, 4).U32();
  return Status::Ok();
}

Status RecordCursor::Skip(std::uint64_t size, const char* what) {
  if (size > remaining()) {
    return Status::Corruption(std::string("a ") + what + " at offset " + std::to_string(position_) +
                         " runs past the end of the package");
  }
  position_ += size;
  return Status::Ok();
}

std::string RecordId(char letter, std::uint32_t number) {
  return format::RecordKey{letter, number}.Name();
}

Status MeasureRecord(RecordCursor& cursor, char letter, RecordInfo* info) {
  info->offset = cursor.position();
  info->items.clear();
  std::uint8_t header[format::kRecordHeaderSize];
  if (Status s = cursor.Read(header, sizeof header, "record header"); !s) return s;
  ByteReader r(header, sizeof header);
  info->key.letter = static_cast<char>(r.U8());
  info->key.number = r.U32();
  info->id = info->key.Name();
  if (info->key.letter != letter) {
    return Status::Corruption(std::string("expected a record starting with \"") + letter +
                              "\" at offset " + std::to_string(info->offset) + ", found byte " +
                              std::to_string(header[0]));
  }
  const RecordLayout* layout = nullptr;
  for (const RecordLayout& known : kLayouts) {
    if (known.key == info->key) layout = &known;
  }
  if (layout == nullptr) {
    return Status::Corruption("record " + info->id + " at offset " + std::to_string(info->offset) +
                              " is of a kind this installer cannot read");
  }
  if (Status s = layout->measure(cursor, info); !s) return s.Within("record " + info->id);
  info->size = cursor.position() - info->offset;
  return Status::Ok();
}

}  // namespace quillon
