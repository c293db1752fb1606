#pragma once
// Developer-facing reporting of the framework: lines in the system log (tag "QVQV") and message
// boxes that the host shows over the game without blocking it. Texts are GBK unless the name
// says UTF8. Also the bounded formatting helpers the framework builds its messages with.
//
// Logging shares process-wide buffers and the stored source position: main thread only.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#define QV_PRINTF_FORMAT(formatIndex, firstArg) \
    __attribute__((format(printf, formatIndex, firstArg)))
#else
#define QV_PRINTF_FORMAT(formatIndex, firstArg)
#endif

// Size of each of the three log buffers (prefix, message, whole line); longer texts are cut.
constexpr size_t QV_LOG_BUFFER_SIZE = 65536;
// Size of the qv_format buffer: a result holds at most QV_FORMAT_BUFFER_SIZE - 1 bytes.
constexpr size_t QV_FORMAT_BUFFER_SIZE = 4096;

// The formatting function returned by __QVLOG and its relatives.
using QvLogFormatFunc = void (*)(const char* format, ...);

// ---- logging ----

// Stores the source position and returns f(format, ...), which logs the position line
// "file(line):  ★★QVLOG输出：" + message + "\r\n". Usual shape: __QVLOG(__FILE__, __LINE__)(...).
QvLogFormatFunc __QVLOG(const char* file, int line);
// The same for UTF-8 format and arguments.
QvLogFormatFunc __QVUTF8LOG(const char* file, int line);
// Logs the formatted text alone: no prefix, no line end added.
void __QVLOG2(const char* format, ...) QV_PRINTF_FORMAT(1, 2);
void __QVUTF8LOG2(const char* format, ...) QV_PRINTF_FORMAT(1, 2);
// As __QVLOG / __QVLOG2 while the log switch is on; otherwise nothing is written.
QvLogFormatFunc __QVLOG_IF_ENABLED(const char* file, int line);
void __QVLOG2_IF_ENABLED(const char* format, ...) QV_PRINTF_FORMAT(1, 2);
// Desktop-Windows-only diagnostics of the framework: nothing on this platform.
void __QVLOG_WIN32_ONLY(const char* format, ...) QV_PRINTF_FORMAT(1, 2);

// The log switch (false at start); it governs only the two _IF_ENABLED entry points.
void qv_logSetEnabled(bool enabled);
bool qv_logIsEnabled();

// The platform write: wide text converted to UTF-8 and logged at priority error, tag "QVQV".
void qv_osLog(const std::wstring& text);

// ---- message boxes ----

// Formats the text and hands title and text to the host's doMsgBoxOnGL. Returns at once: the
// host shows the dialog on its own and nothing waits for the player.
void qv_msgBox(const char* title, const char* format, ...) QV_PRINTF_FORMAT(2, 3);
void qv_msgBoxUTF8(const char* title, const char* format, ...) QV_PRINTF_FORMAT(2, 3);
// The platform call: both texts converted to UTF-8 and passed to the host.
void qv_osMsgBox(const std::wstring& title, const std::wstring& text);

// ---- formatting ----

// printf-style formatting into a string of at most 4,095 bytes (longer results are cut).
std::string qv_format(const char* format, ...) QV_PRINTF_FORMAT(1, 2);
std::string qv_vformat(const char* format, va_list arguments);
// "{" + items joined by "," + "}"; an empty list gives "{}".
std::string qv_toString(const std::vector<std::string>& items);
// Bounded printf into the caller's buffer; always zero-terminated when size > 0. Returns what
// vsnprintf returns (the untruncated length, or a negative value on an encoding error).
int qv_snprintf(char* buffer, size_t size, const char* format, ...) QV_PRINTF_FORMAT(3, 4);
