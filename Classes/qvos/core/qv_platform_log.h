#pragma once
// The one place where framework log text leaves the process: the Android system log on a
// device, standard error on the desktop. Everything the framework logs goes through
// qv_platformLogWrite, so tests can capture the exact bytes by installing a sink.

#include <functional>

// Priority of framework log entries: the Android log level "error".
constexpr int QV_LOG_PRIORITY_ERROR = 6;
// Tag of every framework log entry.
constexpr const char* QV_LOG_TAG = "QVQV";

// Writes one log entry. On Android this is __android_log_write(priority, tag, text); on the
// desktop one line on stderr in the system log's style ("E/QVQV: text"). While a sink is
// installed the entry goes to the sink instead. Main thread only, like all logging.
void qv_platformLogWrite(int priority, const char* tag, const char* text);

// Receives entries instead of the platform log; an empty function restores the platform log.
// Meant for tests and for hosts that show the log themselves.
using QvPlatformLogSink = std::function<void(int priority, const char* tag, const char* text)>;
void qv_platformLogSetSink(QvPlatformLogSink sink);
