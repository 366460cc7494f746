#include "installer/package/package_writer.h"

#include <limits>
#include <memory>

#include "installer/package/file_entry.h"
#include "installer/package/package_checksum.h"
#include "installer/package/pe_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Index(const std::string& name, std::size_t i) {
  return name + "[" + std::to_string(i) + "]";
}

Status CheckFixed(const std::string& field, const std::string& text, std::size_t size) {
  if (text.find('\0') != std::string::npos) {
    return Status::InvalidArgument(field + " contains a NUL character");
  }
  if (text.size() > size - 1) {
    return Status::InvalidArgument(field + " is " + std::to_string(text.size()) +
                         " bytes long; the field holds at most " + std::to_string(size - 1));
  }
  return Status::Ok();
}

Status CheckCounted(const std::string& field, const std::string& text) {
  if (text.size() > kMaxU32) return Status::InvalidArgument(field + " is longer than 4 GiB");
  return Status::Ok();
}

Status CheckEntry(const std::string& at, const std::string& path, const std::string& folder) {
  if (!path::IsSafeRelative(path)) {
    return Status::InvalidArgument(at + ".path " + Quote(path) +
                         " must be a relative path that stays inside its target folder");
  }
  if (Status s = CheckFixed(at + ".path", path, format::kPathSize); !s) return s;
  if (!folder.empty() && folder != format::kDocumentsFolder) {
    return Status::InvalidArgument(at + ".folder " + Quote(folder) + " is not a known folder (use \"\" for " +
                         "the game folder or \"" + format::kDocumentsFolder + "\")");
  }
  return CheckFixed(at + ".folder", folder, format::kFolderNameSize);
}

// Package paths are Windows paths.
std::string PackagePath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// One entry of a file-listing record, placed by its layout.
void PutFileEntry(ByteWriter& w, const format::FileEntryLayout& layout, const std::string& name,
                  const std::string& folder, std::uint64_t data_size = 0) {
  const std::vector<std::uint8_t> entry =
      EncodeFileEntry(layout, {name, folder, static_cast<std::uint32_t>(data_size)});
  w.Bytes(entry.data(), entry.size());
}

class Output {
 public:
  explicit Output(File& file) : file_(file) {}
  Status Put(const void* data, std::size_t size) {
    if (ErrorCode code = file_.Write(data, size)) {
      return Status::IOError("cannot write the installer: " + DescribeError(code), code);
    }
    return Status::Ok();
  }
  Status Put(const std::vector<std::uint8_t>& bytes) { return Put(bytes.data(), bytes.size()); }
  Status Record(format::RecordKey key) {
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(key.letter));
    w.U32(key.number);
    return Put(w.bytes());
  }
  Status U32(std::uint32_t v) {
    std::uint8_t b[4];
    StoreU32(b, v);
    return Put(b, 4);
  }
  File& file() { return file_; }

 private:
  File& file_;
};

Status OpenSource(FileSystem& fs, const std::string& field, const std::string& source,
                  std::unique_ptr<File>* file, std::uint64_t* size) {
  if (ErrorCode code = fs.Open(source, OpenMode::kRead, file)) {
    return Status::IOError(field + ": cannot open " + Quote(source) + ": " + DescribeError(code),
                         code);
  }
  if (ErrorCode code = (*file)->Size(size)) {
    return Status::IOError(field + ": cannot read " + Quote(source) + ": " + DescribeError(code),
                         code);
  }
  if (*size > kMaxU32) {
    return Status::InvalidArgument(field + ": " + Quote(source) + " is larger than 4 GiB - 1 bytes");
  }
  return Status::Ok();
}

// Copies exactly `size` bytes from `in` (at its position) to the output, a chunk at a time.
Status Stream(File& in, std::uint64_t size, const std::string& field, const std::string& source,
              std::vector<std::uint8_t>& buffer, Output& out) {
  while (size > 0) {
    const std::size_t want = size < buffer.size() ? static_cast<std::size_t>(size) : buffer.size();
    std::size_t got = 0;
    if (ErrorCode code = in.Read(buffer.data(), want, &got)) {
      return Status::IOError(field + ": cannot read " + Quote(source) + ": " + DescribeError(code),
                           code);
    }
    if (got == 0) {
      return Status::InvalidArgument(field + ": " + Quote(source) + " became shorter while it was packed");
    }
    if (Status s = out.Put(buffer.data(), got); !s) return s;
    size -= got;
  }
  return Status::Ok();
}

Status WriteScreenshots(FileSystem& fs, const std::vector<Screenshot>& pictures,
                        std::vector<std::uint8_t>& buffer, Output& out) {
  if (Status s = out.Record(format::kScreenshots); !s) return s;
  if (Status s = out.U32(static_cast<std::uint32_t>(pictures.size())); !s) return s;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::string field = Index("screenshots", i);
    std::unique_ptr<File> in;
    std::uint64_t size = 0;
    if (Status s = OpenSource(fs, field, pictures[i].source, &in, &size); !s) return s;
    ByteWriter w;
    w.U8(pictures[i].kind);
    w.U32(static_cast<std::uint32_t>(size));
    if (Status s = out.Put(w.bytes()); !s) return s;
    if (Status s = Stream(*in, size, field, pictures[i].source, buffer, out); !s) return s;
  }
  return Status::Ok();
}

// N1 and N3: entries, each followed by the bytes of the file it names.
template <typename Entry, typename Place>
Status WriteCarriedFiles(FileSystem& fs, format::RecordKey key, const std::vector<Entry>& files,
                         const std::string& at, std::vector<std::uint8_t>& buffer, Output& out,
                         Place place) {
  if (Status s = out.Record(key); !s) return s;
  if (Status s = out.U32(static_cast<std::uint32_t>(files.size())); !s) return s;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Entry& entry = files[i];
    const std::string field = Index(at, i) + ".source";
    std::unique_ptr<File> in;
    std::uint64_t size = 0;
    if (Status s = OpenSource(fs, field, entry.source, &in, &size); !s) return s;
    ByteWriter w;
    place(w, entry, size);
    if (Status s = out.Put(w.bytes()); !s) return s;
    if (Status s = Stream(*in, size, field, entry.source, buffer, out); !s) return s;
  }
  return Status::Ok();
}

Status WriteCopy(FileSystem& fs, const CopyAction& action, std::size_t index,
                 std::vector<std::uint8_t>& buffer, Output& out) {
  return WriteCarriedFiles(fs, format::kCopy, action.files, Index("actions", index) + ".copy",
                           buffer, out, [](ByteWriter& w, const CopyEntry& e, std::uint64_t size) {
                             PutFileEntry(w, format::kCopyEntry, PackagePath(e.path), e.folder,
                                          size);
                           });
}

// The text, settings and registry edits (N5, N6, N7): fixed fields that fit, safe paths.
Status CheckEditAction(const PackageAction& action, const std::string& at) {
  using edit_format::kTextSize;
  if (const auto* edits = std::get_if<ReplaceStringAction>(&action)) {
    for (std::size_t j = 0; j < edits->entries.size(); ++j) {
      const ReplaceStringEntry& e = edits->entries[j];
      const std::string field = Index(at + ".replace_string", j);
      if (Status s = CheckEntry(field, e.path, e.folder); !s) return s;
      if (Status s = CheckFixed(field + ".search", e.search, kTextSize); !s) return s;
      if (Status s = CheckFixed(field + ".replacement", e.replacement, kTextSize); !s) return s;
      if (e.search_type > 2) return Status::InvalidArgument(field + ".search_type must be 0, 1 or 2");
      if (e.replace_type > 3) return Status::InvalidArgument(field + ".replace_type must be 0 to 3");
    }
  } else if (const auto* settings = std::get_if<SettingsAction>(&action)) {
    for (std::size_t j = 0; j < settings->entries.size(); ++j) {
      const SettingsEntry& e = settings->entries[j];
      const std::string field = Index(at + ".settings", j);
      if (Status s = CheckEntry(field, e.path, ""); !s) return s;
      if (Status s = CheckFixed(field + ".key", e.key, kTextSize); !s) return s;
      if (Status s = CheckFixed(field + ".values", e.values, kTextSize); !s) return s;
    }
  } else if (const auto* registry = std::get_if<RegistryAction>(&action)) {
    for (std::size_t j = 0; j < registry->entries.size(); ++j) {
      const std::string field = Index(at + ".registry", j);
      if (Status s = CheckFixed(field + ".name", registry->entries[j].name, kTextSize); !s) {
        return s;
      }
    }
  }
  return Status::Ok();
}


// Game archives: the IMG file record of the N3 and N4 actions.
constexpr std::size_t kArchiveNameSize = format::kImgEntryName.size;
constexpr std::size_t kEntryNameLength = 23;  // what an archive directory entry holds

Status CheckArchiveEntry(const std::string& at, const std::string& archive,
                         const std::string& name) {
  if (!path::IsSafeRelative(archive)) {
    return Status::InvalidArgument(at + ".archive " + Quote(archive) +
                         " must be a relative path that stays inside the game folder");
  }
  if (Status s = CheckFixed(at + ".archive", archive, format::kPathSize); !s) return s;
  if (name.empty()) return Status::InvalidArgument(at + ".name must not be empty");
  if (Status s = CheckFixed(at + ".name", name, kArchiveNameSize); !s) return s;
  if (name.size() > kEntryNameLength) {
    return Status::InvalidArgument(at + ".name " + Quote(name) + " is longer than the " +
                         std::to_string(kEntryNameLength) +
                         " characters an archive entry holds");
  }
  return Status::Ok();
}

Status CheckArchiveAction(const PackageAction& action, const std::string& at) {
  if (const auto* import = std::get_if<ArchiveImportAction>(&action)) {
    for (std::size_t j = 0; j < import->files.size(); ++j) {
      const ArchiveImportEntry& e = import->files[j];
      if (Status s = CheckArchiveEntry(Index(at + ".import", j), e.archive, e.name); !s) return s;
    }
  } else if (const auto* del = std::get_if<ArchiveDeleteAction>(&action)) {
    for (std::size_t j = 0; j < del->files.size(); ++j) {
      const ArchiveDeleteEntry& e = del->files[j];
      if (Status s = CheckArchiveEntry(Index(at + ".delete_from_archive", j), e.archive, e.name);
          !s) {
        return s;
      }
    }
  }
  return Status::Ok();
}

Status CheckModels(const ModelCatalogue& models) {
  if (models.pages.size() > 0xFFFF) {
    return Status::InvalidArgument("models.pages holds more than 65535 pages");
  }
  for (std::size_t i = 0; i < models.pages.size(); ++i) {
    const ModelPage& page = models.pages[i];
    const std::string at = Index("models.pages", i);
    if (Status s = CheckCounted(at + ".text", page.text); !s) return s;
    if (page.models.size() > kMaxU32) return Status::InvalidArgument(at + ".models holds too many models");
    for (std::size_t j = 0; j < page.models.size(); ++j) {
      if (Status s = CheckCounted(Index(at + ".models", j) + ".sheet", page.models[j].sheet); !s) {
        return s;
      }
    }
  }
  return Status::Ok();
}

Status WriteArchiveImport(FileSystem& fs, const ArchiveImportAction& action, std::size_t index,
                          std::vector<std::uint8_t>& buffer, Output& out) {
  return WriteCarriedFiles(
      fs, format::kArchiveImport, action.files, Index("actions", index) + ".import", buffer, out,
      [](ByteWriter& w, const ArchiveImportEntry& e, std::uint64_t size) {
        PutFileEntry(w, format::kArchiveImportEntry, e.name, PackagePath(e.archive), size);
      });
}

std::vector<std::uint8_t> ArchiveDeletePayload(const ArchiveDeleteAction& action) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(action.files.size()));
  for (const ArchiveDeleteEntry& e : action.files) {
    PutFileEntry(w, format::kArchiveDeleteEntry, e.name, PackagePath(e.archive));
  }
  return std::move(w.bytes());
}

// V6: flags word, u16 page count; per page u16 kind, u32 model count, u32 text length, the
// text; per model u32 number, u32 picture length, u32 sheet length, the picture, the sheet.
Status WriteModels(FileSystem& fs, const ModelCatalogue& models,
                   std::vector<std::uint8_t>& buffer, Output& out) {
  if (Status s = out.Record(format::kModels); !s) return s;
  ByteWriter head;
  head.U32(models.changeable ? format::kChangeableModels : 0);
  head.U8(static_cast<std::uint8_t>(models.pages.size()));
  head.U8(static_cast<std::uint8_t>(models.pages.size() >> 8));
  if (Status s = out.Put(head.bytes()); !s) return s;
  for (std::size_t i = 0; i < models.pages.size(); ++i) {
    const ModelPage& page = models.pages[i];
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(page.kind));
    w.U8(static_cast<std::uint8_t>(page.kind >> 8));
    w.U32(static_cast<std::uint32_t>(page.models.size()));
    w.U32(static_cast<std::uint32_t>(page.text.size()));
    w.Text(page.text);
    if (Status s = out.Put(w.bytes()); !s) return s;
    for (std::size_t j = 0; j < page.models.size(); ++j) {
      const ReplaceableModel& model = page.models[j];
      const std::string field = Index(Index("models.pages", i) + ".models", j) + ".picture";
      std::unique_ptr<File> in;
      std::uint64_t size = 0;
      if (Status s = OpenSource(fs, field, model.picture, &in, &size); !s) return s;
      ByteWriter m;
      m.U32(model.number);
      m.U32(static_cast<std::uint32_t>(size));
      m.U32(static_cast<std::uint32_t>(model.sheet.size()));
      if (Status s = out.Put(m.bytes()); !s) return s;
      if (Status s = Stream(*in, size, field, model.picture, buffer, out); !s) return s;
      if (Status s = out.Put(model.sheet.data(), model.sheet.size()); !s) return s;
    }
  }
  return Status::Ok();
}

// V7: u32 0, u32 atlas length, the atlas, u32 document length, the document.
Status WriteSkin(FileSystem& fs, const SkinFiles& skin, std::vector<std::uint8_t>& buffer,
                 Output& out) {
  std::unique_ptr<File> atlas, document;
  std::uint64_t atlas_size = 0, document_size = 0;
  if (Status s = OpenSource(fs, "skin.atlas", skin.atlas, &atlas, &atlas_size); !s) return s;
  if (Status s = OpenSource(fs, "skin.document", skin.document, &document, &document_size); !s) {
    return s;
  }
  if (Status s = out.Record(format::kSkin); !s) return s;
  if (Status s = out.U32(0); !s) return s;
  if (Status s = out.U32(static_cast<std::uint32_t>(atlas_size)); !s) return s;
  if (Status s = Stream(*atlas, atlas_size, "skin.atlas", skin.atlas, buffer, out); !s) return s;
  if (Status s = out.U32(static_cast<std::uint32_t>(document_size)); !s) return s;
  return Stream(*document, document_size, "skin.document", skin.document, buffer, out);
}

}  // namespace


Status ValidatePackage(const PackageContents& contents) {
  const ModDescription& mod = contents.mod;
  if (mod.role != format::kRoleInstaller && mod.role != format::kRoleUninstaller) {
    return Status::InvalidArgument("mod role must be 1 (installer) or 2 (uninstaller)");
  }
  if (Status s = CheckFixed("mod.default_path", mod.default_path, format::kTextFieldSize); !s) {
    return s;
  }
  if (Status s = CheckFixed("mod.name", mod.name, format::kTextFieldSize); !s) return s;
  if (Status s = CheckFixed("mod.uninstall_path", mod.uninstall_path, format::kTextFieldSize); !s) {
    return s;
  }
  if (Status s = CheckCounted("mod.description", mod.description); !s) return s;
  for (std::size_t i = 0; i < contents.tags.size(); ++i) {
    if (Status s = CheckCounted(Index("tags", i) + ".text", contents.tags[i].text); !s) return s;
  }
  for (std::size_t i = 0; i < contents.actions.size(); ++i) {
    const std::string at = Index("actions", i);
    if (const auto* copy = std::get_if<CopyAction>(&contents.actions[i])) {
      for (std::size_t j = 0; j < copy->files.size(); ++j) {
        const CopyEntry& e = copy->files[j];
        if (Status s = CheckEntry(Index(at + ".copy", j), e.path, e.folder); !s) return s;
      }
    } else if (const auto* del = std::get_if<DeleteAction>(&contents.actions[i])) {
      for (std::size_t j = 0; j < del->files.size(); ++j) {
        const DeleteEntry& e = del->files[j];
        if (Status s = CheckEntry(Index(at + ".delete", j), e.path, e.folder); !s) return s;
      }
    } else if (Status s = CheckEditAction(contents.actions[i], at); !s) {
      return s;
    } else if (Status s = CheckArchiveAction(contents.actions[i], at); !s) {
      return s;
    }
  }
  if (contents.models) return CheckModels(*contents.models);
  return Status::Ok();
}

Status BuildModDescription(const ModDescription& mod, std::vector<std::uint8_t>* payload) {
  ByteWriter w;
  w.bytes().reserve(format::kV1FixedSize + mod.description.size());
  w.U8(mod.role);
  w.U32(mod.type);
  w.U32(mod.number);
  w.U32(mod.game);
  w.Fixed(mod.default_path, format::kTextFieldSize);
  w.U8(mod.published ? 1 : 0);
  w.Fixed(mod.name, format::kTextFieldSize);
  w.Fixed(mod.uninstall_path, format::kTextFieldSize);
  w.U32(static_cast<std::uint32_t>(mod.description.size()));
  w.Text(mod.description);
  *payload = std::move(w.bytes());
  return Status::Ok();
}

Status BuildTags(const std::vector<Tag>& tags, std::vector<std::uint8_t>* payload) {
  ByteWriter w;
  w.bytes().reserve(4 + tags.size() * format::kTagHeaderSize);
  w.U32(static_cast<std::uint32_t>(tags.size()));
  for (const Tag& tag : tags) {
    w.U32(tag.number);
    w.U32(tag.value);
    w.U32(static_cast<std::uint32_t>(tag.text.size()));
    w.Text(tag.text);
  }
  *payload = std::move(w.bytes());
  return Status::Ok();
}

Status BuildDeleteEntries(const DeleteAction& action, std::size_t action_index,
                          std::vector<std::uint8_t>* payload) {
  ByteWriter w;
  w.bytes().reserve(4 + action.files.size() * format::kDeleteEntrySize);
  w.U32(static_cast<std::uint32_t>(action.files.size()));
  for (std::size_t i = 0; i < action.files.size(); ++i) {
    const DeleteEntry& e = action.files[i];
    if (Status s = CheckEntry(Index(Index("actions", action_index) + ".delete", i), e.path,
                              e.folder);
        !s) {
      return s;
    }
    PutFileEntry(w, format::kDeleteEntry, PackagePath(e.path), e.folder);
  }
  *payload = std::move(w.bytes());
  return Status::Ok();
}

Status WritePackage(FileSystem& fs, const PackageContents& contents, File& file) {
  if (Status s = ValidatePackage(contents); !s) return s;
  Output out(file);
  std::vector<std::uint8_t> buffer(kChunkSize);
  std::vector<std::uint8_t> payload;

  if (Status s = out.U32(3 + (contents.models ? 1 : 0) + (contents.skin ? 1 : 0)); !s) return s;
  if (Status s = BuildModDescription(contents.mod, &payload); !s) return s;
  if (Status s = out.Record(format::kModDescription); !s) return s;
  if (Status s = out.Put(payload); !s) return s;
  if (Status s = WriteScreenshots(fs, contents.screenshots, buffer, out); !s) return s;
  if (Status s = BuildTags(contents.tags, &payload); !s) return s;
  if (Status s = out.Record(format::kTags); !s) return s;
  if (Status s = out.Put(payload); !s) return s;
  // After V3: the catalogue reads the built-for model from the tags.
  if (contents.models) {
    if (Status s = WriteModels(fs, *contents.models, buffer, out); !s) return s;
  }
  if (contents.skin) {
    if (Status s = WriteSkin(fs, *contents.skin, buffer, out); !s) return s;
  }

  if (Status s = out.U32(static_cast<std::uint32_t>(contents.actions.size())); !s) return s;
  for (std::size_t i = 0; i < contents.actions.size(); ++i) {
    if (const auto* copy = std::get_if<CopyAction>(&contents.actions[i])) {
      if (Status s = WriteCopy(fs, *copy, i, buffer, out); !s) return s;
    } else if (const auto* del = std::get_if<DeleteAction>(&contents.actions[i])) {
      if (Status s = BuildDeleteEntries(*del, i, &payload); !s) return s;
      if (Status s = out.Record(format::kDelete); !s) return s;
      if (Status s = out.Put(payload); !s) return s;
    } else if (const auto* import = std::get_if<ArchiveImportAction>(&contents.actions[i])) {
      if (Status s = WriteArchiveImport(fs, *import, i, buffer, out); !s) return s;
    } else if (const auto* removal = std::get_if<ArchiveDeleteAction>(&contents.actions[i])) {
      if (Status s = out.Record(format::kArchiveDelete); !s) return s;
      if (Status s = out.Put(ArchiveDeletePayload(*removal)); !s) return s;
    } else {
      format::RecordKey key = format::kRegistry;
      if (const auto* edits = std::get_if<ReplaceStringAction>(&contents.actions[i])) {
        key = format::kReplaceString;
        payload = EntryPayload(edits->entries);
      } else if (const auto* settings = std::get_if<SettingsAction>(&contents.actions[i])) {
        key = format::kSettings;
        payload = EntryPayload(settings->entries);
      } else {
        payload = EntryPayload(std::get<RegistryAction>(contents.actions[i]).entries);
      }
      if (Status s = out.Record(key); !s) return s;
      if (Status s = out.Put(payload); !s) return s;
    }
  }
  return Status::Ok();
}

Status WriteTrailer(File& file, std::uint32_t data_offset) {
  Output out(file);
  if (Status s = AppendChecksumBlock(file, data_offset); !s) return s;
  const std::size_t pad =
      (format::kTrailerAlignment - file.Position() % format::kTrailerAlignment) %
      format::kTrailerAlignment;
  const std::uint8_t zeros[format::kTrailerAlignment] = {};
  return out.Put(zeros, pad);
}

Status WriteInstaller(FileSystem& fs, const std::string& stub_path, const PackageContents& contents,
                      File& file) {
  if (Status s = ValidatePackage(contents); !s) return s;
  std::unique_ptr<File> stub;
  std::uint64_t stub_size = 0;
  if (ErrorCode code = fs.Open(stub_path, OpenMode::kRead, &stub)) {
    return Status::IOError("cannot open the stub " + Quote(stub_path) + ": " + DescribeError(code),
                         code);
  }
  if (ErrorCode code = stub->Size(&stub_size)) {
    return Status::IOError("cannot read the stub " + Quote(stub_path) + ": " + DescribeError(code),
                         code);
  }
  PeLayout layout;
  if (Status s = ReadPeLayout(*stub, stub_size, &layout); !s) {
    return Status::InvalidArgument("the stub " + Quote(stub_path) + " is unusable: " + s.message(), s.code());
  }
  if (layout.certificate_offset != 0) {
    return Status::InvalidArgument("the stub " + Quote(stub_path) +
                         " is signed; pack an unsigned stub and sign the installer afterwards");
  }
  if (layout.data_offset != 0) {
    return Status::InvalidArgument("the stub " + Quote(stub_path) +
                         " already carries a package; use the plain Quillon.exe");
  }
  if (stub_size > kMaxU32) {
    return Status::InvalidArgument("the stub " + Quote(stub_path) + " is larger than 4 GiB - 1 bytes");
  }

  Output out(file);
  if (ErrorCode code = stub->Seek(0)) {
    return Status::IOError("cannot read the stub: " + DescribeError(code), code);
  }
  std::vector<std::uint8_t> buffer(kChunkSize);
  if (Status s = Stream(*stub, stub_size, "stub", stub_path, buffer, out); !s) return s;
  const std::uint64_t package_start = file.Position();
  const std::uint32_t data_offset = static_cast<std::uint32_t>(stub_size);
  if (ErrorCode code = file.Seek(package_start - stub_size + layout.file_resource_offset)) {
    return Status::IOError("cannot write the installer: " + DescribeError(code), code);
  }
  if (Status s = out.U32(data_offset); !s) return s;
  if (ErrorCode code = file.Seek(package_start)) {
    return Status::IOError("cannot write the installer: " + DescribeError(code), code);
  }
  if (Status s = WritePackage(fs, contents, file); !s) return s;
  return WriteTrailer(file, data_offset);
}

Status WriteInstallerFile(FileSystem& fs, const std::string& stub_path, const PackageContents& contents,
                          const std::string& out_path) {
  if (Status s = ValidatePackage(contents); !s) return s;
  const std::string temp = out_path + ".part";
  std::unique_ptr<File> out;
  if (ErrorCode code = fs.Open(temp, OpenMode::kCreate, &out)) {
    return Status::IOError("cannot create " + Quote(temp) + ": " + DescribeError(code), code);
  }
  Status status = WriteInstaller(fs, stub_path, contents, *out);
  if (status) {
    if (ErrorCode code = out->Flush()) {
      status = Status::IOError("cannot write the installer: " + DescribeError(code), code);
    }
  }
  out.reset();  // closed before it is renamed or deleted (Windows refuses either while open)
  if (status) {
    ErrorCode code = fs.Rename(temp, out_path);
    if (code != err::kSuccess && fs.FileExists(out_path) && fs.DeleteFile(out_path) == 0) {
      code = fs.Rename(temp, out_path);
    }
    if (code != err::kSuccess) {
      status = Status::IOError("cannot rename " + Quote(temp) + " to " + Quote(out_path) + ": " +
                                 DescribeError(code),
                             code);
    }
  }
  if (!status) fs.DeleteFile(temp);
  return status;
}

}  // namespace quillon
