#include "qvos/ui/qv_share.h"

#include "engine/platform/Image.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/qv_snapshot.h"

void qv_shareScreen() {
    qv_call_callback();
    qv_shareScreenText(qv_shareGetText());
}

void qv_shareScreenText(const std::string& text) {
    QvHost& host = qv_hostGet();
    if (!host.hasSDCard()) {
        qv_msgBox("Need SDCard", "%s", "Need SDCard");
        return;
    }
    engine::Image* shot = qv_snapShootImage(true, false);
    if (shot == nullptr) {
        __QVLOG(__FILE__, __LINE__)("share: no frame to take a screenshot of");
        return;
    }
    const std::string path = host.getSDCardPath() + QV_SHARE_SCREEN_FILE;
    // JPEG carries no alpha: the channel is dropped when the file is written.
    if (!shot->saveToFile(path, true)) {
        // Sharing a file that is not there would report a share that cannot happen.
        __QVLOG(__FILE__, __LINE__)("share: cannot write the screenshot");
        return;
    }
    host.doShareScreenGL(qv_gbkToUtf8(text), path);
}

std::string qv_shareGetText() {
    return "Check out " + qv_get_app_name() + " on Google Play! " + qv_get_app_url();
}

void qv_shareSetAppStore(const char*, const char*) {}

void qv_shareSetGooglePlay(const char*, const char*) {}
