/*
 * Builds the main menu and answers its input. init sees to the menu music, hangs a touch catcher
 * in the scene, then adds the particles, the title, the tap picture and the buttons, whose
 * entrances run as delayed actions started while the layer is built. After that, control comes
 * back in two ways: a pressed button reaches onMenuClick, which picks the action by tag, and a
 * touch the buttons leave alone reaches touchBegin, which replaces the scene. The settings and the
 * music flag live in the shared PageData, so they outlast this screen.
 */
#include "game/screens/PageMain.h"

#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/app/ScreenFit.h"
#include "game/screens/PageHelp.h"
#include "game/screens/PageLevelBag.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvMenuAndroidPrivacyPolicy.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_share.h"

namespace {

using namespace engine;

constexpr const char* kMenuMusic = "music/bg.mp3";
constexpr const char* kParticleFile = "particle/main.plist";
constexpr int kParticleCount = 4;
constexpr const char* kTitlePicture = "p1-02.png1";
constexpr const char* kTapPicture = "p1-03.png1";
constexpr const char* kSoundOffPicture = "p1-04-01.png1";

// Where each button comes from and when it sets off, by tag - 1.
struct ButtonEntrance {
    bool fromLeft;
    float delay;
};
// Indexed like the button loop, so entry 0 belongs to tag 1: the sound button comes from the left
// after 0.9 s. An entry left out would be zero-filled and would send its button in from the right
// at once.
constexpr ButtonEntrance kEntrances[PageMain::kButtonCount] = {
    {true, 0.9f}, {true, 0.8f}, {false, 0.8f}, {false, 0.9f}};

// The sound-off mark of a screen built with sound off fades in once the buttons are in.
constexpr float kSoundOffMarkDelay = 1.5f;
constexpr float kSoundOffMarkFade = 0.2f;
// Practically for ever, as counted repeats (a repeat-forever could not be sequenced).
constexpr unsigned kEndless = 100000;

}  // namespace

QvScene* PageMain::createScene() {
    return createPageScene<PageMain>("PageMain", &PageMain::createScene,
                                     QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageMain::getQvScene() {
    return pageSceneOf(this);
}

bool PageMain::init() {
    PageData* data = PageData::getInstance();
    // Set before anything can fail: the next level selection then opens on the row of bags and not
    // on a level grid shown earlier.
    data->bagView = true;
    if (!PageBackGround::init()) {
        return false;
    }
    // The flag keeps a return to the menu from starting the track over while it is marked as
    // playing.
    if (!data->menuMusicOn) {
        QvPlayer::getInstance()->playBackgroundMusic(kMenuMusic, true);
        data->menuMusicOn = true;
    }
    // The catcher sits below the screen layer, so every button is offered a touch first.
    if (QvScene* scene = getQvScene()) {
        touchLayer* catcher = touchLayer::create();
        catcher->setDelegator(this);
        scene->addChild(catcher, kTouchLayerZOrder);
    }
    addParticles();
    QvSprite* title = QvSprite::create(kTitlePicture);
    addChild(title);
    nameAction(title);
    QvSprite* tap = QvSprite::create(kTapPicture);
    addChild(tap);
    tapAction(tap);
    addButtons();
    QvMenuAndroidPrivacyPolicy::Create(this, 0.5f, 0.018f);
    return true;
}

void PageMain::addParticles() {
    for (int k = 1; k <= kParticleCount; ++k) {
        QvParticle* particles = QvParticle::create(kParticleFile);
        if (!particles) {
            continue;
        }
        // The emitter hangs at the middle of the visible area's top edge. All four load the same
        // particle file and differ only in the picture given to them below.
        particles->setPosition(qv_vsAt(0.5f, 1.f));
        particles->setAnchorPoint(Vec2{0.5f, 1.f});
        particles->setAutoRemoveOnFinish(false);
        // The picture is made only to find its texture and its place in the sheet.
        QvSprite* picture = QvSprite::create(qv_format("p1-01-%02d.png1", k));
        if (picture->getTexture()) {
            particles->setTextureWithRect(picture->getTexture(), picture->getTextureRect());
        }
        addChild(particles);
    }
}

void PageMain::addButtons() {
    const float left = qv_vsX();
    const float right = qv_vsX() + qv_vsWidth();
    for (int k = 0; k < kButtonCount; ++k) {
        const std::string picture = qv_format("p1-%02d.png1", k + 4);
        QvMenu* button = QvMenu::createWithImage(picture, "", "");
        if (!button) {
            continue;
        }
        button->setTag(k + 1);
        button->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
        addChild(button);
        // The place the layout chose is read before the button is moved off the screen, because it
        // is where the slide has to end.
        Vec2 target = button->getPosition();
        if (ScreenFit::isShort()) {
            // The layout squeezes heights on a short screen until the two buttons of a side
            // touch; they keep their design distance from the screen's middle instead.
            target.y = qv_vsCenter().y + qv_positionOfPng1InPack(picture).y - qv_dsCenter().y;
        }
        if (k + 1 == kSoundTag) {
            soundOffMark = QvSprite::create(kSoundOffPicture);
            button->getParent()->addChild(soundOffMark, button->getLocalZOrder() + 1);
            soundOffMark->setPosition(target);
            // The mark stands still at the button's final place instead of riding along, so with
            // sound off it starts transparent and fades in at 1.5 s, after the buttons arrive at
            // 1.2 s. With sound on it is hidden but opaque, ready to show at the first press.
            const bool soundOff = !QvPlayer::getInstance()->isSoundEnable();
            soundOffMark->setVisible(soundOff);
            if (soundOff) {
                soundOffMark->setOpacity(0);
                soundOffMark->runAction(Sequence::create(DelayTime::create(kSoundOffMarkDelay),
                                                         FadeTo::create(kSoundOffMarkFade, 255)));
            }
        }
        const ButtonEntrance& entrance = kEntrances[k];
        const float halfWidth = button->getContentSize().width / 2.f;
        button->setPosition(entrance.fromLeft ? left - halfWidth : right + halfWidth, target.y);
        // The slide takes whatever time the delay leaves, so buttons that start apart arrive
        // together: 0.9 s + 0.3 s and 0.8 s + 0.4 s both end at 1.2 s. A delay must therefore stay
        // below kButtonsArrive.
        button->runAction(
            Sequence::create(DelayTime::create(entrance.delay),
                             MoveTo::create(kButtonsArrive - entrance.delay, target)));
        PageData::menuAction(button, kButtonsBreathe);
    }
}

void PageMain::nameAction(QvSprite* sprite) {
    const float halfHeight = sprite->getContentSize().height / 2.f;
    sprite->setAnchorPoint(Vec2{0.5f, 0.f});
    // With the anchor at the bottom edge the squash and wobble keep the title's foot in place.
    // Lowering the target by half the height makes up for the moved anchor: a centred title 200
    // high at y 700 gets its foot at y 600.
    const Vec2 target = sprite->getPosition() - Vec2{0.f, halfHeight};
    // The foot starts on the top edge of the visible area, so the whole picture is out of sight
    // before the drop.
    sprite->setPosition(target.x, qv_vsY() + qv_vsHeight());
    // One wobble takes 1 s, so 100000 repeats last more than 27 hours.
    auto* wobble =
        Sequence::create(ScaleTo::create(0.5f, 0.95f, 1.05f), ScaleTo::create(0.5f, 1.05f, 0.95f));
    sprite->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, target), ScaleTo::create(0.3f, 1.2f, 0.6f)),
        Repeat::create(wobble, kEndless)));
}

void PageMain::tapAction(QvSprite* sprite) {
    sprite->setScale(0.f);
    // The pop-up before this pulse takes 0.3 + 0.5 + 0.25 + 0.25 = 1.3 s; the pulse then repeats
    // every second.
    auto* pulse = Sequence::create(ScaleTo::create(0.5f, 0.95f), ScaleTo::create(0.5f, 1.f));
    sprite->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.5f, 1.2f),
                                       ScaleTo::create(0.25f, 0.85f), ScaleTo::create(0.25f, 1.1f),
                                       Repeat::create(pulse, kEndless)));
    // The blink runs beside the scaling as an action of its own. It is not part of a sequence, so
    // it can repeat for ever, once every 0.4 s.
    sprite->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 100))));
}

void PageMain::onMenuClick(QvMenu* button) {
    PageData* data = PageData::getInstance();
    switch (button->getTag()) {
        case kSoundTag: {
            data->soundOn = data->soundOn ? 0 : 1;
            data->musicOn = data->musicOn ? 0 : 1;
            if (soundOffMark) {
                soundOffMark->setVisible(!soundOffMark->isVisible());
            }
            // Plays only while music is on; just switched off, the player's per-frame check
            // stops what is playing. Not saved here: the next save of any screen takes it.
            QvPlayer::getInstance()->playBackgroundMusic(kMenuMusic, true);
            break;
        }
        case kShareTag:
            PageData::menuMusic();
            qv_shareScreen();
            break;
        case kMoreAppsTag:
            PageData::menuMusic();
            qv_adShowMoreApps();
            break;
        case kHelpTag:
            PageFlow::replaceAtOnce(PageHelp::createScene());
            break;
        default:
            break;
    }
}

bool PageMain::touchBegin(engine::Touch*) {
    PageFlow::replaceAtOnce(PageLevelBag::createScene());
    return true;
}

// Nothing is left to do here, since touchBegin has already asked for the new scene.
void PageMain::touchEnd(engine::Touch*) {}
