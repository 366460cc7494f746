/*
 * Records, during an install, what the uninstaller needs to put archive files back byte for byte,
 * and replays it on uninstall. Opened writes a restore point with a placeholder seal and remembers
 * where that seal lies; the guard saves each original byte range once, before its first write;
 * Closing overwrites the placeholder with the seal of the file as left. All instances on one
 * manager share a Run through RunState, keyed by upper-cased path. On uninstall, only a matching
 * restore point marks the file restored, which alone lets its original-bytes records be written
 * back.
 */
#include "installer/game/archive_undo.h"

#include <algorithm>
#include <vector>

#include "installer/game/img/vc_archive.h"
#include "installer/game/uninstaller_sink.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// The import action's record number: its records carry the archive undo.
constexpr std::uint32_t kImportRecord = 3;
constexpr std::size_t kChunk = 1 << 20;
// One original-bytes record holds at most this much, far below the record's u32 size.
constexpr std::uint64_t kMaxPiece = std::uint64_t{64} << 20;
// Each original-bytes record starts with its file offset as a u64, so its data size is 8 plus the
// piece length; a 64 MiB piece gives 67108872, well inside u32.
constexpr std::size_t kOffsetSize = 8;

Status Damaged(const std::string& what) {
  return Status::Corruption("the uninstaller is damaged: " + what, err::kInvalidData);
}

}  // namespace

// run_ refers to state the manager keeps under this name for the whole run, so short-lived
// instances, such as the one each guard call builds, see the same journals.
ArchiveUndo::ArchiveUndo(TWMActionManager& m, TObject* sender)
    : m_(m), sender_(sender), run_(m.RunState<Run>("archive undo")) {}

// --- install -------------------------------------------------------------------------------------

Status ArchiveUndo::Opened(const std::string& full_path, const std::string& archive_path,
                           ArchiveFile which, File& file) {
  const std::string key = UpperCase(full_path);
  if (auto it = run_.journals.find(key); it != run_.journals.end()) {
    Journal& journal = it->second;
    if (journal.abandoned) return Status::Ok();
    // Opened again in this run: unless the file is as the last action left it, something else
    // changed it in between, and the original bytes saved so far no longer describe it.
    img::ArchiveSeal now;
    // The check uses the stored original length and hashed prefix, so it is comparable with the
    // seal the last close wrote.
    if (Status s = img::SealOf(file, journal.saved.original_length(), journal.seal.hashed_prefix,
                               &now);
        !s) {
      return s;
    }
    if (journal.seal.sealed && now == journal.seal) return Status::Ok();
    // Once abandoned, the restore point is rewritten unsealed with only the original length, so
    // the uninstaller skips the exact restore; the guard and Closing then do nothing for this
    // file.
    journal.abandoned = true;
    img::ArchiveSeal unsealed;
    unsealed.original_length = journal.saved.original_length();
    return WriteSeal(journal, unsealed);
  }

  // First open in this run: the current length is the original one, and SavedRanges never reports
  // bytes past it, since truncation removes those on uninstall.
  std::uint64_t length = 0;
  if (ErrorCode e = file.Size(&length)) return img::IoError("cannot read " + full_path, e);
  Journal journal;
  journal.archive_path = archive_path;
  journal.which = which;
  journal.saved = img::SavedRanges(length);
  journal.seal.original_length = length;
  ImgFileRecord header;
  header.SetPath(archive_path);
  header.MarkRestorePoint(which);
  header.SetDataSize(img::ArchiveSeal::kSize);
  std::uint8_t packed[img::ArchiveSeal::kSize];
  journal.seal.Pack(packed);
  const Status s = WriteRecord(
      header, [&](const img::DataSink& put) { return put(packed, sizeof packed); },
      &journal.seal_position);
  if (!s) return s;
  // The journal is kept only after its record was written, so a failure leaves none and the next
  // open tries again.
  run_.journals.emplace(key, std::move(journal));
  return Status::Ok();
}

// The guard captures the manager, sender, file and key rather than this object, building a new
// ArchiveUndo on each call; the manager and file must outlive the guard.
img::WriteGuard ArchiveUndo::Guard(const std::string& full_path, File& file) {
  TWMActionManager* m = &m_;
  TObject* sender = sender_;
  File* target = &file;
  return [m, sender, target, key = UpperCase(full_path)](img::ByteRange range) {
    ArchiveUndo undo(*m, sender);
    auto it = undo.run_.journals.find(key);
    if (it == undo.run_.journals.end() || it->second.abandoned) return Status::Ok();
    // Only unsaved bytes inside the original length are copied: with length 100 and
    // {10,20},{30,40} saved, a write to {15,35} saves just {20,30}.
    for (const img::ByteRange& part : it->second.saved.Unsaved(range)) {
      if (Status s = undo.SaveOriginal(it->second, *target, part); !s) return s;
    }
    return Status::Ok();
  };
}

// Splits the range into records of at most kMaxPiece, e.g. 150 MiB gives pieces of 64, 64 and 22
// MiB, each read in 1 MiB chunks.
Status ArchiveUndo::SaveOriginal(Journal& journal, File& file, img::ByteRange range) {
  std::vector<std::uint8_t> chunk;
  for (std::uint64_t start = range.start; start < range.end;) {
    const std::uint64_t end = std::min(range.end, start + kMaxPiece);
    ImgFileRecord header;
    header.SetPath(journal.archive_path);
    header.MarkOriginalBytes(journal.which);
    header.SetDataSize(static_cast<std::uint32_t>(kOffsetSize + (end - start)));
    const Status s = WriteRecord(
        header,
        [&](const img::DataSink& put) {
          std::uint8_t offset[kOffsetSize];
          StoreU64(offset, start);
          if (Status w = put(offset, sizeof offset); !w) return w;
          for (std::uint64_t at = start; at < end;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kChunk));
            chunk.resize(n);
            if (Status r = img::ReadAt(file, at, chunk.data(), n); !r) return r;
            if (Status w = put(chunk.data(), n); !w) return w;
            at += n;
          }
          return Status::Ok();
        },
        nullptr);
    if (!s) return s;
    // A piece counts as saved only after its record was committed, so a failed piece is saved
    // again by the next write over it.
    journal.saved.MarkSaved({start, end});
    start = end;
  }
  return Status::Ok();
}

Status ArchiveUndo::Closing(const std::string& full_path, File& file,
                            std::uint64_t hashed_prefix) {
  auto it = run_.journals.find(UpperCase(full_path));
  if (it == run_.journals.end() || it->second.abandoned) return Status::Ok();
  img::ArchiveSeal seal;
  // Seals the file as this action leaves it, over its original length and the header and directory
  // prefix.
  if (Status s = img::SealOf(file, it->second.saved.original_length(), hashed_prefix, &seal); !s) {
    return s;
  }
  return WriteSeal(it->second, seal);
}

// Every record is a reverse record of the import action: the header, then the data streamed by
// data; it is committed only when data succeeds.
Status ArchiveUndo::WriteRecord(const ImgFileRecord& header,
                                const std::function<Status(const img::DataSink& put)>& data,
                                std::uint64_t* data_position) {
  ReverseRecordWriter writer(m_);
  writer.Begin(kImportRecord);
  writer.Append(header.bytes.data(), header.bytes.size());
  if (File* out = m_.UninstallerFile(); data_position != nullptr && out != nullptr) {
    *data_position = out->Position();
  }
  if (Status s = data(UninstallerSink(writer)); !s) return s;
  return UninstallerStatus(writer.Commit());
}

Status ArchiveUndo::WriteSeal(Journal& journal, const img::ArchiveSeal& seal) {
  File* out = m_.UninstallerFile();
  if (out == nullptr) return UninstallerStatus(err::kInvalidHandle);
  std::uint8_t packed[img::ArchiveSeal::kSize];
  seal.Pack(packed);
  // Overwrites the seal in place, then seeks back so later records still append at the end; the
  // seek back is tried even after a failed write, and the first error wins.
  const std::uint64_t resume = out->Position();
  ErrorCode e = out->Seek(journal.seal_position);
  if (e == err::kSuccess) e = out->Write(packed, sizeof packed);
  const ErrorCode back = out->Seek(resume);
  if (e == err::kSuccess) e = back;
  if (e != err::kSuccess) return UninstallerStatus(e);
  // journal.seal changes only on success, so Opened compares against what the uninstaller really
  // holds.
  journal.seal = seal;
  return Status::Ok();
}

// --- uninstall -----------------------------------------------------------------------------------

bool ArchiveUndo::Apply(const ImgFileRecord& record, const std::string& full_path,
                        Status* status) {
  auto file_of = [&](ArchiveFile which) {
    return which == ArchiveFile::kDirectory ? img::DirectoryPathOf(full_path) : full_path;
  };
  if (const auto which = record.RestorePoint()) {
    *status = ApplyRestorePoint(record, file_of(*which));
    return true;
  }
  if (const auto which = record.OriginalBytes()) {
    *status = ApplyOriginalBytes(record, file_of(*which));
    return true;
  }
  return false;
}

bool ArchiveUndo::RestoredExactly(const std::string& file_path) const {
  return run_.restored.count(UpperCase(file_path)) != 0;
}

Status ArchiveUndo::ApplyRestorePoint(const ImgFileRecord& record, const std::string& file_path) {
  const std::string key = UpperCase(file_path);
  // Cleared first so a mark from an earlier restore point of this file cannot let original bytes
  // apply when this one fails or does not match.
  run_.restored.erase(key);
  if (record.DataSize() != img::ArchiveSeal::kSize) {
    return Damaged("the restore point of " + file_path + " has the wrong size");
  }
  std::uint8_t packed[img::ArchiveSeal::kSize];
  if (!m_.ReadPackage(packed, sizeof packed)) {
    return Status::Corruption(m_.PackageError(), err::kReadFault);
  }
  img::ArchiveSeal stored;
  if (!img::ArchiveSeal::Parse(packed, &stored)) {
    return Damaged("the restore point of " + file_path + " cannot be read");
  }
  FileSystem& fs = *m_.env().files;
  // Without a seal, or without the file, the entry records do what can be done.
  if (!stored.sealed || !fs.FileExists(file_path)) return Status::Ok();
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(file_path, OpenMode::kReadWrite, &file)) {
    return img::IoError("cannot open " + file_path, e);
  }
  img::ArchiveSeal now;
  if (Status s = img::SealOf(*file, stored.original_length, stored.hashed_prefix, &now); !s) {
    return s;
  }
  if (!(now == stored)) {
    m_.Action(sender_,
              file_path + " was changed after the install: its entries are put back one by one",
              "");
    return Status::Ok();
  }
  // Only growth is cut off; bytes overwritten inside the old length come back through the
  // original-bytes records that follow.
  if (stored.sealed_length > stored.original_length) {
    if (ErrorCode e = file->Truncate(stored.original_length)) {
      return img::IoError("cannot cut " + file_path + " back to its old length", e);
    }
  }
  run_.restored[key] = stored.original_length;
  m_.Action(sender_, file_path + " is put back as it was before the install", "");
  return Status::Ok();
}

Status ArchiveUndo::ApplyOriginalBytes(const ImgFileRecord& record, const std::string& file_path) {
  if (record.DataSize() < kOffsetSize) {
    return Damaged("original bytes of " + file_path + " without their place");
  }
  std::uint8_t offset_bytes[kOffsetSize];
  if (!m_.ReadPackage(offset_bytes, sizeof offset_bytes)) {
    return Status::Corruption(m_.PackageError(), err::kReadFault);
  }
  const std::uint64_t offset = ByteReader(offset_bytes).U64();
  const std::uint64_t size = record.DataSize() - kOffsetSize;
  const auto restored = run_.restored.find(UpperCase(file_path));
  if (restored == run_.restored.end()) {
    // The data is still skipped so the package stays aligned on the next record.
    if (!m_.SkipPackage(size)) return Status::Corruption(m_.PackageError(), err::kReadFault);
    return Status::Ok();
  }
  // Checked without adding offset and size, so no sum can wrap: with old length 1000, offset 900
  // and size 200 fail since 200 exceeds 100.
  if (offset > restored->second || size > restored->second - offset) {
    return Damaged("original bytes of " + file_path + " lie outside its old length");
  }
  std::unique_ptr<File> file;
  if (ErrorCode e = m_.env().files->Open(file_path, OpenMode::kReadWrite, &file)) {
    return img::IoError("cannot open " + file_path, e);
  }
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(size, kChunk)));
  for (std::uint64_t done = 0; done < size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kChunk));
    if (!m_.ReadPackage(chunk.data(), n)) return Status::Corruption(m_.PackageError(), err::kReadFault);
    if (Status s = img::WriteAt(*file, offset + done, chunk.data(), n); !s) return s;
    done += n;
  }
  if (ErrorCode e = file->Flush()) return img::IoError("cannot write " + file_path, e);
  return Status::Ok();
}

}  // namespace quillon
