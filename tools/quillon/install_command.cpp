#include "tools/quillon/install_command.h"

#include <algorithm>

#include "installer/app/package_components.h"
#include "installer/app/registry_records.h"
#include "installer/package/install_run.h"
#include "installer/util/path.h"
#include "installer/util/text.h"
#include "tools/quillon/progress_display.h"

namespace quillon::cli {
namespace {

// Paths as the person at this machine types them: the engine joins Windows-style parts onto the
// folder it was given, which elsewhere would read as one name with backslashes in it.
std::string Shown(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  std::string shown = path;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
#endif
}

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
    // No message boxes on a command line: failures reach the log lines instead.
    m.SetSilent(true);
  }

  TWMActionManager& manager() { return components.manager(); }

  PackageComponents components;
  ProgressDisplay display;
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
  if (const Status loaded = m.LoadData(); !loaded) return PackageFailure(file, loaded, console);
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

void ReportInstalled(const InstallRun& run, bool manual, TWMActionManager& m, Console& console) {
  if (manual) {
    console.out << "Extracted into " << Shown(m.rGamePath()) << " (see readme.txt there)\n";
    return;
  }
  console.out << "Installed. Uninstall with: quillon uninstall \"" << Shown(run.placement().path)
              << "\"\n";
  if (!run.placement().creating) {
    console.out << "(an uninstaller from an earlier install was kept: it restores the files "
                   "as they were before that install)\n";
  }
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

namespace {

// Refuses a folder without the game before anything is read or changed.
int RefuseNotGameFolder(const std::string& game, Console& console) {
  console.err << "quillon: " << game
              << " does not hold GTA San Andreas (no gta_sa.exe or gta-sa.exe); "
                 "nothing was installed\n";
  return kExitNotGameFolder;
}

// What the loaded package and the target must be before the run changes anything: an installer
// (not an uninstaller), a manual folder that exists or can be made, a readable registry.
int CheckInstallTarget(const Env& env, TWMActionManager& m, const std::string& installer,
                       const InstallOptions& options, const std::string& game, Console& console) {
  if (!m.Installator) {
    console.err << "quillon: " << installer << " is an uninstaller; use \"quillon uninstall\"\n";
    return kExitUsage;
  }
  if (options.manual && !env.files->DirectoryExists(game) && !m.RelativeForceDir(game)) {
    console.err << "quillon: cannot create the folder " << game << "\n";
    return kExitFailed;
  }
  if (!options.manual && !RegistryReadable(env, console)) return kExitFailed;
  return kExitOk;
}

// The run itself, as in the window: its start marks the game's model archive (a folder whose
// archive carried no mark yet is a fresh copy of the game, whose stale records go), and a run
// that did not fail is recorded.
int InstallInto(Session& s, const std::string& installer, const InstallOptions& options,
                const std::string& game, Console& console) {
  TWMActionManager& m = s.manager();
  const std::string mod_name = m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", "");
  m.AutoInstall = !options.manual;
  TRegistryRecords records(m);
  records.AttachTo(s.components);
  m.wGamePath(game);
  console.out << (options.manual ? "Extracting \"" : "Installing \"") << mod_name << "\" into "
              << game << "\n";
  InstallRun run(m, {[&] { records.ClaimGameFolder(); },
                     [&] { records.CompleteRun(TRegistryRecords::kStartMenuHere); }});
  const Status status = run.Run();
  s.display.Finish();
  if (status.ok()) {
    ReportInstalled(run, options.manual, m, console);
    return kExitOk;
  }
  if (!m.PackageStatus().ok()) return PackageFailure(installer, status, console);
  console.err << "quillon: " << status.message() << "\n";
  return kExitFailed;
}

}  // namespace

int RunInstall(const Env& env, const InstallOptions& options, Console& console) {
  FileSystem& fs = *env.files;
  const std::string installer = Absolute(fs, options.installer);
  const std::string game = path::WithTrailingSeparator(Absolute(fs, options.game));
  if (!options.manual && !HoldsGame(fs, game)) return RefuseNotGameFolder(game, console);
  Session s(env, console);
  if (int code = Load(s, fs, installer, options.language, console); code != kExitOk) return code;
  if (int code = CheckInstallTarget(env, s.manager(), installer, options, game, console);
      code != kExitOk) {
    return code;
  }
  return InstallInto(s, installer, options, game, console);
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
  if (!is_recorded && !HoldsGame(fs, game)) {
    console.err << "quillon: " << game
                << " does not hold GTA San Andreas (no gta_sa.exe or gta-sa.exe); nothing was "
                   "changed\n";
    return kExitNotGameFolder;
  }
  if (!RegistryReadable(env, console)) return kExitFailed;
  m.AutoInstall = true;
  m.wGamePath(game);
  console.out << "Uninstalling \""
              << m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", "") << "\" from "
              << Shown(game) << "\n";
  TRegistryRecords records(m);
  InstallRun run(m, {{}, [&] { records.CompleteRun(TRegistryRecords::kStartMenuHere); }});
  const Status status = run.Run();
  s.display.Finish();
  if (!status.ok()) {
    if (!m.PackageStatus().ok()) {
      console.err << "quillon: uninstall failed: " << status.message() << "\n";
      return ExitCodeFor(status);
    }
    console.err << "quillon: " << status.message() << "\n";
    return kExitFailed;
  }
  // The window's uninstaller deletes itself after it exits; here the command does it.
  if (ErrorCode e = fs.DeleteFile(uninstaller); e != err::kSuccess) {
    console.err << "quillon: uninstalled, but " << uninstaller
                << " could not be deleted: " << DescribeError(e) << "\n";
  }
  // The service folder goes too once no other mod's uninstaller lives there.
  fs.RemoveDirectory(game + kServiceFolder);
  if (m.ChangedSinceInstall() != 0) {
    console.out << "Uninstalled, but " << m.ChangedSinceInstall()
                << " change(s) were left as they are: those files changed since the install (see "
                   "the log above; originals are kept beside them as <name>.original)\n";
    return kExitLeftChanged;
  }
  console.out << "Uninstalled.\n";
  return kExitOk;
}

}  // namespace quillon::cli
