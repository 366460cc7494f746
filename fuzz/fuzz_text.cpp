// The text and settings readers: a text file read line by line and passed through unchanged
// (byte for byte the same, nothing written) and then edited, the settings line matcher on each of
// its lines, and the uninstaller's text restore record.
#include <cstdint>

#include "installer/actions/settings_action.h"
#include "installer/actions/text_edit.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/text_restore_record.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/text_services.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem fs;
  fs.WriteWholeFile("C:\\t.txt", text);
  TextSource source;
  if (source.Open(fs, "C:\\t.txt", SystemCodePage())) {
    {
      TextEditPass pass(source, fs, "C:\\t.txt");
      StreamSpan line;
      for (int i = 0; source.Next(&line); ++i) {
        if (i < 64) {
          bool whole = false;
          const std::string head = source.Head(line, 4096, &whole);
          std::vector<int> positions;
          TWMActionGTASettings::DeleteSpecSimbo(head, &positions);
          TWMActionGTASettings::GetKeyCount(head, "INFERNUS");
        }
        pass.Keep(line);
      }
      if (pass.Finish() != err::kSuccess || pass.changed()) __builtin_trap();
      if (fs.ReadWholeFile("C:\\t.txt") != text) __builtin_trap();
    }
    if (source.Open(fs, "C:\\t.txt", SystemCodePage())) {
      TextEditPass pass(source, fs, "C:\\t.txt");
      StreamSpan line;
      for (int i = 0; source.Next(&line); ++i) {
        if (i == 0) {
          pass.Set(line, "changed");
        } else if (i == 1) {
          pass.Delete(line);
        } else {
          pass.Keep(line);
        }
      }
      pass.Insert("appended");
      if (pass.Finish() != err::kSuccess) __builtin_trap();
    }
  }
  const std::vector<std::uint8_t> bytes(data, data + size);
  testing::MemoryFile file(bytes);
  RecordCursor cursor(file, 0, bytes.size());
  TextRestoreRecord record;
  ReadTextRestore(cursor, &record);
  return 0;
}
