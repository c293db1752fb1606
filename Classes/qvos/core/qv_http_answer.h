#pragma once
// The form of the framework's HTTP answers: "key=value" lines, UTF-8 on the wire and GBK inside.
// The answer comes from a server: the parser takes any bytes, and the HTTP client refuses
// bodies above QV_HTTP_MAX_ANSWER_BYTES before they reach it.

#include <cstddef>
#include <map>
#include <string>

// Request and answer fields. The map keeps its keys in ascending byte order, the order in which
// a request body writes them.
using QvHttpFields = std::map<std::string, std::string>;

// Answers longer than this are refused whole rather than parsed (real answers are a few KiB).
constexpr size_t QV_HTTP_MAX_ANSWER_BYTES = 256u << 10;

// Fields of an answer body: a leading UTF-8 byte-order mark is skipped (when the body is longer
// than 2 bytes); the rest is split at line feeds; a line gives key = the text before its first
// "=" and value = the text after it, or the whole line as key and an empty value when it holds
// no "=". Lines are not trimmed, so a CR stays at the end of its value. The first line with a
// key wins. Keys and values are converted from UTF-8 to GBK.
QvHttpFields qv_httpParseAnswer(const char* body, size_t length);
