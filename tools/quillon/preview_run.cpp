#include "tools/quillon/preview_run.h"

#include "installer/app/package_components.h"
#include "installer/package/install_run.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/platform/whole_file.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::cli {
namespace {

constexpr const char* kGameFolder = "C:\\Games\\GTA San Andreas\\";
constexpr const char* kManualFolder = "C:\\Mods\\";
// The archives a mod imports into; an archive of no entries ("VER2", a count of 0) each.
constexpr const char* kArchives[] = {"models\\gta3.img", "models\\gta_int.img",
                                     "models\\player.img"};

struct Sandbox {
  FakeEnv machine;
  std::string installer;
  std::string folder;
};

// A machine of its own for one run: the installer's bytes, and the game or the manual folder.
void Prepare(Sandbox* box, const std::string& bytes, const std::string& file_name, bool automatic) {
  MemoryFileSystem& fs = box->machine.files;
  box->installer = "C:\\Downloads\\" + file_name;
  fs.WriteWholeFile(box->installer, bytes);
  box->machine.system.SetModulePath(box->installer);
  box->folder = automatic ? kGameFolder : kManualFolder;
  fs.MakeDirectories(box->folder);
  if (!automatic) return;
  fs.WriteWholeFile(box->folder + "gta_sa.exe", "MZ");
  for (const char* archive : kArchives)
    fs.WriteWholeFile(box->folder + archive, std::string("VER2\0\0\0\0", 8));
}

PreviewRun Run(Sandbox& box, const std::string& language, const std::string& shown_folder,
               bool automatic) {
  PreviewRun run;
  PackageComponents components(box.machine.env());
  TWMActionManager& m = components.manager();
  m.SetSilent(true);
  m.wCurrentLanguage(language);
  m.wFileName(box.installer);
  const std::string folder = box.folder;
  m.OnAction = [&](TObject*, const std::string& w_path, const std::string& w_data) {
    run.log.push_back(ReplaceAll(w_data + w_path, folder, shown_folder));
  };
  m.OnProgress = [&](TObject*) {
    if (run.half_log_lines == 0 && m.Progress * 2 >= m.ProgressTotal())
      run.half_log_lines = run.log.size();
  };
  if (!m.LoadData()) {
    run.failed = true;
    return run;
  }
  m.AutoInstall = automatic;
  m.wGamePath(folder);
  InstallRun install(m);
  run.failed = !install.Run().ok();
  return run;
}

}  // namespace

PreviewRun RunForPreview(const Env& env, const std::string& installer, const std::string& language,
                         const std::string& shown_folder, bool failing) {
  PreviewRun run;
  std::string bytes;
  if (!ReadWholeFile(*env.files, installer, &bytes).ok()) {
    run.failed = true;
    return run;
  }
  const std::string file_name = path::FileName(installer);
  // Automatic first, as the window installs; a package whose run needs more of the game than
  // the stand-in has is extracted in manual mode instead.
  for (const bool automatic : {true, false}) {
    Sandbox box;
    Prepare(&box, bytes, file_name, automatic);
    box.machine.files.ResetCounters();
    run = Run(box, language, shown_folder, automatic);
    if (run.failed) continue;
    if (failing) {
      // The same run again, with one write half-way through refused as a full disk would.
      const std::uint64_t writes = box.machine.files.write_calls();
      Sandbox failing_box;
      Prepare(&failing_box, bytes, file_name, automatic);
      failing_box.machine.files.ResetCounters();
      failing_box.machine.files.FailWriteAt(writes / 2 + 1, err::kDiskFull);
      run = Run(failing_box, language, shown_folder, automatic);
    }
    break;
  }
  if (run.half_log_lines == 0) run.half_log_lines = run.log.size() / 2;
  return run;
}

}  // namespace quillon::cli
