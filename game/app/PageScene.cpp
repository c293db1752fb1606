#include "game/app/PageScene.h"

#include <strings.h>

#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"

namespace {

// Code installed under the system's program folder is a library, not the game: its creation
// site says nothing useful.
bool isInstalledLibrary(const std::string& file) {
    static constexpr char kProgramFiles[] = "c:\\program files";
    return strncasecmp(file.c_str(), kProgramFiles, sizeof kProgramFiles - 1) == 0;
}

}  // namespace

void logPageSceneCreation(const char* className, const QvStackInfo& site) {
    if (site.line == 0 || isInstalledLibrary(site.file)) {
        __QVLOG_WIN32_ONLY(QV_GBKC("★创建场景★ %s\n"), className);
        return;
    }
    __QVLOG2(QV_GBKC("%s(%d): ★创建场景★ %s\n"), site.file.c_str(), site.line, className);
}

QvScene* pageSceneOf(const engine::Node* page) {
    return page ? dynamic_cast<QvScene*>(page->getScene()) : nullptr;
}
