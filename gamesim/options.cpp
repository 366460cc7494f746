#include "gamesim/options.h"

#include <cstdlib>

namespace gamesim {
namespace {

bool ParseInt(const std::string& text, int low, int high, int* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || parsed < low || parsed > high) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ParsePair(const std::string& text, std::pair<std::string, std::string>* pair) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  *pair = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

bool ParseScreen(const std::string& text, Options* options) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseInt(text.substr(0, x), 1, 16384, &options->screen_width) &&
         ParseInt(text.substr(x + 1), 1, 16384, &options->screen_height);
}

// F:L,DX,DY[,K+K...]
bool ParseInput(const std::string& text, Options* options) {
  const std::size_t colon = text.find(':');
  int frame = 0;
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), 0, 1000000, &frame)) {
    return false;
  }
  std::vector<std::string> parts;
  std::size_t start = colon + 1;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 3 || parts.size() > 4) return false;
  FrameInput input;
  int left = 0;
  if (!ParseInt(parts[0], 0, 1, &left)) return false;
  input.left = left != 0;
  char* end = nullptr;
  input.delta_x = std::strtof(parts[1].c_str(), &end);
  if (parts[1].empty() || *end != '\0') return false;
  input.delta_y = std::strtof(parts[2].c_str(), &end);
  if (parts[2].empty() || *end != '\0') return false;
  if (parts.size() == 4 && !parts[3].empty()) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t plus = parts[3].find('+', from);
      int key = 0;
      if (!ParseInt(parts[3].substr(from, plus == std::string::npos ? std::string::npos : plus - from),
                    1, 255, &key)) {
        return false;
      }
      input.keys.push_back(key);
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
  }
  options->inputs[frame] = input;
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--keep") {
      options->keep = true;
      continue;
    }
    if (name == "--probe-unreadable") {
      options->probe_unreadable = true;
      continue;
    }
    if (name == "--gui") {
      options->gui = true;
      continue;
    }
    if (name == "--camera") {
      options->gui = true;
      options->camera = true;
      continue;
    }
    if (name == "--run") {
      options->run_in_folder = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = "option " + name + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    std::pair<std::string, std::string> pair;
    bool ok = true;
    if (name == "--version") {
      ok = ParseInt(value, 0, 3, &options->version);
    } else if (name == "--frames") {
      ok = ParseInt(value, 0, 1000000, &options->frames);
    } else if (name == "--bench") {
      ok = ParseInt(value, 0, 100000000, &options->bench_frames);
    } else if (name == "--file" || name == "--plan") {
      ok = ParsePair(value, &pair);
      (name == "--file" ? options->files : options->plans).push_back(pair);
    } else if (name == "--screen") {
      ok = ParseScreen(value, options);
    } else if (name == "--input") {
      ok = ParseInput(value, options);
    } else if (name == "--png") {
      ok = ParsePair(value, &pair);
      int frame = 0;
      ok = ok && ParseInt(pair.first, 0, 1000000, &frame);
      if (ok) options->pngs[frame] = pair.second;
    } else if (name == "--act") {
      const std::size_t colon = value.find(':');
      int frame = 0;
      ok = colon != std::string::npos && colon + 1 < value.size() &&
           ParseInt(value.substr(0, colon), 0, 1000000, &frame);
      if (ok) options->actions[frame].push_back(value.substr(colon + 1));
    } else if (name == "--folder") {
      options->folders.push_back(value);
    } else if (name == "--junk") {
      options->junk.push_back(value);
    } else if (name == "--asi") {
      options->asis.push_back(value);
    } else {
      *error = "unknown option " + name;
      return false;
    }
    if (!ok) {
      *error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  return true;
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        arg += line[i];
      }
    }
    args.push_back(arg);
  }
  return args;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += ' ';
    line += '"' + arg + '"';
  }
  return line;
}

}  // namespace gamesim
