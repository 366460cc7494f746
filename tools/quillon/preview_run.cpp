#include "tools/quillon/preview_run.h"

#include <stdlib.h>

#include <filesystem>

#include "installer/app/package_components.h"
#include "installer/platform/memory_registry.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::cli {

PreviewRun RunForPreview(const Env& env, const std::string& installer, const std::string& language,
                         const std::string& shown_folder) {
  PreviewRun run;
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-preview-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    run.failed = true;
    return run;
  }
  const std::string scratch = path::WithTrailingSeparator(pattern);
  MemoryRegistry registry;
  Env own = env;
  own.registry = &registry;
  {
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
    if (m.LoadData()) {
      m.AutoInstall = false;
      m.wGamePath(scratch);
      m.Start();
      run.failed = m.Failed();
    } else {
      run.failed = true;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  if (run.half_log_lines == 0) run.half_log_lines = run.log.size() / 2;
  return run;
}

}  // namespace quillon::cli
