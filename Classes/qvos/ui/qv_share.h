#pragma once
// Sharing the game: a half-size screenshot saved to the host's external storage and handed to
// the host's share dialog with a short text naming the game and its store link. Call after a
// frame has been drawn. Main thread only.

#include <string>

// Runs the app settings callback, then shares a screenshot with qv_shareGetText().
void qv_shareScreen();
// Shares a screenshot with `text` (GBK). Without external storage shows "Need SDCard"; when no
// frame can be read or the file cannot be written, logs it and does not call the host's share.
void qv_shareScreenText(const std::string& text);
// "Check out " + app name + " on Google Play! " + store link (GBK).
std::string qv_shareGetText();
// Other stores' share settings: nothing on this platform.
void qv_shareSetAppStore(const char* a, const char* b);
void qv_shareSetGooglePlay(const char* a, const char* b);

// The screenshot's file name, joined to the host's external storage path.
constexpr const char QV_SHARE_SCREEN_FILE[] = "/_screen_.jpg";
