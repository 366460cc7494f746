// Random text files under random sets of text edits and settings changes: install then uninstall
// gives every file back byte for byte, or the install is refused and nothing changed.
#include <gtest/gtest.h>

#include <random>

#include "installer/game/testing/engine_rig.h"

namespace quillon {
namespace {

using testing::EditRig;

// The same seed always gives the same files and edits, so a failing seed can be run again.
class Fuzz {
 public:
  explicit Fuzz(std::uint32_t seed) : rng_(seed) {}
  // Below(0) gives 0.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

  // Text of a line: words, blanks, tabs, and sometimes a NUL, a high byte or a long run.
  std::string Words(bool long_line) {
    // The empty word can make empty lines and empty keys.
    static const char* const kWords[] = {"INFERNUS", "speed", "a", "b=2", "key", "x", "", "BANSHEE"};
    std::string out;
    const std::size_t n = 1 + Below(4);
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) out += OneIn(4) ? "\t" : std::string(1 + Below(3), ' ');
      out += kWords[Below(8)];
      if (OneIn(6)) out += std::to_string(Below(100));
    }
    if (OneIn(8)) out += std::string(1, '\0') + "after nul";
    if (OneIn(8)) out += "\xC4\xF0\xE9";  // not UTF-8
    if (long_line) out += std::string(1000 + Below(3000), 'L');
    return out;
  }

  std::string Break() {
    // CRLF appears twice to come up twice as often as LF or CR.
    static const char* const kBreaks[] = {"\r\n", "\r\n", "\n", "\r"};
    return kBreaks[Below(4)];
  }

  // The file's lines (as text) and its bytes.
  std::string File(std::vector<std::string>* lines) {
    const std::size_t n = 1 + Below(8);
    std::string body;
    for (std::size_t i = 0; i < n; ++i) {
      lines->push_back(Words(OneIn(10)));
      body += lines->back();
      // The last line goes without a break one time in three.
      if (i + 1 < n || !OneIn(3)) body += Break();
    }
    // One in five each for a UTF-8 mark, UTF-16 little-endian or big-endian; otherwise no mark.
    switch (Below(5)) {
      case 0: return "\xEF\xBB\xBF" + body;
      case 1: return "\xFF\xFE" + Wide(body, false);
      case 2: return "\xFE\xFF" + Wide(body, true);
      default: return body;
    }
  }

  // Bytes as UTF-16 units, with a lone surrogate now and then.
  std::string Wide(const std::string& text, bool big_endian) {
    std::string out;
    auto put = [&](unsigned u) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += big_endian ? hi : lo;
      out += big_endian ? lo : hi;
    };
    for (char c : text) {
      // Each byte becomes one unit, so high bytes become units 0x80 to 0xFF.
      put(static_cast<unsigned char>(c));
      // The added unit lies anywhere from 0xD800 to 0xDFFF, so it can be either half of a pair.
      if (OneIn(40)) put(0xD800 + static_cast<unsigned>(Below(0x800)));
    }
    if (OneIn(10)) out += 'Z';  // an odd last byte
    return out;
  }

  // A search text that matches some lines: all or part of one of them, or nothing at all.
  std::string Search(const std::vector<std::string>& lines) {
    if (OneIn(6)) return "";
    const std::string& line = lines[Below(lines.size())];
    // The search stops at a NUL and is at most 40 bytes; half the time it is a slice of 1 to 4
    // characters.
    std::string text = line.substr(0, line.find('\0'));
    if (text.size() > 40) text.resize(40);
    if (OneIn(2) && !text.empty()) text = text.substr(Below(text.size()), 1 + Below(4));
    return text;
  }

 private:
  std::mt19937 rng_;
};

ReplaceStringEntry Edit(Fuzz& f, const std::vector<std::string>& lines, const std::string& path) {
  ReplaceStringEntry e;
  // The search and replace types are drawn from 0 to 2 and 0 to 3.
  e.search_type = static_cast<std::uint32_t>(f.Below(3));
  e.replace_type = static_cast<std::uint32_t>(f.Below(4));
  e.path = path;
  e.search = f.Search(lines);
  // One replacement in five is not UTF-8; every replacement is cut at a NUL.
  e.replacement = f.OneIn(5) ? std::string("\xFF\xFE not utf-8") : f.Words(false).substr(0, 60);
  e.replacement = e.replacement.substr(0, e.replacement.find('\0'));
  e.inserting = f.OneIn(2);
  return e;
}

SettingsEntry Setting(Fuzz& f, const std::vector<std::string>& lines, const std::string& path) {
  SettingsEntry s;
  s.path = path;
  const std::string& line = lines[f.Below(lines.size())];
  // The key is the line's first word, up to a blank, a tab or a NUL.
  s.key = line.substr(0, std::min(line.find_first_of(" \t"), line.find('\0')));
  if (s.key.size() > 100) s.key.resize(100);
  s.values = f.Words(false).substr(0, 40);
  s.values = s.values.substr(0, s.values.find('\0'));
  return s;
}

TEST(TextEditPropertyTest, InstallThenUninstallGivesEveryFileBackByteForByte) {
  int refused = 0, changed = 0;
  // 300 seeds, each with one or two files and one to three records of type 6 (settings) or 5 (text
  // edits).
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Fuzz f(seed);
    EditRig rig;
    std::vector<std::vector<std::string>> files(1 + f.Below(2));
    for (std::size_t i = 0; i < files.size(); ++i) {
      rig.Write("data\\f" + std::to_string(i) + ".txt", f.File(&files[i]));
    }
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> records;
    const std::size_t record_count = 1 + f.Below(3);
    for (std::size_t r = 0; r < record_count; ++r) {
      const std::size_t which = f.Below(files.size());
      const std::string path = "data\\f" + std::to_string(which) + ".txt";
      if (f.OneIn(3)) {
        std::vector<SettingsEntry> entries;
        for (std::size_t i = 0, n = 1 + f.Below(2); i < n; ++i) entries.push_back(Setting(f, files[which], path));
        records.push_back({6, EntryPayload(entries)});
      } else {
        std::vector<ReplaceStringEntry> entries;
        for (std::size_t i = 0, n = 1 + f.Below(4); i < n; ++i) entries.push_back(Edit(f, files[which], path));
        records.push_back({5, EntryPayload(entries)});
      }
    }
    rig.WriteInstaller(records);
    const TreeSnapshot before = rig.fake.files.Snapshot(EditRig::kGame);
    const TreeSnapshot before_data = rig.fake.files.Snapshot(std::string(EditRig::kGame) + "data");
    if (rig.Install().Failed()) {
      ++refused;
      // The uninstaller is a new file of the install, so it is removed before the tree is
      // compared.
      rig.fake.files.DeleteFile(EditRig::kUninstaller);
      ASSERT_EQ(rig.fake.files.Snapshot(EditRig::kGame), before) << "seed " << seed;
      continue;
    }
    changed += rig.fake.files.Snapshot(std::string(EditRig::kGame) + "data") !=
               before_data;
    ASSERT_FALSE(rig.Uninstall().Failed()) << "seed " << seed;
    rig.fake.files.DeleteFile(EditRig::kUninstaller);
    ASSERT_EQ(rig.fake.files.Snapshot(EditRig::kGame), before) << "seed " << seed;
  }
  // Most runs must install, and most of those must change a data file.
  EXPECT_LT(refused, 30);
  EXPECT_GT(changed, 200) << "the edits must mostly change something";
}

}  // namespace
}  // namespace quillon
