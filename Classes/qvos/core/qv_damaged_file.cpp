#include "qvos/core/qv_damaged_file.h"

#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_log.h"

namespace {

// The file as the package names it: the resource folder's own prefix says nothing to a player.
std::string packageName(const std::string& path) {
    const std::vector<std::string>& roots = engine::FileUtils::getInstance()->getSearchPaths();
    for (const std::string& root : roots) {
        if (!root.empty() && path.compare(0, root.size(), root) == 0) {
            return path.substr(root.size());
        }
    }
    return path;
}

void showDamagedFile(const std::string& path, const std::string& reason) {
    const std::string name = packageName(path);
    __QVUTF8LOG(__FILE__, __LINE__)("damaged file %s: %s", name.c_str(), reason.c_str());
    qv_msgBoxUTF8("文件损坏", "%s: %s", name.c_str(), reason.c_str());
}

}  // namespace

void qv_damagedFileInstall() {
    engine::setDamagedFileHandler(showDamagedFile);
}

void qv_damagedFileReport(const std::string& path, const std::string& reason) {
    engine::reportDamagedFile(path, reason);
}
