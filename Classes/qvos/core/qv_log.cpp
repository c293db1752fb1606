/*
 * Formats printf-style text and sends it to the platform log or, as a message box, to the host. A
 * log line with a source position takes two calls: __QVLOG or __QVUTF8LOG stores file and line and
 * returns a formatter, which the caller then calls with the message. Log text is built in the
 * shared buffers, box text in a local buffer of qv_vformat. Both are widened according to the
 * encoding of their entry point and turned into UTF-8 on the way out.
 */
#include "qvos/core/qv_log.h"

#include "qvos/core/QvHost.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/core/qv_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Replaces null strings, since a null format or a null %s argument is undefined behaviour.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The source position stored by __QVLOG / __QVUTF8LOG for the formatter they return.
const char* gFile = "";
int gSourceLine = 0;
bool gLogEnabled = false;

// Shared formatting buffers. Static rather than on the stack because each is 64 KiB; logging
// is main-thread only, so one set serves every caller.
char gPrefix[QV_LOG_BUFFER_SIZE];
char gMessage[QV_LOG_BUFFER_SIZE];
char gWholeLine[QV_LOG_BUFFER_SIZE];

// The position-line prefix; GBK like every framework text.
const char* prefixFormatGbk() {
    return QV_GBKC("%s(%d):  ★★QVLOG输出：");
}

void formatPositionLine(const char* prefixFormat, const char* format, va_list arguments) {
    std::snprintf(gPrefix, sizeof gPrefix, prefixFormat, gFile, gSourceLine);
    std::vsnprintf(gMessage, sizeof gMessage, orEmpty(format), arguments);
    // prefix + message + "\r\n", cut at the buffer size like the two parts themselves (written
    // out by hand: a "%s%s" format would be flagged by the compiler for the intended cut).
    size_t used = 0;
    for (const char* part :
         {static_cast<const char*>(gPrefix), static_cast<const char*>(gMessage), "\r\n"}) {
        // One byte is held back for the terminator. With 65536 bytes and a 30-byte prefix the
        // message gets at most 65505, and if it uses them all the line end is dropped.
        const size_t room = sizeof gWholeLine - 1 - used;
        const size_t length = std::min(std::strlen(part), room);
        std::memcpy(gWholeLine + used, part, length);
        used += length;
    }
    gWholeLine[used] = '\0';
}

void logPositionLineGbk(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatPositionLine(prefixFormatGbk(), format, arguments);
    va_end(arguments);
    qv_osLog(qv_gbkToWchar(gWholeLine));
}

void logPositionLineUtf8(const char* format, ...) {
    // Converted once, on the first call; the %s and %d in it are ASCII and so the same in both
    // encodings.
    static const std::string prefixFormatUtf8 = qv_gbkToUtf8(prefixFormatGbk());
    va_list arguments;
    va_start(arguments, format);
    formatPositionLine(prefixFormatUtf8.c_str(), format, arguments);
    va_end(arguments);
    qv_osLog(qv_utf8ToWchar(gWholeLine));
}

// Gives the disabled case something to call, so callers need no check; their arguments are still
// evaluated.
void logNothing(const char*, ...) {}

void logPlainGbk(const char* format, va_list arguments) {
    std::vsnprintf(gMessage, sizeof gMessage, orEmpty(format), arguments);
    qv_osLog(qv_gbkToWchar(gMessage));
}

}  // namespace

QvLogFormatFunc __QVLOG(const char* file, int line) {
    // There is room for one position only, so the returned formatter has to run before the next
    // such call replaces it.
    gFile = orEmpty(file);
    gSourceLine = line;
    return &logPositionLineGbk;
}

QvLogFormatFunc __QVUTF8LOG(const char* file, int line) {
    gFile = orEmpty(file);
    gSourceLine = line;
    return &logPositionLineUtf8;
}

void __QVLOG2(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logPlainGbk(format, arguments);
    va_end(arguments);
}

void __QVUTF8LOG2(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(gMessage, sizeof gMessage, orEmpty(format), arguments);
    va_end(arguments);
    qv_osLog(qv_utf8ToWchar(gMessage));
}

QvLogFormatFunc __QVLOG_IF_ENABLED(const char* file, int line) {
    if (!gLogEnabled)
        return &logNothing;
    return __QVLOG(file, line);
}

void __QVLOG2_IF_ENABLED(const char* format, ...) {
    if (!gLogEnabled)
        return;
    va_list arguments;
    va_start(arguments, format);
    logPlainGbk(format, arguments);
    va_end(arguments);
}

void __QVLOG_WIN32_ONLY(const char*, ...) {}

void qv_logSetEnabled(bool enabled) {
    gLogEnabled = enabled;
}

bool qv_logIsEnabled() {
    return gLogEnabled;
}

void qv_osLog(const std::wstring& text) {
    // Log text of either encoding leaves here as UTF-8, at error priority whatever its content.
    qv_platformLogWrite(QV_LOG_PRIORITY_ERROR, QV_LOG_TAG, qv_wcharToUtf8(text).c_str());
}

void qv_msgBox(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = qv_vformat(format, arguments);
    va_end(arguments);
    qv_osMsgBox(qv_gbkToWchar(orEmpty(title)), qv_gbkToWchar(text));
}

void qv_msgBoxUTF8(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = qv_vformat(format, arguments);
    va_end(arguments);
    qv_osMsgBox(qv_utf8ToWchar(orEmpty(title)), qv_utf8ToWchar(text));
}

void qv_osMsgBox(const std::wstring& title, const std::wstring& text) {
    qv_hostGet().doMsgBoxOnGL(qv_wcharToUtf8(title), qv_wcharToUtf8(text));
}

std::string qv_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string result = qv_vformat(format, arguments);
    va_end(arguments);
    return result;
}

std::string qv_vformat(const char* format, va_list arguments) {
    char buffer[QV_FORMAT_BUFFER_SIZE];
    const int written = std::vsnprintf(buffer, sizeof buffer, orEmpty(format), arguments);
    if (written < 0)
        return std::string();
    // vsnprintf returns the length the full text would have had, which can exceed the buffer; the
    // minimum limits the copy to the bytes really written, without the terminator.
    return std::string(buffer, std::min(static_cast<size_t>(written), sizeof buffer - 1));
}

std::string qv_toString(const std::vector<std::string>& items) {
    // Items are joined as they are: a and b give {a,b}, and an empty list gives {}.
    std::string result = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += ',';
        result += items[i];
    }
    result += '}';
    return result;
}

int qv_snprintf(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The result is the uncut length: formatting abcdef into 4 bytes stores abc and returns 6, so
    // a result of size or more means the text was cut.
    const int written = std::vsnprintf(buffer, size, orEmpty(format), arguments);
    va_end(arguments);
    return written;
}
