#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "installer/util/status.h"

namespace quillon {

class FileSystem;

// An ini text held in memory: named sections of key=value lines. The manager's description store
// and manual-import register, and the scratch readers of model sheets, are of this kind.
//
// Rules (the model replacement depends on the first two: every choice appends another copy of
// sections such as "N3", and the newest copy must win):
// - A section name that occurs more than once is read and written through its last occurrence;
//   earlier occurrences stay in Text() but are otherwise out of reach.
// - A key repeated within a section is read and written through its last line; listings show each
//   key once, at the place of the line in force.
// - Section and key names compare ignoring case, as Windows ini files do.
// - Names are trimmed of spaces and tabs (on load and on write, so "[ N3 ]" is "N3" and
//   " 0 = a" has the key "0"). Values keep everything after the first "=" exactly, spaces and
//   further "=" included: stored texts such as search strings and tag texts must come back as
//   they went in.
// - Blank lines, ";" comments, text before the first section and lines without "=" (or with an
//   empty key) are ignored.
// - Binary values are hexadecimal text, two upper-case digits per byte.
//
// The text is parsed into sections once; values never become text again until Text() renders
// them, so a value holding a line break cannot forge sections or keys.
class TSPMemIniFile {
 public:
  // Loads `file_name` through `fs` when that file exists (UTF-8, optional byte-order mark, CRLF
  // or LF line ends). The store is never written back. A null `fs` or an empty name loads
  // nothing.
  explicit TSPMemIniFile(FileSystem* fs = nullptr, std::string file_name = "");

  const std::string& FileName() const { return file_name_; }
  // Why the file given at construction was not loaded; ok when it was, or when there was none.
  const Status& LoadStatus() const { return load_status_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Empty when the key is missing or its text is not an even run of hexadecimal digits (either
  // case).
  std::vector<std::uint8_t> ReadBinary(std::string_view section, std::string_view key) const;
  void WriteBinary(std::string_view section, std::string_view key,
                   const std::vector<std::uint8_t>& bytes);

  // Decimal (optionally signed, negative values wrap as 32-bit two's complement) or hexadecimal
  // with "0x" or "$"; surrounding spaces allowed. Anything else, or a number outside 32 bits,
  // gives `default_value`.
  std::uint32_t ReadInteger(std::string_view section, std::string_view key,
                            std::uint32_t default_value) const;
  // Written as unsigned decimal.
  void WriteInteger(std::string_view section, std::string_view key, std::uint32_t value);

  // True when a header of that name is present, even with no keys below it.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view section) const;
  // Each name once, in the order of the occurrences in force.
  std::vector<std::string> ReadSections() const;

  // Removes every occurrence, so no older copy comes back into force.
  void EraseSection(std::string_view section);
  // Removes every line of the key in the occurrence in force.
  void DeleteKey(std::string_view section, std::string_view key);

  // The store as text: "[name]" lines, "key=value" lines, CRLF line ends, an empty line between
  // sections. Every occurrence and line is rendered.
  std::string Text() const;
  // Replaces the whole store with the parsed text.
  void SetText(std::string_view text);
  // Parses `text` as if it were written below the current text on a new line: key lines before
  // its first header continue the last section.
  void AppendText(std::string_view text);
  void Clear();

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };

  // Index of the occurrence in force, or -1.
  std::ptrdiff_t FindSection(std::string_view section) const;
  const Section* FindSectionPtr(std::string_view section) const;
  Section& SectionForWrite(std::string_view section);
  void Parse(std::string_view text);
  void Load(FileSystem* fs);

  std::string file_name_;
  Status load_status_;
  std::vector<Section> sections_;
};

}  // namespace quillon
