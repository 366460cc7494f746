#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/package/package_writer.h"
#include "installer/util/status.h"

namespace quillon::pack {

// Reads a mod manifest:
//   {"mod": {"name", "type", "number", "game", "default_path", "published", "description"},
//    "screenshots": ["shots/1.png", ...],
//    "tags": [{"number", "value", "text"}, ...],
//    "actions": [{"copy": [{"source", "path", "folder"}, ...]}, {"delete": [{"path", "folder"}]},
//                {"replace_string": [{"path", "folder", "search", "replacement",
//                                     "search_type", "replace_type", "inserting"}]},
//                {"settings": [{"path", "key", "values", "key_index"}]},
//                {"registry": [{"model", "mod_id", "name"}]},
//                {"import": [{"source", "archive", "name"}]},
//                {"delete_from_archive": [{"archive", "name"}]}],
//    "models": {"changeable", "pages": [{"kind", "captions": {"en": ...},
//               "models": [{"number", "picture", "names": {"en": ...}, "files": [...],
//                           "sections": {"NAME": {"key": "value"}}}]}]}}
// A text edit's search_type is "begins", "equals" (the default) or "contains"; its replace_type
// "replace" (the default), "insert_before", "insert_after" or "delete"; "inserting" (default
// true) makes the edit work on whole lines rather than inside the matched line.
// "import" puts files into a game archive ("archive" such as "models\\gta3.img"; "name", the
// entry name of at most 23 characters, defaults to the source's file name); the same archive
// delete record serves San Andreas and Vice City installers.
// "models" is the catalogue of models a replacement mod may take the place of: "changeable"
// (default true) lets the user choose; a page's "kind" (default 1, the page of all models) and
// tab captions per language; a model's number, PNG picture, display names per language, the
// archive names of its files ("null" for none) and further sheet sections. A tag 10 must name
// the catalogue's model that the mod was built for.
// Only mod.name is required. Relative file names are taken from `base_folder` (the manifest's
// folder); a copy entry without "path" installs the file under its source name. Unknown fields
// are errors, so that a misspelt one is not silently ignored. Messages name the field.
Status ParseManifest(std::string_view json, const std::string& base_folder, PackageContents* contents);

// Checks a skin's atlas and document against the windows it dresses; ok or the first error.
using SkinCheck =
    std::function<Status(const std::vector<std::uint8_t>& atlas_png, const std::string& document)>;

// Reads the manifest at `manifest_path` and writes the installer to `out_path`; on failure
// nothing is left at `out_path`. A skin is checked whole by `check_skin` (when given) first.
Status PackInstaller(FileSystem& fs, const std::string& manifest_path, const std::string& stub_path,
                     const std::string& out_path, const SkinCheck& check_skin = {});

}  // namespace quillon::pack
