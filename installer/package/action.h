#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/package/format.h"
#include "installer/package/lang_source.h"

namespace quillon {

class TWMActionManager;
class TWMAction;

// The sender of component events: the manager or one of its components.
using TObject = TWMLangSource;
using TNotifyEvent = std::function<void(TObject* sender)>;

// Base of every data block ("V" records) and action ("N" records) of a package. A component is
// tied to its records by ComponentID, reads exactly its own payload from the manager's open
// package, and in an automatic install first appends to the uninstaller the reverse records that
// undo its change.
class TWMAction : public TWMLangSource {
 public:
  static constexpr std::uint32_t kDefaultBufferSize = 0x100000;

  TWMAction();
  ~TWMAction() override;
  TWMAction(const TWMAction&) = delete;
  TWMAction& operator=(const TWMAction&) = delete;

  // Virtual operations, in the order the manager's contract lists them.
  virtual void InstallMod() {}
  virtual void GetLinks() {}
  virtual void ReadData() {}
  // Copies GetDataSize() bytes into `buffer`.
  virtual void GetData(void* buffer) {}
  virtual std::uint32_t GetDataSize() { return 0; }
  virtual bool WriteToReadme() { return false; }
  virtual bool CheckID(std::uint32_t game_number) { return true; }
  virtual void SetAccount(std::string& wPath, std::string& wData) {}
  virtual void SetLanguage() {}
  virtual void Finish() {}
  virtual void BeforeInstall() {}
  virtual std::string GetDiscriptionAction() { return ""; }
  virtual void LoadXtags() {}

  // Attaches the component to `manager` (which does not own it) and registers it there:
  // "V" records as data blocks, "N" records as actions, a component without a record not at all.
  void wActionManager(TWMActionManager* manager);
  TWMActionManager* rActionManager() const { return action_manager_; }

  // The record this component runs ("N3"; "" for none).
  const std::string& ComponentID() const { return component_id_; }
  format::RecordKey RecordKey() const { return record_key_; }
  char IdSimbo() const { return record_key_.letter; }
  std::uint32_t IdNum() const { return record_key_.number; }

  // Makes the folder named `folder_name` (the game folder for "") the current one and answers its
  // path; a missing environment folder is made only when `make_missing` (an action that only
  // deletes there must not leave an empty folder behind).
  std::string ChDirToGame(const std::string& folder_name, bool make_missing = true);
  static std::string SetStringTemplate(const std::string& text, const std::string& old_text,
                                       const std::string& new_text);
  void SetLog(const std::string& text);
  void RefreshBufferSize() { buffer_size_ = kDefaultBufferSize; }

  bool Visible = true;
  // A handler set on the component itself; when none is, errors reach the manager's OnError as
  // it is at the moment of the error (the window sets it long after the components attach).
  TNotifyEvent OnError;

 protected:
  // Subclass constructors call this: the ID must be known before the form attaches the manager.
  void SetComponentID(format::RecordKey key) {
    record_key_ = key;
    component_id_ = key.letter != 0 ? key.Name() : "";
  }
  // The phrase in the manager's current language.
  std::string Phrase(int n) const;
  void RaiseError();

  std::uint32_t buffer_size_ = kDefaultBufferSize;
  // The payload a data block read, handed back through GetData.
  std::vector<std::uint8_t> data_stream_;
  // Numbers of the reverse records this action writes: [0] restores an original, [1] removes a
  // created item.
  std::vector<std::uint32_t> links_;

 private:
  TWMActionManager* action_manager_ = nullptr;
  format::RecordKey record_key_;
  std::string component_id_;
};

}  // namespace quillon
