#include "qvos/ui/qv_init.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ActionManager.h"
#include "engine/base/EngineVersion.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/scheduler/Scheduler.h"
#include "qvos/core/qv_damaged_file.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_ini.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/MyScheduler.h"
#include "qvos/ui/qv_ad.h"
#include "qvos/ui/qv_engine_hooks.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_heartbeat.h"
#include "qvos/ui/qv_hook.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_version.h"

namespace {

QvOnlineServices defaultOnlineServices() {
    QvOnlineServices services;
    services.sendHeartBeat = [] { qv_httpSendHeartBeat(); };
    services.showAdEx = qv_adShowAdEx;
    return services;
}

QvOnlineServices& onlineServices() {
    static QvOnlineServices services = defaultOnlineServices();
    return services;
}

bool gInited = false;

// "中文" in GBK, written as bytes so that the compiler's own source encoding plays no part.
constexpr const char kToolchainFormat[] = "\xD6\xD0\xCE\xC4%d%s";
constexpr const char kToolchainExpected[] =
    "\xD6\xD0\xCE\xC4"
    "100_OK";

constexpr const char* kEngineVersionForFramework = "Zorblix Engine 3.4 qv V3.406";

// Sheets and stand-alone pictures of the packaged resource list go into the packed-image
// table. The whole list is walked: one odd name must not hide the pictures after it.
void registerPackagedPictures() {
    qv_fileEnumResource([](const std::string& name) {
        if (qv_fileIsSuffix(name, ".plist")) {
            qv_gateParsePlist(name);
        } else if (qv_fileIsSuffix(name, ".png") && name.find("._") == std::string::npos) {
            // Names with "._" are file-system metadata copies, not pictures.
            qv_gateAddPlistRecordOfPng1(name, qv_gatePhysicalFileMarker());
        }
        return false;
    });
}

// The engine's scheduler is replaced by one that clamps long frames. The action manager was
// updated by the old one, so it is scheduled again on the new one.
void installFrameworkScheduler() {
    engine::Director& director = engine::Director::getInstance();
    MyScheduler* scheduler = new MyScheduler();
    scheduler->scheduleUpdate(director.getActionManager(), engine::Scheduler::PRIORITY_SYSTEM,
                              false);
    __QvHookClass::moveKeeper(director.getScheduler(), scheduler);
    director.setScheduler(scheduler);
    scheduler->release();
}

void ensureGlView() {
    engine::Director& director = engine::Director::getInstance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(engine::GLView::create("My Game"));
    }
}

void registerLifecycleHooks() {
    qv_hookAtEnterBackground([] {
        engine::Director::getInstance().pause();
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    });
    qv_hookAtEnterForeground([] {
        engine::Director::getInstance().resume();
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        if (onlineServices().showAdEx) {
            onlineServices().showAdEx(true, false, true, true, true);
        }
    });
}

}  // namespace

void qv_init() {
    if (gInited) {
        return;
    }
    qv_initCheckToolchain();
    qv_damagedFileInstall();
    qv_setUTF82GBKFunction(qv_utf8ToGbk);
    qv_gateInstallEngineHooks();
    // Starts the audio system before the first sound that matters.
    engine::AudioEngine::getInstance()->playEffect("nothing2play.wav", false, 1.f, 0.f, 1.f);
    __QVLOG2("V%d.%03d\n", QV_VERSION_MAJOR, QV_VERSION_MINOR);
    qv_multiTouchSetEnabled(false);
    gInited = true;
    qv_initCheckEngineBuild(engine::engineVersion());
    registerPackagedPictures();
    installFrameworkScheduler();
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    ensureGlView();
    registerLifecycleHooks();
    qv_dsAutoSet();
    qv_iniInit();
    if (onlineServices().sendHeartBeat) {
        onlineServices().sendHeartBeat();
    }
}

void qv_initSetOnlineServices(const QvOnlineServices& services) {
    onlineServices() = services;
}

bool qv_initIsDone() {
    return gInited;
}

const char* qv_initExpectedEngineVersion() {
    return kEngineVersionForFramework;
}

bool qv_initCheckToolchain() {
    char buffer[32] = {};
    qv_snprintf(buffer, sizeof buffer, kToolchainFormat, 100, "_OK");
    const bool sound = std::strlen(buffer) == std::strlen(kToolchainExpected) &&
                       std::strcmp(buffer, kToolchainExpected) == 0;
    if (!sound) {
        qv_msgBox("Invalid NDK", "%s", "Need A NDK with CJK Support.");
    }
    return sound;
}

void qv_initCheckEngineBuild(const std::string& engineVersion) {
    if (engineVersion == kEngineVersionForFramework) {
        return;
    }
    qv_msgBox(QV_GBKC("换库需要换全"),
              QV_GBKC("引擎目录没有替换：没有与框架库匹配的引擎版本（需要 %s，实际是 %s）"),
              kEngineVersionForFramework, engineVersion.c_str());
    // An engine of another build has other extension points: stop before anything uses them.
    // Nothing of the engine is torn down on the way out.
    std::fflush(nullptr);
    std::_Exit(0);
}

void qv_InitedAssert() {}

void qv_win32SetCBCanShow(bool) {}

void qv_win32SetAdmobCanShow(bool) {}

void qv_initResetForTests() {
    gInited = false;
    onlineServices() = defaultOnlineServices();
}
