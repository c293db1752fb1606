// Particle effects from the template cache: a file is read once, every create() is a fresh
// clone carrying the file's settings and texture, and a file that cannot be read caches
// nothing. The expected settings are the values written into the files below.

#include "qvos/ui/QvParticle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using engine::ParticleSystem;

// Writes small property lists into a scratch folder, creates QvParticle effects from them and
// compares the getters with tables of expected values. The template cache is static and outlives a
// test, so the fixture purges it before and after each one and then writes the files afresh. A
// file has to exist when create() first asks for it; after a successful read the clones come from
// the cache and the disk no longer matters. The tests tell the two apart by removing, adding or
// spoiling files between calls and by counting the templates.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
)" + body + "</dict></plist>\n";
}

// The numbers here are repeated in kGravitySettings, so the two have to be changed together. The
// texture is named without a folder, while SetUp() writes the image to particle/spark.png, next to
// the property list.
const std::string kGravityFile = plist(R"(
  <key>maxParticles</key><integer>40</integer>
  <key>duration</key><real>1.5</real>
  <key>emitterType</key><integer>0</integer>
  <key>gravityx</key><real>3</real><key>gravityy</key><real>-90</real>
  <key>speed</key><real>120</real><key>speedVariance</key><real>20</real>
  <key>radialAcceleration</key><real>5</real><key>radialAccelVariance</key><real>1</real>
  <key>tangentialAcceleration</key><real>-7</real><key>tangentialAccelVariance</key><real>2</real>
  <key>rotationIsDir</key><true/>
  <key>particleLifespan</key><real>0.8</real><key>particleLifespanVariance</key><real>0.25</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
  <key>startParticleSize</key><real>24</real><key>startParticleSizeVariance</key><real>4</real>
  <key>finishParticleSize</key><real>6</real><key>finishParticleSizeVariance</key><real>2</real>
  <key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>11</real>
  <key>rotationEnd</key><real>180</real><key>rotationEndVariance</key><real>12</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>
  <key>startColorVarianceRed</key><real>0.125</real>
  <key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>0</real>
  <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
  <key>finishColorVarianceBlue</key><real>0.0625</real>
  <key>emissionRate</key><real>50</real>
  <key>positionType</key><integer>2</integer>
  <key>sourcePositionVariancex</key><real>15</real><key>sourcePositionVariancey</key><real>5</real>
  <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
)");

// Covers the settings that belong to the other emitter type. maxRadius is read back as the start
// radius and minRadius as the end radius, so particles go from 100 to 20. It names no texture,
// which is why the texture test uses the other file.
const std::string kRadiusFile = plist(R"(
  <key>maxParticles</key><integer>12</integer>
  <key>emitterType</key><integer>1</integer>
  <key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>10</real>
  <key>minRadius</key><real>20</real><key>minRadiusVariance</key><real>3</real>
  <key>rotatePerSecond</key><real>45</real><key>rotatePerSecondVariance</key><real>9</real>
  <key>particleLifespan</key><real>2</real>
  <key>emissionRate</key><real>6</real>
  <key>positionType</key><integer>1</integer>
)");

// One row of a comparison table. The getter turns its result into a double, so floats, counts,
// flags and enums go through the same loop; a flag becomes 1 or 0 and an enum its integer value.
// The name is only for the failure message.
struct Setting {
    const char* name;
    std::function<double(const ParticleSystem&)> get;
    double expected;
};

// A value in the file is compared only if it has a row here, so a new key needs both. Enum rows
// expect the named enumerator rather than the file's number: emitterType 0 must come out as
// GRAVITY and positionType 2 as GROUPED. The blend factors are passed through and compared as the
// raw numbers 770 and 1.
const std::vector<Setting> kGravitySettings = {
    {"total", [](const ParticleSystem& p) { return p.getTotalParticles(); }, 40},
    {"duration", [](const ParticleSystem& p) { return p.getDuration(); }, 1.5},
    {"mode", [](const ParticleSystem& p) { return static_cast<int>(p.getEmitterMode()); },
     static_cast<int>(ParticleSystem::EmitterMode::GRAVITY)},
    {"gravity x", [](const ParticleSystem& p) { return p.getGravity().x; }, 3},
    {"gravity y", [](const ParticleSystem& p) { return p.getGravity().y; }, -90},
    {"speed", [](const ParticleSystem& p) { return p.getSpeed(); }, 120},
    {"speed var", [](const ParticleSystem& p) { return p.getSpeedVar(); }, 20},
    {"radial", [](const ParticleSystem& p) { return p.getRadialAccel(); }, 5},
    {"radial var", [](const ParticleSystem& p) { return p.getRadialAccelVar(); }, 1},
    {"tangential", [](const ParticleSystem& p) { return p.getTangentialAccel(); }, -7},
    {"tangential var", [](const ParticleSystem& p) { return p.getTangentialAccelVar(); }, 2},
    {"rotation is dir", [](const ParticleSystem& p) { return p.getRotationIsDir() ? 1 : 0; }, 1},
    {"life", [](const ParticleSystem& p) { return p.getLife(); }, 0.8},
    {"life var", [](const ParticleSystem& p) { return p.getLifeVar(); }, 0.25},
    {"angle", [](const ParticleSystem& p) { return p.getAngle(); }, 90},
    {"angle var", [](const ParticleSystem& p) { return p.getAngleVar(); }, 30},
    {"start size", [](const ParticleSystem& p) { return p.getStartSize(); }, 24},
    {"start size var", [](const ParticleSystem& p) { return p.getStartSizeVar(); }, 4},
    {"end size", [](const ParticleSystem& p) { return p.getEndSize(); }, 6},
    {"end size var", [](const ParticleSystem& p) { return p.getEndSizeVar(); }, 2},
    {"start spin", [](const ParticleSystem& p) { return p.getStartSpin(); }, 10},
    {"start spin var", [](const ParticleSystem& p) { return p.getStartSpinVar(); }, 11},
    {"end spin", [](const ParticleSystem& p) { return p.getEndSpin(); }, 180},
    {"end spin var", [](const ParticleSystem& p) { return p.getEndSpinVar(); }, 12},
    {"start green", [](const ParticleSystem& p) { return p.getStartColor().g; }, 0.5},
    {"start blue", [](const ParticleSystem& p) { return p.getStartColor().b; }, 0.25},
    {"start red var", [](const ParticleSystem& p) { return p.getStartColorVar().r; }, 0.125},
    {"end blue", [](const ParticleSystem& p) { return p.getEndColor().b; }, 1},
    {"end alpha", [](const ParticleSystem& p) { return p.getEndColor().a; }, 0},
    {"end blue var", [](const ParticleSystem& p) { return p.getEndColorVar().b; }, 0.0625},
    {"rate", [](const ParticleSystem& p) { return p.getEmissionRate(); }, 50},
    {"position type", [](const ParticleSystem& p) { return static_cast<int>(p.getPositionType()); },
     static_cast<int>(ParticleSystem::PositionType::GROUPED)},
    {"pos var x", [](const ParticleSystem& p) { return p.getPosVar().x; }, 15},
    {"pos var y", [](const ParticleSystem& p) { return p.getPosVar().y; }, 5},
    {"blend src", [](const ParticleSystem& p) { return p.getBlendFunc().src; }, 770},
    {"blend dst", [](const ParticleSystem& p) { return p.getBlendFunc().dst; }, 1},
};

// Rows only for what kRadiusFile writes; the duration, for example, is not in that file and so is
// not compared. emitterType 1 must come out as RADIUS and positionType 1 as RELATIVE.
const std::vector<Setting> kRadiusSettings = {
    {"total", [](const ParticleSystem& p) { return p.getTotalParticles(); }, 12},
    {"mode", [](const ParticleSystem& p) { return static_cast<int>(p.getEmitterMode()); },
     static_cast<int>(ParticleSystem::EmitterMode::RADIUS)},
    {"start radius", [](const ParticleSystem& p) { return p.getStartRadius(); }, 100},
    {"start radius var", [](const ParticleSystem& p) { return p.getStartRadiusVar(); }, 10},
    {"end radius", [](const ParticleSystem& p) { return p.getEndRadius(); }, 20},
    {"end radius var", [](const ParticleSystem& p) { return p.getEndRadiusVar(); }, 3},
    {"rotate per second", [](const ParticleSystem& p) { return p.getRotatePerSecond(); }, 45},
    {"rotate var", [](const ParticleSystem& p) { return p.getRotatePerSecondVar(); }, 9},
    {"life", [](const ParticleSystem& p) { return p.getLife(); }, 2},
    {"rate", [](const ParticleSystem& p) { return p.getEmissionRate(); }, 6},
    {"position type", [](const ParticleSystem& p) { return static_cast<int>(p.getPositionType()); },
     static_cast<int>(ParticleSystem::PositionType::RELATIVE)},
};

// Gives each test an empty cache and three fresh files. harness_ is declared first, so it exists
// before the folder and is destroyed after it.
class QvParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates left by anything that ran earlier in the same process would make create() skip
        // the files written below and upset the template counts.
        QvParticle::purgeTemplates();
        folder_.write("particle/fire.plist", kGravityFile);
        folder_.write("particle/ring.plist", kRadiusFile);
        folder_.writePng("particle/spark.png", 4, 4);
    }
    // Purges while harness_ is still alive, since gtest destroys the fixture's members only after
    // TearDown().
    void TearDown() override { QvParticle::purgeTemplates(); }

    engine::testing::EngineHarness harness_;
    ui_test::ScratchFolder folder_;
};

// Takes a plain pointer and dereferences it for each row, so callers have to assert that it is not
// null first. A failed row does not end the loop, so one run lists each setting that differs.
void expectSettings(const QvParticle* effect, const std::vector<Setting>& settings,
                    const std::string& which) {
    for (const Setting& s : settings) {
        // The margin is for values a float cannot hold exactly: 0.8 becomes about 0.800000012, off
        // by 1.2e-8 and well within 1e-6.
        EXPECT_NEAR(s.get(*effect), s.expected, 1e-6) << which << ": " << s.name;
    }
}

TEST_F(QvParticleTest, EveryCreateIsAFreshCloneWithTheFileSettings) {
    struct FileCase {
        const char* file;
        const std::vector<Setting>* settings;
    };
    for (const FileCase& c : {FileCase{"particle/fire.plist", &kGravitySettings},
                              FileCase{"particle/ring.plist", &kRadiusSettings}}) {
        // The first call reads the file and the second finds the template, so comparing both with
        // the same table shows that a clone made from the cache loses nothing.
        QvParticle* first = QvParticle::create(c.file);
        QvParticle* second = QvParticle::create(c.file);
        ASSERT_NE(first, nullptr) << c.file;
        ASSERT_NE(second, nullptr) << c.file;
        EXPECT_NE(first, second) << c.file;
        expectSettings(first, *c.settings, std::string(c.file) + " first");
        expectSettings(second, *c.settings, std::string(c.file) + " second");
        // The effect keeps the path exactly as it was passed to create().
        EXPECT_EQ(first->getPlistFile(), c.file);
        // Both clones must point at the same texture object, not at equal copies.
        EXPECT_EQ(second->getTexture(), first->getTexture()) << c.file;
        // Neither file gives a source position, only a variance in the first, so the effect is
        // expected at the middle of a 1280 x 720 area.
        EXPECT_EQ(first->getPosition(), (engine::Vec2{640.f, 360.f})) << c.file;
    }
    // Four effects were created from two files, so there is one template per file and not one per
    // call.
    EXPECT_EQ(QvParticle::getTemplateCount(), 2u);
}

TEST_F(QvParticleTest, TheClonesShareTheFileTexture) {
    QvParticle* effect = QvParticle::create("particle/fire.plist");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->getTexture(), nullptr);
    // 4 x 4 is the size of the image written in SetUp(), so the effect uses the whole of that
    // picture.
    EXPECT_EQ(effect->getTextureRect().size, (engine::Size{4.f, 4.f}));
}

TEST_F(QvParticleTest, TheFileIsReadOnlyOnce) {
    ASSERT_NE(QvParticle::create("particle/fire.plist"), nullptr);
    // Gone from the disk, and still every create succeeds with the same settings.
    folder_.remove("particle/fire.plist");
    // The file no longer exists, so these calls can succeed only from the cache. Repeating them
    // shows that cloning does not use the template up.
    for (int i = 0; i < 3; ++i) {
        QvParticle* again = QvParticle::create("particle/fire.plist");
        ASSERT_NE(again, nullptr) << "create " << i;
        expectSettings(again, kGravitySettings, "after removal");
    }
    // Still one template: a create() served from the cache adds none.
    EXPECT_EQ(QvParticle::getTemplateCount(), 1u);
    // The key is the exact text.
    EXPECT_EQ(QvParticle::create("particle//fire.plist"), nullptr);
}

TEST_F(QvParticleTest, AFileThatCannotBeReadCachesNothing) {
    // The path does not exist yet. The same path is asked for again below, so this failure must
    // leave no trace.
    EXPECT_EQ(QvParticle::create("particle/later.plist"), nullptr);
    // Here the file is present but cannot be parsed, the second way in which a read can fail. The
    // count of 0 below covers both failures.
    folder_.write("particle/broken.plist", "not a property list");
    EXPECT_EQ(QvParticle::create("particle/broken.plist"), nullptr);
    EXPECT_EQ(QvParticle::getTemplateCount(), 0u);

    // Once the file is there, it is read.
    folder_.write("particle/later.plist", kRadiusFile);
    // A failed path is tried again on the next call. Had the earlier null been remembered for this
    // path, the file written just now would never be seen.
    QvParticle* effect = QvParticle::create("particle/later.plist");
    ASSERT_NE(effect, nullptr);
    expectSettings(effect, kRadiusSettings, "later");
    EXPECT_EQ(QvParticle::getTemplateCount(), 1u);
}

// Clones emit on their own: one in the scene runs, one outside it (like the template) does not.
TEST_F(QvParticleTest, ClonesRunIndependently) {
    engine::Scene* scene = engine::Scene::create();
    QvParticle* running = QvParticle::create("particle/ring.plist");
    QvParticle* idle = QvParticle::create("particle/ring.plist");
    // The scene does not hold this clone, so the test takes its own reference to keep it alive
    // through the steps, and gives it back at the end.
    idle->retain();
    scene->addChild(running);
    harness_.runScene(scene);
    harness_.step(30);
    // Asks only for some particles, since the exact number depends on the step length and the
    // emission rate of 6. Both effects come from one template, so the 0 for the idle one also
    // shows that they share no particle state.
    EXPECT_GT(running->getParticleCount(), 0);
    EXPECT_EQ(idle->getParticleCount(), 0);
    idle->release();
}

}  // namespace
