#pragma once
#include <string>
#include <string_view>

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
//                {"registry": [{"model", "mod_id", "name"}]}]}
// A text edit's search_type is "begins", "equals" (the default) or "contains"; its replace_type
// "replace" (the default), "insert_before", "insert_after" or "delete"; "inserting" (default
// true) makes the edit work on whole lines rather than inside the matched line.
// Only mod.name is required. Relative file names are taken from `base_folder` (the manifest's
// folder); a copy entry without "path" installs the file under its source name. Unknown fields
// are errors, so that a misspelt one is not silently ignored. Messages name the field.
Status ParseManifest(std::string_view json, const std::string& base_folder, PackageSpec* spec);

// Reads the manifest at `manifest_path` and writes the installer to `out_path`; on failure
// nothing is left at `out_path`.
Status PackInstaller(FileSystem& fs, const std::string& manifest_path, const std::string& stub_path,
                     const std::string& out_path);

}  // namespace quillon::pack
