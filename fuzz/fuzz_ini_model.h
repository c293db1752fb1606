#pragma once
// A second, separately written INI parser for the fuzz targets to compare against: the same
// rules, written the plain way (split into line strings first, std::string trimming), and the
// title of the message box the first error must raise (empty when the text is well formed).

#include <string>
#include <vector>

#include "qvos/core/qv_ini.h"

struct IniModelResult {
    QvIniSections sections;
    std::string errorTitle;  // UTF-8, as the host receives it
};

inline std::string iniModelTrim(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

inline IniModelResult iniModelParse(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    if (lines[0].size() >= 3 && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) {
        lines[0].erase(0, 3);
    }
    IniModelResult result;
    result.sections[""];
    std::string section;
    for (const std::string& line : lines) {
        const std::string t = iniModelTrim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            continue;
        }
        if (t[0] == '[') {
            if (t.size() < 3 || t[t.size() - 1] != ']') {
                return {{}, "非法INI格式"};
            }
            section = t.substr(1, t.size() - 2);
            result.sections[section];
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            return {{}, "非法INI格式"};
        }
        const std::string key = iniModelTrim(t.substr(0, eq));
        if (key.empty()) {
            return {{}, "不合法INI格式"};
        }
        if (result.sections[section].count(key) != 0) {
            return {{}, "重复键key"};
        }
        result.sections[section][key] = iniModelTrim(t.substr(eq + 1));
    }
    return result;
}
