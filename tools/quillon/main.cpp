// quillon: inspect, install and uninstall mod installers from the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "installer/platform/console.h"
#include "installer/platform/env.h"
#include "tools/common/tool_main.h"
#include "installer/util/text.h"
#include "tools/quillon/inspect_command.h"
#include "tools/quillon/install_command.h"
#ifdef QUILLON_PREVIEW
#include "tools/quillon/preview_command.h"
#endif


namespace {

void Usage(std::ostream& out) {
  out << "usage:\n"
         "  quillon inspect <installer.exe>   show and validate the package it carries\n"
         "  quillon install <installer.exe> --game <folder> [--manual] [--lang EN|RU|DE]\n"
         "      install into the game folder (with --manual: extract into the folder, with a\n"
         "      readme); the uninstaller goes to <folder>\\Halvorn\\\n"
         "  quillon uninstall <uninstaller.exe> [--game <folder>] [--lang EN|RU|DE]\n"
         "      undo an install; the game folder defaults to the one the uninstaller records\n"
#ifdef QUILLON_PREVIEW
         "  quillon preview <installer.exe> [--lang EN|RU|DE] [--page welcome|progress|finish|failed]\n"
         "                  [--scale 100..300] --out <page.png>\n"
         "      draw the installer's window for its package to a PNG (at a display scaling in %)\n"
#endif
         "exit codes: 0 done, 1 the run failed (an install is rolled back; a failed uninstall\n"
         "            keeps its uninstaller: run it again), 2 usage, 3 bad package, 4 not a game\n"
         "            folder, 5 uninstalled, but files changed since the install were left as\n"
         "            they are (their originals kept beside them as <name>.original)\n";
}

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    Usage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  const quillon::Env& env = quillon::DefaultEnv();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "inspect") {
    if (rest.size() != 1) {
      Usage(std::cerr);
      return 2;
    }
    return quillon::cli::RunInspect(env, rest[0], std::cout, std::cerr);
  }
  quillon::cli::Console console{std::cout, std::cerr, quillon::StdoutIsTerminal()};
  std::string error;
  if (args[0] == "install") {
    quillon::cli::InstallOptions options;
    if (quillon::cli::ParseInstallArgs(rest, &options, &error)) {
      return quillon::cli::RunInstall(env, options, console);
    }
  } else if (args[0] == "uninstall") {
    quillon::cli::UninstallOptions options;
    if (quillon::cli::ParseUninstallArgs(rest, &options, &error)) {
      return quillon::cli::RunUninstall(env, options, console);
    }
#ifdef QUILLON_PREVIEW
  } else if (args[0] == "preview") {
    quillon::cli::PreviewOptions options;
    if (quillon::cli::ParsePreviewArgs(rest, &options, &error)) {
      return quillon::cli::RunPreview(env, options, std::cout, std::cerr);
    }
#endif
  } else {
    error = "unknown command \"" + args[0] + "\"";
  }
  std::cerr << "quillon: " << error << "\n";
  Usage(std::cerr);
  return 2;
}

}  // namespace

QUILLON_TOOL_MAIN(Run)
