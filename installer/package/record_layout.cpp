#include "installer/package/record_layout.h"

#include <string>

#include "installer/package/edit_records.h"
#include "installer/package/format.h"
#include "installer/package/text_restore_record.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr std::size_t kImgFileRecordSize = 1178;  // N3: archive path, entry name, reserved, size
constexpr std::size_t kImgEntryNameOffset = 1024;
constexpr std::size_t kImgEntryNameSize = 100;
constexpr std::size_t kImgDataSizeOffset = 1174;

// A count of fixed-size entries must fit into what is left of the file.
Status CheckFixedEntries(RecordCursor& cursor, std::uint32_t count, std::size_t entry_size,
                         const std::string& id) {
  if (static_cast<std::uint64_t>(count) * entry_size > cursor.remaining()) {
    return Status::Corruption("record " + id + " claims " + std::to_string(count) +
                         " entries, more than the package holds");
  }
  return Status::Ok();
}

Status MeasureV1(RecordCursor& c, RecordInfo* info) {
  std::uint8_t fixed[format::kV1FixedSize];
  if (Status s = c.Read(fixed, sizeof fixed, "mod description"); !s) return s;
  const std::uint32_t length = LoadU32(fixed + format::kV1DescriptionLengthOffset);
  info->items.push_back(
      {FixedFieldText(fixed + format::kV1ModNameOffset, format::kTextFieldSize), "", length});
  return c.Skip(length, "mod description text");
}

Status MeasureV2(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "screenshot count"); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t header[format::kPictureHeaderSize];
    if (Status s = c.Read(header, sizeof header, "screenshot header"); !s) return s;
    const std::uint32_t length = LoadU32(header + 1);
    info->items.push_back({"picture kind " + std::to_string(header[0]), "", length});
    if (Status s = c.Skip(length, "screenshot"); !s) return s;
  }
  return Status::Ok();
}

Status MeasureV3(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "tag count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, format::kTagHeaderSize, info->id); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t header[format::kTagHeaderSize];
    if (Status s = c.Read(header, sizeof header, "tag header"); !s) return s;
    const std::uint32_t length = LoadU32(header + 8);
    // Tag texts are short; a long one is checked for room but not shown.
    std::string text;
    if (length <= 4096) {
      text.resize(length);
      if (Status s = c.Read(text.data(), length, "tag text"); !s) return s;
    } else if (Status s = c.Skip(length, "tag text"); !s) {
      return s;
    }
    info->items.push_back({"tag " + std::to_string(LoadU32(header)), text, LoadU32(header + 4)});
  }
  return Status::Ok();
}

Status MeasureN1(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "file count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, format::kFileHeaderSize, info->id); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t header[format::kFileHeaderSize];
    if (Status s = c.Read(header, sizeof header, "file header"); !s) return s;
    const std::uint32_t length = LoadU32(header + format::kDeleteEntrySize);
    info->items.push_back({FixedFieldText(header, format::kPathSize),
                           FixedFieldText(header + format::kPathSize, format::kFolderNameSize),
                           length});
    if (Status s = c.Skip(length, "file data"); !s) return s;
  }
  return Status::Ok();
}

Status MeasureN2(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "file count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, format::kDeleteEntrySize, info->id); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t entry[format::kDeleteEntrySize];
    if (Status s = c.Read(entry, sizeof entry, "delete entry"); !s) return s;
    info->items.push_back({FixedFieldText(entry, format::kPathSize),
                           FixedFieldText(entry + format::kPathSize, format::kFolderNameSize), 0});
  }
  return Status::Ok();
}

Status MeasureN3(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "archive file count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, kImgFileRecordSize, info->id); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t record[kImgFileRecordSize];
    if (Status s = c.Read(record, sizeof record, "archive file record"); !s) return s;
    const std::uint32_t length = LoadU32(record + kImgDataSizeOffset);
    info->items.push_back({FixedFieldText(record + kImgEntryNameOffset, kImgEntryNameSize),
                           FixedFieldText(record, format::kPathSize), length});
    if (Status s = c.Skip(length, "archive file data"); !s) return s;
  }
  return Status::Ok();
}

// N4: archive entries to delete, IMG file records without data.
Status MeasureN4(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "archive entry count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, kImgFileRecordSize, info->id); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t record[kImgFileRecordSize];
    if (Status s = c.Read(record, sizeof record, "archive entry record"); !s) return s;
    info->items.push_back({FixedFieldText(record + kImgEntryNameOffset, kImgEntryNameSize),
                           FixedFieldText(record, format::kPathSize), 0});
  }
  return Status::Ok();
}

// V6: flags word, u16 page count; per page u16 kind, u32 model count, u32 text length and the
// text; per model u32 number, u32 picture length, u32 sheet length, picture and sheet.
Status MeasureV6(RecordCursor& c, RecordInfo* info) {
  std::uint8_t head[6];
  if (Status s = c.Read(head, sizeof head, "model catalogue header"); !s) return s;
  const std::uint16_t pages = static_cast<std::uint16_t>(head[4] | (head[5] << 8));
  for (std::uint16_t p = 0; p < pages; ++p) {
    std::uint8_t page[10];
    if (Status s = c.Read(page, sizeof page, "model page header"); !s) return s;
    const std::uint32_t models = LoadU32(page + 2);
    if (Status s = c.Skip(LoadU32(page + 6), "model page text"); !s) return s;
    if (Status s = CheckFixedEntries(c, models, 12, info->id); !s) return s;
    for (std::uint32_t m = 0; m < models; ++m) {
      std::uint8_t model[12];
      if (Status s = c.Read(model, sizeof model, "model header"); !s) return s;
      const std::uint64_t length =
          static_cast<std::uint64_t>(LoadU32(model + 4)) + LoadU32(model + 8);
      info->items.push_back({"model " + std::to_string(LoadU32(model)), "", length});
      if (Status s = c.Skip(length, "model picture and sheet"); !s) return s;
    }
  }
  return Status::Ok();
}

// N5: text edits, listed by file. The action itself refuses an entry whose path leaves its
// target folder or whose types are unknown.
// The uninstaller's own form of a text edit's undo (text_restore_record.h).
Status MeasureTextRestore(RecordCursor& c, RecordInfo* info) {
  TextRestoreRecord record;
  if (Status s = ReadTextRestore(c, &record); !s) return s;
  info->items.push_back({record.path, record.folder, record.hunks.size()});
  return Status::Ok();
}

Status MeasureN5(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "entry count"); !s) return s;
  if (count == TextRestoreFormat::kMarker) return MeasureTextRestore(c, info);
  if (Status s = CheckFixedEntries(c, count, ReplaceStringEntry::kSize, info->id); !s) return s;
  std::vector<std::uint8_t> raw(ReplaceStringEntry::kSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = c.Read(raw.data(), raw.size(), "text edit entry"); !s) return s;
    const ReplaceStringEntry e = ReplaceStringEntry::Parse(raw.data());
    info->items.push_back({e.path, e.folder, 0});
  }
  return Status::Ok();
}

// N6: settings lines, paths relative to the game folder.
Status MeasureN6(RecordCursor& c, RecordInfo* info) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "entry count"); !s) return s;
  if (count == TextRestoreFormat::kMarker) return MeasureTextRestore(c, info);
  if (Status s = CheckFixedEntries(c, count, SettingsEntry::kSize, info->id); !s) return s;
  std::vector<std::uint8_t> raw(SettingsEntry::kSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = c.Read(raw.data(), raw.size(), "settings entry"); !s) return s;
    const SettingsEntry e = SettingsEntry::Parse(raw.data());
    if (!path::IsSafeRelative(e.path)) {
      return Status::Corruption("settings entry " + std::to_string(i) + " has an unsafe path \"" +
                           e.path + "\"");
    }
    info->items.push_back({e.path, e.key, 0});
  }
  return Status::Ok();
}

// Records made of a count and entries of one fixed size.
Status MeasureFixed(RecordCursor& c, RecordInfo* info, std::size_t entry_size) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "entry count"); !s) return s;
  if (Status s = CheckFixedEntries(c, count, entry_size, info->id); !s) return s;
  if (count > 0) info->items.push_back({std::to_string(count) + " entries", "", 0});
  return c.Skip(static_cast<std::uint64_t>(count) * entry_size, "entries");
}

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
  *value = LoadU32(b);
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
  return std::string(1, letter) + std::to_string(number);
}

Status MeasureRecord(RecordCursor& cursor, char letter, RecordInfo* info) {
  info->offset = cursor.position();
  info->items.clear();
  std::uint8_t header[format::kRecordHeaderSize];
  if (Status s = cursor.Read(header, sizeof header, "record header"); !s) return s;
  info->id = RecordId(static_cast<char>(header[0]), LoadU32(header + 1));
  if (header[0] != static_cast<std::uint8_t>(letter)) {
    return Status::Corruption(std::string("expected a record starting with \"") + letter +
                         "\" at offset " + std::to_string(info->offset) + ", found byte " +
                         std::to_string(header[0]));
  }
  Status s;
  const std::string& id = info->id;
  if (id == "V1") s = MeasureV1(cursor, info);
  else if (id == "V2") s = MeasureV2(cursor, info);
  else if (id == "V3") s = MeasureV3(cursor, info);
  else if (id == "N1") s = MeasureN1(cursor, info);
  else if (id == "N2") s = MeasureN2(cursor, info);
  else if (id == "N3") s = MeasureN3(cursor, info);
  else if (id == "N4") s = MeasureN4(cursor, info);
  else if (id == "V6") s = MeasureV6(cursor, info);
  else if (id == "N5") s = MeasureN5(cursor, info);
  else if (id == "N6") s = MeasureN6(cursor, info);
  else if (id == "N7") s = MeasureFixed(cursor, info, format::kRegistryEntrySize);
  else
    return Status::Corruption("record " + id + " at offset " + std::to_string(info->offset) +
                         " is of a kind this installer cannot read");
  if (!s) return s.Within("record " + id);
  info->size = cursor.position() - info->offset;
  return Status::Ok();
}

}  // namespace quillon
