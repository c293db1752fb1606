#pragma once

// The framework's version. Every scene-building function calls
// qv_checkVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR) first, with the numbers its own copy of
// the headers was compiled with, so a game built against other headers than the library it
// links stops at once instead of misbehaving later.
constexpr int QV_VERSION_MAJOR = 3;
constexpr int QV_VERSION_MINOR = 406;

// Nothing when major.minor is the library's own version; otherwise a message box naming both
// versions (library first, headers second) and the end of the director, which closes the app.
void qv_checkVersion(int major, int minor);
