#include "installer/package/package_inspector.h"

#include "installer/package/format.h"
#include "installer/package/package_checksum.h"
#include "installer/package/pe_reader.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

Status ReadSection(RecordCursor& cursor, char letter, const char* what,
                   std::vector<RecordInfo>* records) {
  std::uint32_t count = 0;
  if (Status s = cursor.ReadU32(&count, what); !s) return s;
  for (std::uint32_t i = 0; i < count; ++i) {
    RecordInfo info;
    if (Status s = MeasureRecord(cursor, letter, &info); !s) return s;
    records->push_back(std::move(info));
  }
  return Status::Ok();
}

}  // namespace

Status InspectPackage(File& file, PackageSummary* summary) {
  *summary = PackageSummary();
  if (ErrorCode e = file.Size(&summary->file_size); e != err::kSuccess) {
    return Status::IOError("cannot read the file: " + DescribeError(e), e);
  }
  PeLayout layout;
  if (Status s = ReadPeLayout(file, summary->file_size, &layout); !s) return s;
  summary->data_offset = layout.data_offset;
  summary->signature_size = layout.certificate_size;
  // A manifest is a few kilobytes; anything far larger is no manifest of ours.
  constexpr std::uint32_t kMaxManifest = 1 << 16;
  if (layout.manifest_size > 0 && layout.manifest_size <= kMaxManifest) {
    summary->manifest.resize(layout.manifest_size);
    std::size_t got = 0;
    if (file.ReadAt(layout.manifest_offset, summary->manifest.data(), layout.manifest_size,
                    &got) != err::kSuccess ||
        got != layout.manifest_size) {
      return Status::Corruption("the executable's manifest cannot be read");
    }
  }
  if (layout.data_offset > summary->file_size ||
      layout.certificate_size > summary->file_size - layout.data_offset) {
    return Status::Corruption("the package's position lies outside the file");
  }
  RecordCursor cursor(file, layout.data_offset, summary->file_size - layout.certificate_size);
  if (Status s = ReadSection(cursor, format::kDataBlockLetter, "data block count",
                             &summary->data_blocks);
      !s) {
    return s;
  }
  if (Status s = ReadSection(cursor, format::kActionLetter, "action count", &summary->actions); !s) {
    return s;
  }
  summary->package_end = cursor.position();
  if (Status s = VerifyPackageChecksum(file, layout.data_offset, summary->package_end,
                                       summary->file_size - layout.certificate_size);
      !s) {
    return s;
  }

  for (const RecordInfo& block : summary->data_blocks) {
    if (!(block.key == format::kModDescription)) continue;
    std::uint8_t fixed[format::kV1FixedSize];
    RecordCursor v1(file, block.offset + format::kRecordHeaderSize, block.offset + block.size);
    if (Status s = v1.Read(fixed, sizeof fixed, "mod description"); !s) return s;
    ByteReader fields(fixed);
    summary->role = fields.U8At(format::kV1RoleOffset);
    summary->game_number = fields.U32At(format::kV1GameNumberOffset);
    summary->mod_name = fields.FixedTextAt(format::kV1ModNameOffset, format::kTextFieldSize);
    summary->uninstall_path =
        fields.FixedTextAt(format::kV1UninstallPathOffset, format::kTextFieldSize);
  }
  return Status::Ok();
}

}  // namespace quillon
