// The INI cache of qv_ini.h: loading, lookups, the typed getters, the start-up check and the
// dump. The text parser is in qv_ini_parse.cpp.
#include "qvos/core/qv_ini.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"

namespace {

// The process-wide cache. Each file's sections live in their own heap block that is never
// freed while the process runs: a reload moves the replaced block to `retired`, so references
// returned by earlier lookups stay valid. The game reloads rarely if ever, and an unchanged
// reload retires nothing, so what is kept stays small.
struct IniCache {
    std::map<std::string, std::unique_ptr<QvIniSections>> files;
    std::vector<std::unique_ptr<QvIniSections>> retired;
    bool initDone = false;

    // Installs `sections` as the file's content, keeping any replaced content alive.
    void install(const std::string& file, QvIniSections sections) {
        std::unique_ptr<QvIniSections>& slot = files[file];
        if (slot && *slot == sections) {
            // An unchanged reload keeps the old block: repeated reloads do not grow memory.
            return;
        }
        if (slot && hasValues(*slot)) {
            retired.push_back(std::move(slot));
        }
        slot = std::make_unique<QvIniSections>(std::move(sections));
    }

    // Without any value no reference can point into the sections, so they can go.
    static bool hasValues(const QvIniSections& sections) {
        for (const auto& entry : sections) {
            if (!entry.second.empty()) {
                return true;
            }
        }
        return false;
    }
};

// Never destroyed, so lookups made from at-exit hooks still find it.
IniCache& cache() {
    static IniCache* const instance = new IniCache();
    return *instance;
}

const std::string& emptyValue() {
    static const std::string* const empty = new std::string();
    return *empty;
}

bool isSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

int parseInt(const std::string& value) {
    const long n = std::strtol(value.c_str(), nullptr, 10);
    if (n > INT_MAX) {
        return INT_MAX;
    }
    if (n < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(n);
}

float parseFloat(const std::string& value) {
    const double d = std::strtod(value.c_str(), nullptr);
    // Narrowing a finite double beyond the float range is not something to leave to the
    // compiler; give what IEEE rounding would.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
        return d > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(d);
}

void appendLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

void appendSection(std::string& text, const std::string& name, const QvIniSection& keys) {
    appendLine(text, QV_GBK("节------") + name);
    appendLine(text, "");
    for (const auto& [key, value] : keys) {
        appendLine(text, key + "=" + value);
    }
    appendLine(text, "");
}

}  // namespace

// [SECTION] Lookups

const std::string& qv_iniChar(const std::string& key, const std::string& section,
                              const std::string& file) {
    if (key.empty()) {
        qv_msgBox("Error", "%s", QV_GBKC("键值不合法,0长度"));
        return emptyValue();
    }
    if (isSpaceOrTab(key.front()) || isSpaceOrTab(key.back())) {
        return qv_iniCacheLoad(file, section, qv_stringTrim(key));
    }
    return qv_iniCacheLoad(file, section, key);
}

int qv_iniInt(const std::string& key, const std::string& section, const std::string& file) {
    return parseInt(qv_iniChar(key, section, file));
}

float qv_iniFloat(const std::string& key, const std::string& section, const std::string& file) {
    return parseFloat(qv_iniChar(key, section, file));
}

const std::string& qv_iniCharU8(const std::string& key, const std::string& section,
                                const std::string& file) {
    if (qv_isAscii(key)) {
        return qv_iniChar(key, section, file);
    }
    return qv_iniChar(qv_gbkToUtf8(key), section, file);
}

int qv_iniIntU8(const std::string& key, const std::string& section, const std::string& file) {
    return parseInt(qv_iniCharU8(key, section, file));
}

float qv_iniFloatU8(const std::string& key, const std::string& section, const std::string& file) {
    return parseFloat(qv_iniCharU8(key, section, file));
}

const std::string& qv_iniCacheLoad(const std::string& file, const std::string& section,
                                   const std::string& key) {
    auto& files = cache().files;
    auto fileIt = files.find(file);
    if (fileIt == files.end()) {
        qv_iniReload(file);
        fileIt = files.find(file);
        if (fileIt == files.end()) {
            qv_msgBox(QV_GBKC("取不到INI文件数据"), QV_GBKC("取不到INI文件数据, file=%s"),
                      file.c_str());
            return emptyValue();
        }
    }
    const QvIniSections& sections = *fileIt->second;
    const auto sectionIt = sections.find(section);
    if (sectionIt == sections.end()) {
        qv_msgBox(QV_GBKC("找不到节section"), QV_GBKC("找不到节section, ini=%s, section=%s"),
                  file.c_str(), section.c_str());
        return emptyValue();
    }
    const auto keyIt = sectionIt->second.find(key);
    if (keyIt == sectionIt->second.end()) {
        qv_msgBox(QV_GBKC("找不到键key"), QV_GBKC("找不到键key, ini=%s, section=%s, key=%s"),
                  file.c_str(), section.c_str(), key.c_str());
        return emptyValue();
    }
    return keyIt->second;
}

// [SECTION] Loading

bool qv_iniReload(const std::string& file) {
    // Windows drops desktop.ini files into folders; one that slipped into the package is not
    // configuration.
    if (file.find("desktop.ini") != std::string::npos) {
        return true;
    }
    const engine::Data data = qv_fileGetResourceData(file);
    std::string text;
    if (qv_cipherIsEncrypted(data)) {
        const engine::Data plain = qv_cipherDecryptD(data);
        if (!plain.isNull()) {
            text.assign(reinterpret_cast<const char*>(plain.getBytes()),
                        static_cast<size_t>(plain.getSize()));
        }
    } else if (!data.isNull()) {
        text.assign(reinterpret_cast<const char*>(data.getBytes()),
                    static_cast<size_t>(data.getSize()));
    }
    cache().install(file, qv_iniParse(text, file));
    return true;
}

void qv_iniInit() {
    IniCache& c = cache();
    if (c.initDone) {
        return;
    }
    c.initDone = true;
    qv_fileEnumResource([](const std::string& name) {
        if (!qv_fileIsSuffix(name, ".ini")) {
            return false;
        }
        if (qv_cipherIsEncrypted(qv_fileGetResourceData(name))) {
            return false;
        }
        // One warning is enough to get the packaging fixed; stop reading files.
        qv_msgBox(QV_GBKC("INI没有加密编码"), QV_GBKC("INI没有加密编码, %s"), name.c_str());
        return true;
    });
}

bool qv_iniDumpToFile(const std::string& name) {
    std::string text;
    for (const auto& [file, sections] : cache().files) {
        appendLine(text, QV_GBK("文件-----------------------") + file);
        appendLine(text, "");
        const auto defaultIt = sections->find(QV_INI_DEFAULT_SECTION);
        if (defaultIt != sections->end()) {
            appendSection(text, defaultIt->first, defaultIt->second);
        }
        for (const auto& [section, keys] : *sections) {
            if (section != QV_INI_DEFAULT_SECTION) {
                appendSection(text, section, keys);
            }
        }
        appendLine(text, "");
        appendLine(text, "");
    }
    return qv_fileWrite(qv_fileGetSavePath(name), text);
}

void qv_iniResetForTests() {
    IniCache& c = cache();
    c.files.clear();
    c.retired.clear();
    c.initDone = false;
}
