#pragma once

namespace quillon {

enum class WindowRole { kInstaller, kUninstaller };

// What the main window knows about where it stands in a run.
struct WindowRunState {
  WindowRole role = WindowRole::kInstaller;
  // 0 welcome, 1 offers (or passing through), 2 log and progress, 3 finish page.
  int Stage = 0;
  bool Busy = false;   // the actions run; exit is ignored
  bool Done = false;   // the run has ended, well or not
  bool Hosted = false;
  bool AutoInstall = true;
  bool Failed = false;  // the action manager's failed flag
  bool OffersShown = false;
  bool OffersPending = false;
  int OfferReserve = 0;  // progress points kept back for the offers: 2 per checked offer
  int AccountNumber = 0;
};

}  // namespace quillon
