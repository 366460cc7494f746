// The readme written in manual mode: what the user has to do with the extracted files.
#include "installer/package/action_manager.h"
#include "installer/package/publisher.h"
#include "installer/package/text_file.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

// Splits a text into lines at line feeds (a CR before one is dropped).
void AppendLines(std::vector<std::string>& lines, const std::string& text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) return;
    start = nl + 1;
  }
}

}  // namespace

void TWMActionManager::PrepareReadme() {
  readme_lines_ = {description_store_->ReadString("MOD_DESCRIPTION", "MOD_NAME", ""), separator_};
  const std::vector<std::uint8_t> description =
      description_store_->ReadBinary("MOD_DESCRIPTION", "DESCRIPTION");
  if (!description.empty()) {
    AppendLines(readme_lines_, std::string(description.begin(), description.end()));
    readme_lines_.push_back(separator_);
  }
  readme_lines_.push_back(Phrase(1));
  readme_lines_.push_back(separator_);
}

void TWMActionManager::AddReadmeSteps() {
  const std::vector<std::string> keys = import_register_->ReadSection("ALL");
  for (std::size_t p = 0; p < keys.size(); ++p) {
    for (TWMAction* action : actions_) {
      if (action->ComponentID() != keys[p]) continue;
      AppendLines(readme_lines_, std::to_string(p + 1) + ") " + action->GetDiscriptionAction());
      if (action->WriteToReadme()) readme_lines_.push_back(separator_);
    }
  }
}

void TWMActionManager::FinalizeReadme() {
  const std::string author = description_store_->ReadString("AUTOR_DESCRIPTION", "AUTOR_NAME", "");
  const std::string web = description_store_->ReadString("AUTOR_DESCRIPTION", "AUTOR_WEB", "");
  const std::string uploader =
      description_store_->ReadString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", "");
  if (!author.empty()) readme_lines_.push_back(Phrase(2) + author);
  if (!web.empty()) readme_lines_.push_back(Phrase(3) + web);
  if (!uploader.empty()) readme_lines_.push_back(Phrase(4) + uploader);
  if (!author.empty() || !web.empty() || !uploader.empty()) readme_lines_.push_back(separator_);
  for (int n : {5, 10, 11, 12, 13, 14}) readme_lines_.push_back(Phrase(n));

  FileSystem& fs = *env_.files;
  WriteTextLines(fs, game_path_ + "readme.txt", readme_lines_, true);
  WriteWholeFile(fs, game_path_ + publisher::kSiteHost + std::string(".url"),
                 "[InternetShortcut]\r\nURL=" + std::string(publisher::kSiteAddress) + "\r\n");
}

}  // namespace quillon
