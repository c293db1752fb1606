/*
 * Turns the raw bytes of an answer into a field map, one line at a time; a null body gives an
 * empty map.
 */
#include "qvos/core/qv_http_answer.h"

#include <cstring>

#include "qvos/core/qv_string.h"

QvHttpFields qv_httpParseAnswer(const char* body, size_t length) {
    QvHttpFields fields;
    if (body == nullptr) {
        return fields;
    }
    size_t at = 0;
    if (length > 2 && std::memcmp(body, "\xEF\xBB\xBF", 3) == 0) {
        at = 3;
    }
    while (at < length) {
        const char* lineStart = body + at;
        const void* lf = std::memchr(lineStart, '\n', length - at);
        const size_t lineLength =
            lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - lineStart)
                          : length - at;
        const std::string line(lineStart, lineLength);
        // Steps over the line feed too. A final line feed therefore adds no extra field, while an
        // empty line in the middle gives an empty key.
        at += lineLength + 1;

        const size_t equals = line.find('=');
        std::string key = qv_utf8ToGbk(line.substr(0, equals));
        // The first value stays: "a=1" followed by "a=2" keeps 1.
        if (fields.count(key) != 0) {
            continue;
        }
        const std::string value =
            equals == std::string::npos ? std::string() : line.substr(equals + 1);
        fields.emplace(std::move(key), qv_utf8ToGbk(value));
    }
    return fields;
}
