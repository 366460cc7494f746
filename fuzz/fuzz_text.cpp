// The text and settings readers: a text file loaded, edited and diffed against itself, the
// settings line matcher on each of its lines, and the uninstaller's text restore record.
#include <cstdint>

#include "installer/actions/settings_action.h"
#include "installer/actions/text_document.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/text_restore_record.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/text_services.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem fs;
  fs.WriteWholeFile("C:\\t.txt", text);
  TextDocument doc;
  if (doc.Load(fs, "C:\\t.txt", SystemCodePage())) {
    for (std::size_t i = 0; i < doc.Count() && i < 64; ++i) {
      const std::string line = doc.Line(i);
      std::vector<int> positions;
      TWMActionGTASettings::DeleteSpecSimbo(line, &positions);
      TWMActionGTASettings::GetKeyCount(line, "INFERNUS");
    }
    doc.Set(0, "changed");
    doc.Insert(doc.Count(), "appended");
    if (doc.Count() > 2) doc.Delete(1);
    std::vector<std::size_t> starts;
    const std::string edited = doc.Build(&starts);
    // Putting the hunks back must give the loaded file, byte for byte.
    std::string restored;
    std::size_t copied = 0;
    for (const TextDocument::Hunk& h : doc.Hunks(edited, starts)) {
      restored.append(edited, copied, h.written_start - copied);
      restored.append(doc.Loaded(), h.before_start, h.before_size);
      copied = h.written_start + h.written_size;
    }
    restored.append(edited, copied, std::string::npos);
    if (restored != doc.Loaded()) __builtin_trap();
  }
  const std::vector<std::uint8_t> bytes(data, data + size);
  testing::MemoryFile file(bytes);
  RecordCursor cursor(file, 0, bytes.size());
  TextRestoreRecord record;
  ReadTextRestore(cursor, &record);
  return 0;
}
