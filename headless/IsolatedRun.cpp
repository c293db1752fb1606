/*
 * Points the engine's writable path and store file at a temporary folder named after the run and
 * the process id, and replaces the online hooks with empty functions.
 */
#include "IsolatedRun.h"

#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "qvos/ui/qv_init.h"

IsolatedRun::IsolatedRun(const std::string& name) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zorblix-" + name + "-" + std::to_string(getpid()));
    std::error_code ignored;
    // An earlier process with the same name and id may have left a folder behind, and its store
    // must not leak into this run.
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::create_directories(folder_, ignored);
    engine::FileUtils::getInstance()->setWritablePath(folder_.string());
    engine::UserDefault::setStoreFilePath((folder_ / "UserDefault.sqlite").string());

    QvOnlineServices offline;
    offline.sendHeartBeat = [] {};
    offline.showAdEx = [](bool, bool, bool, bool, bool) {};
    qv_initSetOnlineServices(offline);
}

IsolatedRun::~IsolatedRun() {
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
