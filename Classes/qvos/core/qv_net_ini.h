#pragma once
// Escaping for values written into INI-like "key=value" lines (the heartbeat answer, saved
// texts): line breaks, backslashes and "=" become two-byte escapes so that any text fits on one
// line and a key never holds the separator. The INI parser itself does not unescape.

#include <string>

// CR -> "\r", LF -> "\n", backslash -> "\\", "=" -> "\#"; every other byte copied.
std::string qv_netIniEncode(const std::string& text);
// The reverse of qv_netIniEncode. A malformed escape makes the whole result an error text:
// "error: qv_netDecodeForIni() 1" for a backslash as the last byte,
// "error: qv_netDecodeForIni() 2" for a backslash followed by anything but r, n, # or backslash.
std::string qv_netIniDecode(const std::string& text);
// True when the text holds a CR, LF or backslash, or, for a key, also "=".
bool qv_netIniNeedEncode(const std::string& text, bool isKey);
