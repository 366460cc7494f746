#include "tools/quillon/preview_run.h"

#include "installer/app/package_components.h"
#include "installer/platform/memory_registry.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::cli {

PreviewRun RunForPreview(const Env& env, const std::string& installer, const std::string& language,
                         const std::string& scratch_parent, const std::string& shown_folder) {
  PreviewRun run;
  FileSystem& fs = *env.files;
  std::string scratch;
  for (std::uint64_t n = env.system->TickMilliseconds(), tries = 0; scratch.empty(); ++n, ++tries) {
    const std::string candidate = path::Join(scratch_parent, "quillon-preview-" + std::to_string(n));
    if (!fs.DirectoryExists(candidate) && fs.CreateDirectory(candidate) == err::kSuccess)
      scratch = path::WithTrailingSeparator(candidate);
    else if (tries == 100) {
      run.failed = true;
      return run;
    }
  }
  // Automatic first, as the window installs, into a folder with a stand-in for the game; a
  // package whose run needs more of the game (its archives) is extracted in manual mode instead.
  for (const bool automatic : {true, false}) {
    run = PreviewRun();
    fs.DeleteTree(scratch);
    fs.CreateDirectory(scratch);
    if (automatic) {
      std::unique_ptr<File> stand_in;
      if (fs.Open(scratch + "gta_sa.exe", OpenMode::kCreate, &stand_in) != err::kSuccess) continue;
    }
    MemoryRegistry registry;
    Env own = env;
    own.registry = &registry;
    PackageComponents components(own);
    TWMActionManager& m = components.manager();
    m.SetSilent(true);
    m.wCurrentLanguage(language);
    m.wFileName(installer);
    m.OnAction = [&](TObject*, const std::string& w_path, const std::string& w_data) {
      run.log.push_back(ReplaceAll(w_data + w_path, scratch, shown_folder));
    };
    m.OnProgress = [&](TObject*) {
      if (run.half_log_lines == 0 && m.Progress * 2 >= m.ProgressTotal())
        run.half_log_lines = run.log.size();
    };
    if (!m.LoadData()) {
      run.failed = true;
      break;
    }
    m.AutoInstall = automatic;
    m.wGamePath(scratch);
    m.Start();
    run.failed = m.Failed();
    if (!run.failed) break;
  }
  fs.DeleteTree(scratch);
  if (run.half_log_lines == 0) run.half_log_lines = run.log.size() / 2;
  return run;
}

}  // namespace quillon::cli
