#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "installer/package/edit_records.h"
#include "installer/package/format.h"
#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// What a package holds, with the files whose bytes it carries named by path. Texts are UTF-8.
struct ModDescription {
  std::uint8_t role = format::kRoleInstaller;
  std::uint32_t type = 0;
  std::uint32_t number = 0;
  std::uint32_t game = 2;
  std::string default_path;
  bool published = false;
  std::string name;
  std::string uninstall_path;
  std::string description;
};

struct Screenshot {
  format::PictureKind kind = format::kPng;
  std::string source;
};

struct Tag {
  std::uint32_t number = 0;
  std::uint32_t value = 0;
  std::string text;
};

struct CopyEntry {
  std::string source;  // file whose bytes are carried
  std::string path;    // where it goes, relative to the target folder
  std::string folder;  // "" = the game folder, or an environment folder name
};

struct DeleteEntry {
  std::string path;
  std::string folder;
};

struct CopyAction {  // one N1 record
  std::vector<CopyEntry> files;
};

struct DeleteAction {  // one N2 record
  std::vector<DeleteEntry> files;
};

struct ReplaceStringAction {  // one N5 record
  std::vector<ReplaceStringEntry> entries;
};

struct SettingsAction {  // one N6 record
  std::vector<SettingsEntry> entries;
};

struct RegistryAction {  // one N7 record
  std::vector<RegistryEntry> entries;
};

// Game archives (".img"): entries named inside the archive at `archive`, a path relative to the
// game folder such as "models\\gta3.img".
struct ArchiveImportEntry {
  std::string source;   // file whose bytes are carried
  std::string archive;
  std::string name;     // entry name, at most 23 characters
};

struct ArchiveImportAction {  // one N3 record
  std::vector<ArchiveImportEntry> files;
};

struct ArchiveDeleteEntry {
  std::string archive;
  std::string name;
};

struct ArchiveDeleteAction {  // one N4 record
  std::vector<ArchiveDeleteEntry> files;
};

using PackageAction =
    std::variant<CopyAction, DeleteAction, ReplaceStringAction, SettingsAction, RegistryAction,
                 ArchiveImportAction, ArchiveDeleteAction>;

// The catalogue of models a replacement mod may take the place of (the V6 block).
struct ReplaceableModel {
  std::uint32_t number = 0;
  std::string picture;  // PNG file whose bytes are carried
  // The model sheet, ini text: section [number] with the display name per language, section
  // [N3] with the archive names of the model's files, and any further sections.
  std::string sheet;
};

struct ModelPage {
  std::uint16_t kind = 1;  // 1 = the page that collects all models
  std::string text;        // ini text: section [kind] maps language codes to the tab caption
  std::vector<ReplaceableModel> models;
};

struct ModelCatalogue {
  bool changeable = true;  // the user may choose another model
  std::vector<ModelPage> pages;
};

// The skin block (V7): an atlas PNG and the JSON document that says which of its rectangles go
// where.
struct SkinFiles {
  std::string atlas;     // PNG file whose bytes are carried
  std::string document;  // JSON file whose bytes are carried
};

// Written as V1, V2, V3 (and V6, V7), then one action record per entry of `actions`, in order.
struct PackageContents {
  ModDescription mod;
  std::vector<Screenshot> screenshots;
  std::vector<Tag> tags;
  std::vector<PackageAction> actions;
  std::optional<ModelCatalogue> models;  // written as V6, after V3
  std::optional<SkinFiles> skin;         // written as V7, last of the data blocks
};

// Checks every field without touching files: fixed text fields must fit (they are never cut),
// paths must be relative and stay inside their target folder, folder names must be known.
// Messages name the field as the manifest does ("actions[1].copy[0].path").
Status ValidatePackage(const PackageContents& contents);

// Payloads (without the 5-byte framing) of the records that carry no file contents.
Status BuildModDescription(const ModDescription& mod, std::vector<std::uint8_t>* payload);
Status BuildTags(const std::vector<Tag>& tags, std::vector<std::uint8_t>* payload);
Status BuildDeleteEntries(const DeleteAction& action, std::size_t action_index,
                          std::vector<std::uint8_t>* payload);

// Writes the package at `out`'s position: data block count, V1, V2, V3 (and V6), action count
// and the action records. File contents are streamed in chunks from `fs`.
Status WritePackage(FileSystem& fs, const PackageContents& contents, File& out);

// The data offset, the checksum of everything before it (package_checksum.h), then zero bytes
// up to the next 8-byte boundary of the file.
Status WriteTrailer(File& out, std::uint32_t data_offset);

// A whole installer into `out`: the stub's bytes with resource "FILE" set to the stub's size,
// the package and the trailer. The stub must be unsigned and carry no package yet.
Status WriteInstaller(FileSystem& fs, const std::string& stub_path, const PackageContents& contents,
                      File& out);

// WriteInstaller into a temporary file beside `out_path`, renamed to `out_path` only when
// everything succeeded; on failure the temporary file is removed and `out_path` is untouched.
Status WriteInstallerFile(FileSystem& fs, const std::string& stub_path, const PackageContents& contents,
                          const std::string& out_path);

}  // namespace quillon
