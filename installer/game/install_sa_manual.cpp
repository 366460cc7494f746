// Manual mode of the archive import: files extracted into one folder per archive, and the
// readme lines that say which folder goes into which archive.
#include <algorithm>

#include "installer/game/install_sa.h"
#include "installer/package/action_manager.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// The line "name=value" of `lines` whose name matches (ignoring case); end() if none.
std::vector<std::string>::iterator FindNamed(std::vector<std::string>& lines,
                                             const std::string& name) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    const std::size_t eq = line.find('=');
    return eq != std::string::npos && EqualsIgnoreCase(std::string_view(line).substr(0, eq), name);
  });
}

int ValueOf(const std::string& line) {
  std::uint64_t n = 0;
  return ParseUnsigned(line.substr(line.find('=') + 1), &n) && n < 0x7fffffff ? static_cast<int>(n)
                                                                               : 0;
}

// A name from the package that becomes a file in the extraction folder.
bool IsPlainFileName(const std::string& name) {
  return path::IsSafeRelative(name) &&
         std::none_of(name.begin(), name.end(), [](char c) { return path::IsSeparator(c); });
}

}  // namespace

bool TWMActionGTAInstallSA::ExtractRecord(const ImgFileRecord& record) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  const std::string archive_path = record.Path();
  const std::string archive_file = path::FileName(archive_path);

  std::string folder_key = archive_path;
  int n = 1;
  std::vector<std::string>& listed = m.BackedUpList();
  auto counter = FindNamed(counters_, archive_file);
  if (FindNamed(listed, archive_path) == listed.end()) {
    if (counter != counters_.end()) {
      n = ValueOf(*counter) + 1;
      *counter = archive_file + "=" + std::to_string(n);
      folder_key = archive_path + "(" + std::to_string(n) + ")";
    }
  } else if (auto known = folder_numbers_.find(UpperCase(archive_path));
             known != folder_numbers_.end()) {
    n = known->second;
    if (n != 1) folder_key = archive_path + "(" + std::to_string(n) + ")";
  } else if (counter != counters_.end() && ValueOf(*counter) != 1) {
    n = ValueOf(*counter);
    folder_key = archive_path + "(" + std::to_string(n) + ")";
  }

  const std::string folder = m.rGamePath() + Phrase(21) + path::FileName(folder_key);
  fs.SetCurrentDirectory(m.rGamePath());
  if (!fs.DirectoryExists(folder)) m.RelativeForceDir(folder);
  m.Action(this, file_name_, caption_);

  if (!IsPlainFileName(file_name_)) {
    Fail(Status::InvalidArgument("the name \"" + file_name_ + "\" is not a plain file name",
                       err::kInvalidName));
    return false;
  }
  const std::string target = folder + "\\" + file_name_;
  std::unique_ptr<File> out;
  if (ErrorCode e = fs.Open(target, OpenMode::kCreate, &out)) {
    Fail(Status::IOError("cannot create " + target + ": " + DescribeError(e), e));
    return false;
  }
  std::vector<std::uint8_t> chunk(std::min<std::size_t>(record.DataSize(), kChunk));
  for (std::uint64_t left = record.DataSize(); left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
    if (!m.ReadPackage(chunk.data(), want)) {
      Fail(Status::Corruption(m.PackageError(), err::kReadFault));
      return false;
    }
    if (ErrorCode e = out->Write(chunk.data(), want)) {
      Fail(Status::IOError("cannot write " + target + ": " + DescribeError(e), e));
      return false;
    }
    left -= want;
  }
  out.reset();

  TSPMemIniFile& reg = m.ImportRegister();
  if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
  const std::string entry_key = folder_key + file_name_;
  if (reg.ReadString("IMG_COUNTER", entry_key, "1") == std::to_string(n)) {
    reg.WriteString("IMG", archive_path, file_name_);
  } else {
    reg.WriteString("IMG", folder_key, file_name_);
    reg.WriteString("IMG_COUNTER", entry_key, std::to_string(n));
    reg.WriteString("IMG_ORIGINAL", entry_key, archive_path);
  }

  if (FindNamed(listed, archive_path) == listed.end()) {
    listed.push_back(archive_path + "=" + archive_file);
  }
  counter = FindNamed(counters_, archive_file);
  if (counter != counters_.end()) *counter = archive_file + "=" + std::to_string(n);
  else counters_.push_back(archive_file + "=" + std::to_string(n));
  folder_numbers_.emplace(UpperCase(archive_path), n);
  return true;
}

bool TWMActionGTAInstallSA::WriteToReadme() {
  TWMActionManager& m = *rActionManager();
  TSPMemIniFile& reg = m.ImportRegister();
  std::vector<std::string>& lines = m.ReadmeLines();
  const std::vector<std::string> keys = reg.ReadSection("IMG");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    const std::string original =
        reg.ReadString("IMG_ORIGINAL", k + reg.ReadString("IMG", k, ""), k);
    const std::string target = Phrase(14) + "\\" + original;
    const std::string folder = "\"" + Phrase(21) + path::FileName(k) + "\"";
    lines.push_back(SetStringTemplate(Phrase(i == 0 ? 1 : 22), "%dir%", folder) + " " + target);
  }
  lines.push_back("");
  lines.push_back(Phrase(4));
  lines.push_back(Phrase(5));
  return !keys.empty();
}

}  // namespace quillon
