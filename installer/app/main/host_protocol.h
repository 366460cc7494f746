#pragma once

namespace quillon {

// The window message a host program and the installer talk with (WM_USER + 19); the code is in
// wParam, lParam is 0.
constexpr unsigned kHostMessage = 1043;
constexpr int kHostedReady = 20002;     // installer -> host, once at start-up
constexpr int kHostedStart = 20003;     // host -> installer: press install
// 40513 / 40000 (the run's end) are kHostedRunSucceeded / kHostedRunFailed (window/run_end.h).

// The host's window class; its caption is given with "w-".
constexpr const char* kHostWindowClass = "TPUtilWindow";

// A visible automatic install or uninstall tells a companion program it has ended.
constexpr const char* kCompanionWindowClass = "TfrmMain_MM104832";
constexpr int kCompanionRunEnded = 666;

}  // namespace quillon
