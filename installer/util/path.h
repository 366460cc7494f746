#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon::path {

// Paths in the installer are Windows paths held as UTF-8 ("C:\Games\GTA\"); "/" is accepted as
// a separator wherever a path is read.
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The part after the last separator ("a\b\c.txt" -> "c.txt").
std::string FileName(std::string_view path);
// Everything up to and including the last separator ("a\b\c.txt" -> "a\b\"), "" when none.
std::string Directory(std::string_view path);
// `name` with its first occurrence of the extension (".exe" in "x.exe") removed, as the
// installer derives folder and shortcut names from its own file name.
std::string RemoveExtensionOnce(std::string_view name);
// The text with one trailing backslash ("" stays "").
std::string WithTrailingSeparator(std::string_view path);
std::string WithoutTrailingSeparator(std::string_view path);
// Joins with exactly one backslash between.
std::string Join(std::string_view base, std::string_view relative);

// True when `path` is `folder` itself or lies below it, compared as spelled (resolve links and
// spellings first).
bool IsInside(std::string_view path, std::string_view folder);

// Splits at separators, dropping empty components.
std::vector<std::string> Components(std::string_view path);

// The form in which Windows takes two spellings of a path for the same file: ASCII letters in
// lower case, the trailing dots and spaces of each part dropped, one "\" between parts.
std::string ComparisonKey(std::string_view path);

// True when a path taken from a package stays inside whatever folder it is resolved against:
// not empty, no drive ("C:"), no root ("\x", "/x"), no UNC or device prefix, no ".." component,
// no ":" anywhere (alternate data streams) and no control characters.
// Paths into the service folder "Halvorn\" (where uninstallers live) are not safe either.
bool IsSafeRelative(std::string_view path);

// True when a relative path's first folder is the service folder "Halvorn" (any case, with the
// trailing dots or spaces Windows ignores).
bool IsInServiceFolder(std::string_view path);
// Reduces a text from a package to one file-name component that names a file inside whatever
// folder it is joined to: separators, ":", the characters Windows forbids in names and control
// characters become "_", trailing dots and spaces (which Windows drops) go, and a name of dots
// alone becomes "". At most 100 bytes are kept.
std::string SafeFileNameComponent(std::string_view text);

}  // namespace quillon::path
