#pragma once
#include <functional>
#include <string>

#include "installer/actions/xteg_data.h"

namespace quillon {

// The author panel's data side: the author's name, e-mail and web site from the tag block,
// copied into the description store (AUTOR_DESCRIPTION) for the readme and the registry.
class TWMCustomHeaderData : public TWMXTagAction {
 public:
  TWMCustomHeaderData();
  void LoadXtags() override;

  const std::string& AutorName() const { return autor_name_; }
  const std::string& EMail() const { return email_; }
  const std::string& Web() const { return web_; }

  // Layout offsets inside the frame, kept within 4..30.
  int TopFirstLabel() const { return top_first_label_; }
  int LeftFirstLabel() const { return left_first_label_; }
  void wTopFirstLabel(int value);
  void wLeftFirstLabel(int value);
  bool LabelsCenter = false;

  // The panel fills its labels (raised from LoadXtags while Visible).
  std::function<void(TWMCustomHeaderData&)> OnRefresh;

 private:
  std::string autor_name_;
  std::string email_;
  std::string web_;
  int top_first_label_ = 4;
  int left_first_label_ = 4;
};

// The uploader panel's data side: the uploader's name (tag 4) into UPLOADER_DESCRIPTION.
class TWMUpploaderDescriptionData : public TWMXTagAction {
 public:
  TWMUpploaderDescriptionData();
  void ReadData() override {}
  void LoadXtags() override;

  const std::string& UploaderName() const { return uploader_name_; }
  bool LabelsCenter = false;
  std::function<void(TWMUpploaderDescriptionData&)> OnRefresh;

 private:
  std::string uploader_name_;
};

}  // namespace quillon
