/*
 * Builds a scene around one centre point: a particle swirl, a ring of ten sweets turning about it,
 * and a button that leaves the scene. init() sets everything up once, after which repeating
 * actions keep the ring moving. Its button pops the Director's scene stack, so the scene is meant
 * to be pushed on top of another one.
 */
#include "samples/SecondScene.h"

#include <cmath>

#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "samples/SampleAssets.h"
#include "samples/SampleWidgets.h"

namespace sample {

using namespace engine;

SecondScene* SecondScene::create() {
    auto* scene = new SecondScene();
    return autoreleaseIfInitialised(scene, scene->init());
}

bool SecondScene::init() {
    if (!Scene::init()) {
        return false;
    }
    setName("sample_second");
    addChild(LayerColor::create(Color4B{14, 40, 54, 255}, 1280.f, 720.f));

    Label* title = makeBitmapText("SECOND SCENE");
    title->setPosition(640.f, 672.f);
    addChild(title);
    Label* subtitle = makeText("Pushed by the menu with a slide transition. Tap BACK to pop it.",
                               20.f, Color3B{170, 214, 226});
    subtitle->setPosition(640.f, 626.f);
    addChild(subtitle);

    const Vec2 centre{640.f, 320.f};
    // The swirl is optional: without it the ring and the button are still built.
    if (ParticleSystemQuad* swirl = ParticleSystemQuad::create(kSwirlPlist)) {
        swirl->setPosition(centre);
        addChild(swirl);
    }
    // Sweets on a ring that turns slowly while each sweet spins the other way.
    Node* ring = Node::create();
    ring->setPosition(centre);
    const char* kinds[] = {"candy_red.png", "candy_green.png", "candy_blue.png", "candy_yellow.png",
                           "candy_purple.png"};
    const int kCount = 10;
    for (int i = 0; i < kCount; ++i) {
        // Sweets sit 36 degrees apart: i = 0 lands at (250, 0) and i = 5 opposite it at (-250, 0),
        // both relative to the ring's centre. As i % 5 repeats, opposite sweets are of the same
        // kind.
        float angle = static_cast<float>(i) * 6.2831853f / kCount;
        Sprite* candy = makeSprite(kinds[i % 5]);
        candy->setPosition(250.f * std::cos(angle), 250.f * std::sin(angle));
        candy->setScale(0.6f);
        candy->runAction(RepeatForever::create(RotateBy::create(3.f, -360.f)));
        ring->addChild(candy);
    }
    // The ring turns 30 degrees per second and each sweet -120 within it, so on screen a sweet
    // turns at -90, one full turn in 4 s.
    ring->runAction(RepeatForever::create(RotateBy::create(12.f, 360.f)));
    addChild(ring);

    MenuItemSprite* back = makeButton("BACK", [](Ref*) { Director::getInstance().popScene(); });
    back->setPosition(1110.f, 76.f);
    backButton_ = back;
    Menu* menu = Menu::createWithArray({back});
    // Placed at the origin so that the button's position is in scene coordinates.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    return true;
}

}  // namespace sample
