/*
 * Ends the app when the version numbers a caller passes differ at all from those compiled in here;
 * 3.405 against 3.406 already fails.
 */
#include "qvos/ui/qv_version.h"

#include "engine/director/Director.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"

void qv_checkVersion(int major, int minor) {
    if (major == QV_VERSION_MAJOR && minor == QV_VERSION_MINOR) {
        return;
    }
    qv_msgBox(QV_GBKC("头文件和库文件不匹配"),
              QV_GBKC("头文件和库文件不匹配；库 = v%d.%d, 头文件 = v%d.%d"), QV_VERSION_MAJOR,
              QV_VERSION_MINOR, major, minor);
    engine::Director::getInstance().end();
}
