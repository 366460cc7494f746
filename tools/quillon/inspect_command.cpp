#include "tools/quillon/inspect_command.h"

#include "installer/app/main/skin_check.h"
#include "installer/app/package_components.h"
#include "installer/app/skin_manager/skin_manager.h"
#include "installer/ui/picture.h"
#include "installer/package/package_inspector.h"
#include "installer/package/pe_reader.h"
#include "tools/quillon/exit_codes.h"

namespace quillon::cli {
namespace {

const char* RoleName(int role) {
  switch (role) {
    case 1: return "installer";
    case 2: return "uninstaller";
    default: return "unknown";
  }
}

void PrintRecords(std::ostream& out, const char* heading, const std::vector<RecordInfo>& records) {
  out << heading << ": " << records.size() << "\n";
  for (const RecordInfo& record : records) {
    out << "  " << record.id << "  " << record.size << " bytes at offset " << record.offset << "\n";
    for (const RecordItem& item : record.items) {
      out << "      " << item.name;
      if (!item.folder.empty()) out << "  [" << item.folder << "]";
      if (!item.size_text.empty()) {
        out << "  " << item.size_text;
      } else if (item.size != 0) {
        out << "  " << item.size << " bytes";
      }
      out << "\n";
    }
  }
}

// One line that says why, and the exit code of the failure's kind.
int Failure(const std::string& file, const Status& status, std::ostream& err) {
  err << "quillon: " << file << ": " << status.message() << "\n";
  return ExitCodeFor(status);
}

// Whether the window applies the package's skin: the first fault when it would refuse it.
void PrintSkin(std::ostream& out, const PackageSummary& summary, const TWMSkinData& record) {
  bool has_skin = false;
  for (const RecordInfo& block : summary.data_blocks) has_skin |= block.id == "V7";
  if (!has_skin) {
    out << "skin: none\n";
    return;
  }
  TWMSkinManager skin;
  if (record.Loaded()) skin.Apply(record);
  Status state = skin.LastError();
  if (state.ok()) state = CheckSkin(ui::EncodePng(skin.Atlas()), skin.JsonText());
  out << "skin: atlas " << skin.Atlas().width() << " x " << skin.Atlas().height() << ", "
      << skin.JsonText().size() << " bytes of document; "
      << (state.ok() ? "applies" : "refused, nothing of it is applied: " + state.message()) << "\n";
}

}  // namespace

int RunInspect(const Env& env, const std::string& file, std::ostream& out, std::ostream& err) {
  std::unique_ptr<File> handle;
  if (ErrorCode e = env.files->Open(file, OpenMode::kRead, &handle); e != err::kSuccess) {
    const std::string message = "cannot open: " + DescribeError(e);
    return Failure(file, e == err::kFileNotFound || e == err::kPathNotFound
                             ? Status::NotFound(message, e)
                             : Status::IOError(message, e),
                   err);
  }
  PackageSummary summary;
  if (Status s = InspectPackage(*handle, &summary); !s) return Failure(file, s, err);
  out << "file: " << file << " (" << summary.file_size << " bytes)\n";
  out << "role: " << RoleName(summary.role) << "\n";
  out << "mod: " << summary.mod_name << "\n";
  out << "game number: " << summary.game_number << "\n";
  if (!summary.uninstall_path.empty()) out << "installed into: " << summary.uninstall_path << "\n";
  out << "package: offset " << summary.data_offset << ", ends at " << summary.package_end
      << ", signature " << summary.signature_size << " bytes\n";
  const std::string manifest = DescribeManifest(summary.manifest);
  out << "manifest: " << (manifest.empty() ? "none" : manifest) << "\n";
  PrintRecords(out, "data blocks", summary.data_blocks);
  PrintRecords(out, "actions", summary.actions);

  // Load it as the installer itself does, through the engine and its data blocks.
  PackageComponents components(env);
  int pictures = 0;
  components.WMScrinsReader.OnScrinLoad = [&](const ScreenshotPicture&, int) { ++pictures; };
  TWMActionManager& manager = components.manager();
  // Nothing runs here: no boxes, and an inspected uninstaller must not delete the running
  // program when the engine goes, as an uninstaller whose run completed does.
  manager.SetSilent(true);
  manager.SetCompleted(false);
  manager.wFileName(file);
  if (const Status loaded = manager.LoadData(); !loaded) return Failure(file, loaded, err);
  out << "engine: loaded as " << (manager.Installator ? "installer" : "uninstaller") << ", "
      << pictures << " screenshot(s), author \""
      << manager.DescriptionStore().ReadString("XTags", "3", "") << "\"\n";
  PrintSkin(out, summary, components.WMSkinData1);
  return 0;
}

}  // namespace quillon::cli
