// quillon: inspect, install and uninstall mod installers from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "installer/platform/env.h"
#include "tools/quillon/inspect_command.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage:\n"
         "  quillon inspect <installer.exe>   show and validate the package it carries\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    Usage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  const quillon::Env& env = quillon::DefaultEnv();
  if (args[0] == "inspect") {
    if (args.size() != 2) {
      Usage(std::cerr);
      return 2;
    }
    return quillon::cli::RunInspect(env, args[1], std::cout, std::cerr);
  }
  std::cerr << "quillon: unknown command \"" << args[0] << "\"\n";
  Usage(std::cerr);
  return 2;
}
