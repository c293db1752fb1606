#pragma once
// GBK texts written in UTF-8 source files. The framework's own texts (messages, INI keys such as
// "Game分数fnt") are GBK at run time, but our sources are UTF-8 and the compiler cannot change
// the execution character set, so a literal is converted once, on first use, at its call site.
//
//   qv_msgBox(QV_GBK("错误"), QV_GBKC("找不到节section %s"), name);
//   std::string key = QV_GBK("Game分数fnt");
//
// QV_GBK(literal)  -> const std::string& holding the GBK bytes; valid until the program ends.
// QV_GBKC(literal) -> the same as a zero-terminated const char*.
// Each call site keeps its own function-local static, so the conversion runs once per site
// (thread-safe initialisation) and later uses cost one guard check. The argument must be a
// string literal or another object of static lifetime: it is read on first use only.

#include "qvos/core/qv_string.h"

#include <string>

#define QV_GBK(utf8Literal)                                                \
    ([]() -> const std::string& {                                          \
        static const std::string qvGbkText_ = ::qv_utf8ToGbk(utf8Literal); \
        return qvGbkText_;                                                 \
    }())

#define QV_GBKC(utf8Literal) (QV_GBK(utf8Literal).c_str())
