// The INI text parser of qv_ini.h: lines, comments, section headers and key = value pairs.
#include <string>
#include <string_view>

#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_ini.h"
#include "qvos/core/qv_log.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool startsWithByteOrderMark(std::string_view line) {
    return line.size() > 2 && static_cast<unsigned char>(line[0]) == 0xEF &&
           static_cast<unsigned char>(line[1]) == 0xBB &&
           static_cast<unsigned char>(line[2]) == 0xBF;
}

// A header without its closing bracket or name, or a line that is neither header nor pair.
void reportMalformedLine(const std::string& file, int lineNumber, std::string_view raw) {
    qv_msgBox(QV_GBKC("非法INI格式"), QV_GBKC("非法INI格式, 文件：%s, 行：%d，内容：\"%s\""),
              file.c_str(), lineNumber, std::string(raw).c_str());
}

}  // namespace

QvIniSections qv_iniParse(const std::string& bytes, const std::string& file) {
    QvIniSections result;
    QvIniSection* current = &result[QV_INI_DEFAULT_SECTION];
    std::string currentName = QV_INI_DEFAULT_SECTION;

    // Every line counts for the numbers in messages, empty and comment lines included.
    int lineNumber = 0;
    size_t start = 0;
    for (;;) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = bytes.size();
        }
        ++lineNumber;
        // The untrimmed line (without its line feed), as messages quote it.
        std::string_view raw(bytes.data() + start, end - start);
        if (lineNumber == 1 && startsWithByteOrderMark(raw)) {
            raw.remove_prefix(3);
        }
        const std::string_view line = trim(raw);

        if (line.empty() || line[0] == ';' || line[0] == '#') {
            // Blank or comment: comments are whole lines only.
        } else if (line[0] == '[') {
            if (line.size() <= 2 || line.back() != ']') {
                reportMalformedLine(file, lineNumber, raw);
                return {};
            }
            // The name keeps any blanks inside the brackets; a repeated header continues the
            // section it names.
            currentName.assign(line.data() + 1, line.size() - 2);
            current = &result[currentName];
        } else {
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                reportMalformedLine(file, lineNumber, raw);
                return {};
            }
            std::string key(trim(line.substr(0, equals)));
            if (key.empty()) {
                qv_msgBox(QV_GBKC("不合法INI格式"), QV_GBKC("不合法INI格式, line(%d)=\"%s\""),
                          lineNumber, std::string(raw).c_str());
                return {};
            }
            const std::string_view value = trim(line.substr(equals + 1));
            // Packaged files list their keys mostly in order, so try the end first.
            const size_t before = current->size();
            current->try_emplace(current->end(), std::move(key), value);
            if (current->size() == before) {
                // try_emplace leaves the key untouched when it inserts nothing.
                qv_msgBox(QV_GBKC("重复键key"),
                          QV_GBKC("重复键key, section=%s, key=%s, line(%d)=\"%s\""),
                          currentName.c_str(), key.c_str(), lineNumber, std::string(raw).c_str());
                return {};
            }
        }

        if (last) {
            break;
        }
        start = end + 1;
    }
    return result;
}
