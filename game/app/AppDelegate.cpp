#include "game/app/AppDelegate.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "game/app/ScreenPrefetch.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_init.h"

namespace {

constexpr const char* kAppName = "Zorblix";
constexpr const char* kAndroidStoreLink =
    "https://play.google.com/store/apps/details?id=com.zorblix.candyroad";
constexpr const char* kIphoneStoreLink = "https://apps.apple.com/app/zorblix/id1585304721";
// The interstitial network's app ids (32 characters) and signatures (56), in the framework's
// scrambled text form.
constexpr const char* kAndroidAdId = "UopelXKheLOMvpXOpdu168X1ywXaFeol";
constexpr const char* kAndroidAdSignature =
    "T4Zil22mgH+4j8Sapty1vvLFAtbbEvAi/C8HPxIeVS9kO21EfVWKYQ==";
constexpr const char* kIphoneAdId = "U4VdlnGje7OFwpTMpNm06cT51AfaF+kh";
constexpr const char* kIphoneAdSignature =
    "Vodcl26herSMvpXOpd2158X3ywnaE+oj+jILPBtMIl0yZ0J3UoZYkA==";

}  // namespace

// Defined here, with the application, so that every program that runs the game links the
// game's settings instead of the framework's empty stand-in.
void qv_callback() {
    qv_set_share_url_android(kAppName, kAndroidStoreLink);
    qv_set_android_admob(kAndroidAdId, kAndroidAdSignature);
    qv_set_share_url_iphone(kAppName, kIphoneStoreLink);
    qv_set_iphone_admob(kIphoneAdId, kIphoneAdSignature);
}

bool AppDelegate::applicationDidFinishLaunching() {
    qv_init();

    // Asked afresh on every play and every frame, so a switch flipped in any screen counts at
    // once.
    QvPlayer* player = QvPlayer::getInstance();
    player->setSoundEnableFunc([] { return PageData::getInstance()->soundOn != 0; });
    player->setMusicEnableFunc([] { return PageData::getInstance()->musicOn != 0; });

    engine::Director& director = engine::Director::getInstance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(engine::GLView::create("My Game"));
    }
    // The engine draws no frame statistics, so there is no display to switch off.
    director.setAnimationInterval(kAnimationInterval);
    qv_randSeedNow();
    director.runWithScene(PageMain::createScene());
    ScreenPrefetch::install();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
}
