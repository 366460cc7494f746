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

// Each archive gets its own folder, named after its file. Two archives with the same file name
// (say models\gta3.img and another folder's gta3.img) must not share one: the second gets
// "gta3.img(2)", and so on. A later record for an archive already met goes back to that
// archive's folder.
TWMActionGTAInstallSA::ExtractionFolder TWMActionGTAInstallSA::FolderFor(
    const std::string& archive_path) {
  TWMActionManager& m = *rActionManager();
  const std::string archive_file = path::FileName(archive_path);
  std::vector<std::string>& listed = m.BackedUpList();
  const auto counter = FindNamed(counters_, archive_file);
  ExtractionFolder folder{archive_path, 1};
  if (FindNamed(listed, archive_path) == listed.end()) {
    // A new archive of a name met before: the next number is taken at once.
    if (counter != counters_.end()) {
      folder.number = ValueOf(*counter) + 1;
      *counter = archive_file + "=" + std::to_string(folder.number);
    }
  } else if (auto known = folder_numbers_.find(UpperCase(archive_path));
             known != folder_numbers_.end()) {
    folder.number = known->second;
  } else if (counter != counters_.end()) {
    folder.number = ValueOf(*counter);
  }
  if (folder.number != 1) folder.key = archive_path + "(" + std::to_string(folder.number) + ")";
  return folder;
}

Status TWMActionGTAInstallSA::ExtractData(const ImgFileRecord& record, const std::string& target) {
  TWMActionManager& m = *rActionManager();
  std::unique_ptr<File> out;
  if (ErrorCode e = m.env().files->Open(target, OpenMode::kCreate, &out)) {
    return Status::IOError("cannot create " + target + ": " + DescribeError(e), e);
  }
  std::vector<std::uint8_t> chunk(std::min<std::size_t>(record.DataSize(), kChunk));
  for (std::uint64_t left = record.DataSize(); left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
    if (!m.ReadPackage(chunk.data(), want)) {
      return Status::Corruption(m.PackageError(), err::kReadFault);
    }
    if (ErrorCode e = out->Write(chunk.data(), want)) {
      return Status::IOError("cannot write " + target + ": " + DescribeError(e), e);
    }
    left -= want;
  }
  return Status::Ok();
}

// The import register tells the readme which folder goes into which archive; the counters and
// folder numbers let the next record find this folder again.
void TWMActionGTAInstallSA::RegisterExtraction(const std::string& archive_path,
                                               const ExtractionFolder& folder) {
  TWMActionManager& m = *rActionManager();
  const std::string archive_file = path::FileName(archive_path);
  const std::string number = std::to_string(folder.number);
  TSPMemIniFile& reg = m.ImportRegister();
  if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
  const std::string entry_key = folder.key + file_name_;
  if (reg.ReadString("IMG_COUNTER", entry_key, "1") == number) {
    reg.WriteString("IMG", archive_path, file_name_);
  } else {
    reg.WriteString("IMG", folder.key, file_name_);
    reg.WriteString("IMG_COUNTER", entry_key, number);
    reg.WriteString("IMG_ORIGINAL", entry_key, archive_path);
  }

  std::vector<std::string>& listed = m.BackedUpList();
  if (FindNamed(listed, archive_path) == listed.end()) {
    listed.push_back(archive_path + "=" + archive_file);
  }
  const auto counter = FindNamed(counters_, archive_file);
  if (counter != counters_.end()) *counter = archive_file + "=" + number;
  else counters_.push_back(archive_file + "=" + number);
  folder_numbers_.emplace(UpperCase(archive_path), folder.number);
}

bool TWMActionGTAInstallSA::ExtractRecord(const ImgFileRecord& record) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  const std::string archive_path = record.Path();
  const ExtractionFolder folder = FolderFor(archive_path);
  const std::string folder_path = m.rGamePath() + Phrase(21) + path::FileName(folder.key);
  fs.SetCurrentDirectory(m.rGamePath());
  // A folder that cannot be made fails the extraction into it, with its error.
  if (!fs.DirectoryExists(folder_path)) (void)m.RelativeForceDir(folder_path);
  m.Action(this, file_name_, caption_);

  if (!IsPlainFileName(file_name_)) {
    Fail(Status::InvalidArgument("the name \"" + file_name_ + "\" is not a plain file name",
                                 err::kInvalidName));
    return false;
  }
  if (Status s = ExtractData(record, folder_path + "\\" + file_name_); !s) {
    Fail(s);
    return false;
  }
  RegisterExtraction(archive_path, folder);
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
