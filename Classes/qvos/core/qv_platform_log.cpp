#include "qvos/core/qv_platform_log.h"

#include <cstdio>
#include <cstring>
#include <utility>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

QvPlatformLogSink& sink() {
    static QvPlatformLogSink instance;
    return instance;
}

#ifndef __ANDROID__
// The letter logcat shows for a priority, so desktop logs read like device logs.
char priorityLetter(int priority) {
    static const char kLetters[] = "??VDIWEF";
    return (priority >= 0 && priority < 8) ? kLetters[priority] : '?';
}
#endif

}  // namespace

void qv_platformLogWrite(int priority, const char* tag, const char* text) {
    if (tag == nullptr)
        tag = "";
    if (text == nullptr)
        text = "";
    if (sink()) {
        sink()(priority, tag, text);
        return;
    }
#ifdef __ANDROID__
    __android_log_write(priority, tag, text);
#else
    // One entry is one line on stderr: the line end the caller wrote (position lines end in
    // "\r\n") is dropped and a single "\n" put in its place, as logcat does.
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    std::fprintf(stderr, "%c/%s: %.*s\n", priorityLetter(priority), tag, static_cast<int>(length),
                 text);
#endif
}

void qv_platformLogSetSink(QvPlatformLogSink newSink) {
    sink() = std::move(newSink);
}
