#include "tools/quillon/install_command.h"

#include "installer/app/package_components.h"
#include "installer/app/registry_records.h"
#include "installer/util/path.h"
#include "installer/util/text.h"
#include "tools/quillon/progress_display.h"

namespace quillon::cli {
namespace {

constexpr const char* kServiceFolder = "Halvorn\\";

bool ParseLanguage(const std::string& value, std::string* language) {
  const std::string upper = UpperCase(value);
  if (upper != "EN" && upper != "RU" && upper != "DE") return false;
  *language = upper;
  return true;
}

// A path the engine can hold while it changes its current folder: relative ones are made
// absolute against the folder the command started in.
std::string Absolute(FileSystem& fs, const std::string& p) {
  const bool rooted = !p.empty() && (path::IsSeparator(p[0]) || (p.size() >= 2 && p[1] == ':'));
  return rooted ? p : path::Join(fs.CurrentDirectory(), p);
}

// The game folder test of the installer's window.
bool HoldsTheGame(FileSystem& fs, const std::string& folder) {
  const std::string base = path::WithTrailingSeparator(folder);
  return fs.FileExists(base + "gta_sa.exe") || fs.FileExists(base + "gta-sa.exe");
}

// The engine's events, printed.
struct Session {
  Session(const Env& env, Console& console) : components(env), display(console.out, console.terminal) {
    TWMActionManager& m = components.manager();
    m.OnAction = [this](TObject*, const std::string& w_path, const std::string& w_data) {
      const std::string line = w_data + w_path;
      if (!line.empty()) display.Line(line);
    };
    m.OnProgress = [this](TObject*) {
      TWMActionManager& mm = components.manager();
      display.Progress(mm.Progress, mm.ProgressTotal());
    };
    m.OnFinish = [this](TObject*) { finished = true; };
    // No message boxes on a command line: failures reach the log lines instead.
    m.SetSilent(true);
  }

  TWMActionManager& manager() { return components.manager(); }

  PackageComponents components;
  ProgressDisplay display;
  bool finished = false;
};

// Prints why a package failed and gives the exit code of its kind.
int PackageFailure(const std::string& file, const Status& status, Console& console) {
  console.err << "quillon: " << file << ": " << status.message() << "\n";
  return ExitCodeFor(status);
}

// Loads the package; prints why not and gives the exit code when it cannot.
int Load(Session& s, FileSystem& fs, const std::string& file, const std::string& language,
         Console& console) {
  TWMActionManager& m = s.manager();
  if (!fs.FileExists(file)) return PackageFailure(file, Status::NotFound("no such file"), console);
  m.wCurrentLanguage(language);
  m.wFileName(file);
  if (!m.LoadData()) return PackageFailure(file, m.PackageStatus(), console);
  return kExitOk;
}

// A run records the mod in the registry, so the registry must be readable before the run changes
// anything. The probe deletes a value no one writes: it changes nothing, but reaches the store.
bool RegistryReadable(const Env& env, Console& console) {
  if (env.registry == nullptr) return true;
  const ErrorCode e = env.registry->DeleteValue(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn",
                                                "\x01quillon readability probe");
  if (e == err::kSuccess || e == err::kFileNotFound || e == err::kPathNotFound ||
      e == err::kAccessDenied) {
    return true;
  }
  console.err << "quillon: the registry cannot be read (" << DescribeError(e)
              << "); it was left untouched and nothing was changed\n";
  return false;
}

bool ParseCommon(const std::vector<std::string>& args, std::size_t* i, std::string* game,
                 std::string* language, std::string* error) {
  const std::string& a = args[*i];
  if (a != "--game" && a != "--lang") return false;
  if (*i + 1 == args.size()) {
    *error = "missing value after " + a;
    return true;
  }
  const std::string& value = args[++*i];
  if (a == "--game") {
    *game = value;
  } else if (!ParseLanguage(value, language)) {
    *error = "unknown language \"" + value + "\" (EN, RU or DE)";
  }
  return true;
}

}  // namespace

int ExitCodeFor(const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOk:
      return kExitOk;
    case Status::Kind::kInvalidArgument:
      return kExitUsage;
    case Status::Kind::kCorruption:
    case Status::Kind::kIOError:
    case Status::Kind::kNotFound:
      break;
  }
  return kExitBadPackage;
}

bool ParseInstallArgs(const std::vector<std::string>& args, InstallOptions* options,
                      std::string* error) {
  for (std::size_t i = 0; i < args.size() && error->empty(); ++i) {
    if (ParseCommon(args, &i, &options->game, &options->language, error)) continue;
    if (args[i] == "--manual") {
      options->manual = true;
    } else if (args[i].rfind("--", 0) == 0 || !options->installer.empty()) {
      *error = "unexpected argument \"" + args[i] + "\"";
    } else {
      options->installer = args[i];
    }
  }
  if (error->empty() && options->installer.empty()) *error = "no installer given";
  if (error->empty() && options->game.empty()) *error = "--game <folder> is required";
  return error->empty();
}

bool ParseUninstallArgs(const std::vector<std::string>& args, UninstallOptions* options,
                        std::string* error) {
  for (std::size_t i = 0; i < args.size() && error->empty(); ++i) {
    if (ParseCommon(args, &i, &options->game, &options->language, error)) continue;
    if (args[i].rfind("--", 0) == 0 || !options->uninstaller.empty()) {
      *error = "unexpected argument \"" + args[i] + "\"";
    } else {
      options->uninstaller = args[i];
    }
  }
  if (error->empty() && options->uninstaller.empty()) *error = "no uninstaller given";
  return error->empty();
}

int RunInstall(const Env& env, const InstallOptions& options, Console& console) {
  FileSystem& fs = *env.files;
  const std::string installer = Absolute(fs, options.installer);
  const std::string game = path::WithTrailingSeparator(Absolute(fs, options.game));
  if (!options.manual && !HoldsTheGame(fs, game)) {
    console.err << "quillon: " << game
                << " does not hold GTA San Andreas (no gta_sa.exe or gta-sa.exe); "
                   "nothing was installed\n";
    return kExitNotGameFolder;
  }
  Session s(env, console);
  TWMActionManager& m = s.manager();
  if (int code = Load(s, fs, installer, options.language, console); code != kExitOk) return code;
  if (!m.Installator) {
    console.err << "quillon: " << installer << " is an uninstaller; use \"quillon uninstall\"\n";
    return kExitUsage;
  }
  if (options.manual && !fs.DirectoryExists(game) && !m.RelativeForceDir(game)) {
    console.err << "quillon: cannot create the folder " << game << "\n";
    return kExitFailed;
  }

  if (!options.manual && !RegistryReadable(env, console)) return kExitFailed;
  const std::string mod_name = m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", "");
  m.AutoInstall = !options.manual;
  // As in the window: choosing the game folder marks its model archive, and a folder whose
  // archive carried no mark yet is a fresh copy of the game, whose stale records go.
  TRegistryRecords records(m);
  records.AttachTo(s.components);
  m.wGamePath(game);
  const bool made_service_folder = !options.manual && !fs.DirectoryExists(game + kServiceFolder);
  if (made_service_folder) fs.CreateDirectory(game + kServiceFolder);
  // Where the window puts the uninstaller; an existing one (an earlier install of the same mod)
  // is kept with its originals, and this run then writes none. The model's name comes from the
  // package's model sheet: only one file-name component of it may reach the path.
  const std::string model = path::SafeFileNameComponent(
      m.DescriptionStore().ReadString("RPM", "REPLASE_MODEL_NAME", ""));
  const std::string uninstaller =
      game + kServiceFolder +
      (model.empty() ? "Uninstall " : "Uninstall(" + model + ")") + path::FileName(installer);
  m.SetUninstallerPath(uninstaller);
  const bool creating = !fs.FileExists(uninstaller);
  m.SetCreatingUninstaller(creating);

  console.out << (options.manual ? "Extracting \"" : "Installing \"") << mod_name << "\" into "
              << game << "\n";
  m.Start();
  s.display.Finish();

  if (!m.Failed()) {
    m.SetCompleted(true);
    records.CompleteRun(TRegistryRecords::kStartMenuHere);
    if (options.manual) {
      console.out << "Extracted into " << m.rGamePath() << " (see readme.txt there)\n";
    } else {
      console.out << "Installed. Uninstall with: quillon uninstall \"" << uninstaller << "\"\n";
      if (!creating) {
        console.out << "(an uninstaller from an earlier install was kept: it restores the files "
                       "as they were before that install)\n";
      }
    }
    return kExitOk;
  }
  m.SetCompleted(false);
  // A run that changed nothing leaves no service folder of its own behind (removing a folder
  // only succeeds when it is empty).
  if (made_service_folder) fs.RemoveDirectory(game + kServiceFolder);
  if (!m.PackageStatus().ok()) return PackageFailure(installer, m.PackageStatus(), console);
  if (!s.finished) {
    console.err << "quillon: install failed: the uninstaller " << uninstaller
                << " could not be written; nothing was changed\n";
  } else if (!options.manual && creating) {
    console.err << "quillon: install failed; every change was rolled back\n";
  } else if (!options.manual) {
    console.err << "quillon: install failed; changes made before the failure were not rolled "
                   "back, because an uninstaller from an earlier install exists at "
                << uninstaller << "\n";
  } else {
    console.err << "quillon: extraction failed\n";
  }
  return kExitFailed;
}

int RunUninstall(const Env& env, const UninstallOptions& options, Console& console) {
  FileSystem& fs = *env.files;
  const std::string uninstaller = Absolute(fs, options.uninstaller);
  Session s(env, console);
  TWMActionManager& m = s.manager();
  if (int code = Load(s, fs, uninstaller, options.language, console); code != kExitOk) {
    return code;
  }
  if (m.Installator) {
    console.err << "quillon: " << uninstaller << " is an installer; use \"quillon install\"\n";
    return kExitUsage;
  }
  std::string game = options.game.empty()
                         ? m.DescriptionStore().ReadString("MOD_DESCRIPTION", "UNINSTALL_PATH", "")
                         : Absolute(fs, options.game);
  if (game.empty()) {
    console.err << "quillon: " << uninstaller
                << " does not record the game folder; give it with --game <folder>\n";
    return kExitUsage;
  }
  game = path::WithTrailingSeparator(game);
  // The folder the uninstaller records is where its install went, whatever the install did to
  // the game's program: an install that deleted gta_sa.exe must still be undone.
  const std::string recorded = path::WithTrailingSeparator(
      m.DescriptionStore().ReadString("MOD_DESCRIPTION", "UNINSTALL_PATH", ""));
  const bool is_recorded = !recorded.empty() && EqualsIgnoreCase(recorded, game);
  if (is_recorded && !fs.DirectoryExists(game)) {
    console.err << "quillon: the game folder " << game << " recorded by " << uninstaller
                << " does not exist; nothing was changed\n";
    return kExitNotGameFolder;
  }
  if (!is_recorded && !HoldsTheGame(fs, game)) {
    console.err << "quillon: " << game
                << " does not hold GTA San Andreas (no gta_sa.exe or gta-sa.exe); nothing was "
                   "changed\n";
    return kExitNotGameFolder;
  }
  if (!RegistryReadable(env, console)) return kExitFailed;
  m.AutoInstall = true;
  m.wGamePath(game);
  m.SetUninstallerPath(uninstaller);
  m.SetCreatingUninstaller(false);
  console.out << "Uninstalling \""
              << m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", "") << "\" from "
              << game << "\n";
  m.Start();
  s.display.Finish();
  if (m.Failed()) {
    m.SetCompleted(false);
    const Status& package = m.PackageStatus();
    console.err << "quillon: uninstall failed" << (package.ok() ? "" : ": " + package.message())
                << "\n";
    return package.ok() ? kExitFailed : ExitCodeFor(package);
  }
  m.SetCompleted(true);
  TRegistryRecords(m).CompleteRun(TRegistryRecords::kStartMenuHere);
  // The window's uninstaller deletes itself after it exits; here the command does it.
  if (ErrorCode e = fs.DeleteFile(uninstaller); e != err::kSuccess) {
    console.err << "quillon: uninstalled, but " << uninstaller
                << " could not be deleted: " << DescribeError(e) << "\n";
  }
  // The service folder goes too once no other mod's uninstaller lives there.
  fs.RemoveDirectory(game + kServiceFolder);
  console.out << "Uninstalled.\n";
  return kExitOk;
}

}  // namespace quillon::cli
