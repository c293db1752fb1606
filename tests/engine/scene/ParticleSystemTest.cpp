// Index of this file:
//   Loading
//   Emission
//   Motion
//   Cloning
//   Storage and drawing

#include "engine/scene/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// Written by tests/engine/data/gen_particles.py with plistlib.
const std::string kDataDir = std::string(ZORBLIX_TEST_DATA_DIR) + "/particles/";

// Shared fixture. GoogleTest builds a fresh object for each test, so particles, timers and
// recorded draw calls held by one harness don't reach the next test through it.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The harness is a member, so it already exists when the scene is created here. Systems are
    // advanced by harness_.step() once they hang under this running scene, which is why the tests
    // call addChild before stepping.
    void SetUp() override {
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }

    // A system with no spread: particles appear at the emitter, still, white, size 4.
    ParticleSystemQuad* plainSystem(int total, float rate, float life) {
        // The system is returned unattached, and the caller adds it to a node. A rate of 0 emits
        // nothing by itself; tests that want an exact number of particles pass 0 and call
        // addParticle() instead.
        ParticleSystemQuad* ps = ParticleSystemQuad::createWithTotalParticles(total);
        ps->setEmissionRate(rate);
        ps->setLife(life);
        ps->setStartSize(4.f);
        return ps;
    }

    EngineHarness harness_;
    // Null until SetUp has run. The tests use it as the parent of their nodes and don't delete it.
    Scene* scene_ = nullptr;
};

// [SECTION] Loading

struct Setting {
    const char* name;
    // Selects the comparison in the loading test: as long for enums, counts, flags and blend
    // factors, as float for the rest.
    bool integer;
    std::function<double(const ParticleSystem&)> get;
};

using PS = ParticleSystem;

// Every emitter setting, by the names the generator writes.
const std::vector<Setting>& settings() {
    // Both the loading test and the cloning test walk this table, so a row added here is checked
    // in both. Its name must also appear in the block of each loaded file, or the loading test
    // stops at that row. Vectors and colours are split into one row per component, so a failure
    // names the component that is wrong.
    static const std::vector<Setting> table = {
        {"duration", false, [](const PS& p) { return p.getDuration(); }},
        {"emitterMode", true, [](const PS& p) { return static_cast<int>(p.getEmitterMode()); }},
        {"totalParticles", true, [](const PS& p) { return p.getTotalParticles(); }},
        {"gravity.x", false, [](const PS& p) { return p.getGravity().x; }},
        {"gravity.y", false, [](const PS& p) { return p.getGravity().y; }},
        {"speed", false, [](const PS& p) { return p.getSpeed(); }},
        {"speedVar", false, [](const PS& p) { return p.getSpeedVar(); }},
        {"radialAccel", false, [](const PS& p) { return p.getRadialAccel(); }},
        {"radialAccelVar", false, [](const PS& p) { return p.getRadialAccelVar(); }},
        {"tangentialAccel", false, [](const PS& p) { return p.getTangentialAccel(); }},
        {"tangentialAccelVar", false, [](const PS& p) { return p.getTangentialAccelVar(); }},
        {"rotationIsDir", true, [](const PS& p) { return p.getRotationIsDir() ? 1 : 0; }},
        {"startRadius", false, [](const PS& p) { return p.getStartRadius(); }},
        {"startRadiusVar", false, [](const PS& p) { return p.getStartRadiusVar(); }},
        {"endRadius", false, [](const PS& p) { return p.getEndRadius(); }},
        {"endRadiusVar", false, [](const PS& p) { return p.getEndRadiusVar(); }},
        {"rotatePerSecond", false, [](const PS& p) { return p.getRotatePerSecond(); }},
        {"rotatePerSecondVar", false, [](const PS& p) { return p.getRotatePerSecondVar(); }},
        {"angle", false, [](const PS& p) { return p.getAngle(); }},
        {"angleVar", false, [](const PS& p) { return p.getAngleVar(); }},
        {"life", false, [](const PS& p) { return p.getLife(); }},
        {"lifeVar", false, [](const PS& p) { return p.getLifeVar(); }},
        {"startSize", false, [](const PS& p) { return p.getStartSize(); }},
        {"startSizeVar", false, [](const PS& p) { return p.getStartSizeVar(); }},
        {"endSize", false, [](const PS& p) { return p.getEndSize(); }},
        {"endSizeVar", false, [](const PS& p) { return p.getEndSizeVar(); }},
        {"startSpin", false, [](const PS& p) { return p.getStartSpin(); }},
        {"startSpinVar", false, [](const PS& p) { return p.getStartSpinVar(); }},
        {"endSpin", false, [](const PS& p) { return p.getEndSpin(); }},
        {"endSpinVar", false, [](const PS& p) { return p.getEndSpinVar(); }},
        {"startColor.r", false, [](const PS& p) { return p.getStartColor().r; }},
        {"startColor.g", false, [](const PS& p) { return p.getStartColor().g; }},
        {"startColor.b", false, [](const PS& p) { return p.getStartColor().b; }},
        {"startColor.a", false, [](const PS& p) { return p.getStartColor().a; }},
        {"startColorVar.r", false, [](const PS& p) { return p.getStartColorVar().r; }},
        {"startColorVar.g", false, [](const PS& p) { return p.getStartColorVar().g; }},
        {"startColorVar.b", false, [](const PS& p) { return p.getStartColorVar().b; }},
        {"startColorVar.a", false, [](const PS& p) { return p.getStartColorVar().a; }},
        {"endColor.r", false, [](const PS& p) { return p.getEndColor().r; }},
        {"endColor.g", false, [](const PS& p) { return p.getEndColor().g; }},
        {"endColor.b", false, [](const PS& p) { return p.getEndColor().b; }},
        {"endColor.a", false, [](const PS& p) { return p.getEndColor().a; }},
        {"endColorVar.r", false, [](const PS& p) { return p.getEndColorVar().r; }},
        {"endColorVar.g", false, [](const PS& p) { return p.getEndColorVar().g; }},
        {"endColorVar.b", false, [](const PS& p) { return p.getEndColorVar().b; }},
        {"endColorVar.a", false, [](const PS& p) { return p.getEndColorVar().a; }},
        {"posVar.x", false, [](const PS& p) { return p.getPosVar().x; }},
        {"posVar.y", false, [](const PS& p) { return p.getPosVar().y; }},
        {"sourcePosition.x", false, [](const PS& p) { return p.getSourcePosition().x; }},
        {"sourcePosition.y", false, [](const PS& p) { return p.getSourcePosition().y; }},
        {"blend.src", true, [](const PS& p) { return p.getBlendFunc().src; }},
        {"blend.dst", true, [](const PS& p) { return p.getBlendFunc().dst; }},
        {"emissionRate", false, [](const PS& p) { return p.getEmissionRate(); }},
        {"positionType", true, [](const PS& p) { return static_cast<int>(p.getPositionType()); }},
    };
    return table;
}

// The generator's block for one file: setting name -> value text.
std::map<std::string, std::string> expectedFor(const std::string& file) {
    // If the file can't be opened, the loop body doesn't run and the map comes back empty. The
    // caller asserts on that, so missing data shows up as a failure rather than as a test that
    // checks nothing.
    std::ifstream in(kDataDir + "expected.txt");
    std::map<std::string, std::string> result;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        // getline leaves the separating space at the front: "file gravity.plist" gives the key
        // "file" and the rest " gravity.plist", trimmed here to "gravity.plist". Without the trim
        // the name comparison below would fail. For a key with no value, find_first_not_of returns
        // npos and erase simply leaves the string empty.
        rest.erase(0, rest.find_first_not_of(' '));
        if (key == "file") {
            // Each "file" line opens or closes the block: it turns reading on when the name
            // matches exactly and off at the next file's header. The header itself is not stored.
            inBlock = rest == file;
        } else if (inBlock) {
            // A key repeated within the block keeps its last value.
            result[key] = rest;
        }
    }
    return result;
}

// Joins the shared fixture with a file name parameter, so each file runs as a test of its own with
// its own harness and scene.
class ParticleFileTest : public ParticleSystemTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ParticleFileTest, LoadsEverySettingAsTheFileGivesIt) {
    std::map<std::string, std::string> expected = expectedFor(GetParam());
    ASSERT_FALSE(expected.empty()) << "no expected block for " << GetParam();
    ParticleSystemQuad* ps = ParticleSystemQuad::create(kDataDir + GetParam());
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getPlistFile(), kDataDir + GetParam());

    for (const Setting& s : settings()) {
        auto it = expected.find(s.name);
        // A missing key stops the test at once, because the iterator is dereferenced on the next
        // line.
        ASSERT_NE(it, expected.end()) << "the generator does not cover " << s.name;
        double want = std::strtod(it->second.c_str(), nullptr);
        if (s.integer) {
            EXPECT_EQ(static_cast<long>(want), static_cast<long>(s.get(*ps))) << s.name;
        } else {
            // The text is parsed as double, then narrowed to float to match what the system
            // stores. For 0.1 the double and the widened float differ, so comparing as double
            // would fail on a correctly loaded value. After narrowing, exact equality can be asked
            // for.
            EXPECT_EQ(static_cast<float>(want), static_cast<float>(s.get(*ps))) << s.name;
        }
    }

    // The texture line isn't in the settings table, as it holds either "none" or a width and a
    // height. "4 2" is read as width "4" and height 2. The width is read as text first so that
    // "none" can be told from a number.
    std::istringstream texture(expected.at("texture"));
    std::string width;
    texture >> width;
    if (width == "none") {
        EXPECT_EQ(ps->getTexture(), nullptr);
    } else {
        int height = 0;
        texture >> height;
        ASSERT_NE(ps->getTexture(), nullptr);
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), std::stoi(width));
        EXPECT_EQ(ps->getTexture()->getPixelsHigh(), height);
        // A texture that came from a file is used whole: the rect starts at the origin and spans
        // the full pixel size.
        EXPECT_EQ(ps->getTextureRect(),
                  Rect(0.f, 0.f, static_cast<float>(std::stoi(width)), static_cast<float>(height)));
    }
}

// Each file listed needs a block in expected.txt with every table setting plus a texture line.
// Each must also load to a non-null system, including broken_texture.plist, so its entry expresses
// the texture result through that line and not through a failed create().
INSTANTIATE_TEST_SUITE_P(Files, ParticleFileTest,
                         ::testing::Values("gravity.plist", "radius.plist", "minimal.plist",
                                           "broken_texture.plist", "bomb.plist"));

TEST_F(ParticleSystemTest, FileThatCannotBeReadGivesNull) {
    EXPECT_EQ(ParticleSystemQuad::create(kDataDir + "garbage.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(kDataDir + "no_such_file.plist"), nullptr);
}

// The first create() for a file puts the texture in the cache and the second must find it there,
// so the test compares pointers rather than contents. It also pins the cache key: data folder plus
// relative name, both for an image in a subfolder and for the name used with radius.plist.
TEST_F(ParticleSystemTest, SystemsFromOneFileShareOneCachedTexture) {
    TextureCache* cache = Director::getInstance().getTextureCache();
    struct Case {
        const char* file;
        const char* textureKey;  // relative to the data folder
    } cases[] = {{"gravity.plist", "images/spark.png"}, {"radius.plist", "embedded_star.png"}};
    for (const Case& c : cases) {
        ParticleSystemQuad* a = ParticleSystemQuad::create(kDataDir + c.file);
        ParticleSystemQuad* b = ParticleSystemQuad::create(kDataDir + c.file);
        ASSERT_NE(a, nullptr) << c.file;
        ASSERT_NE(b, nullptr) << c.file;
        // Needed before the comparisons below: two systems without a texture would both return
        // null and compare equal.
        ASSERT_NE(a->getTexture(), nullptr) << c.file;
        EXPECT_EQ(a->getTexture(), b->getTexture()) << c.file;
        EXPECT_EQ(cache->getTextureForKey(kDataDir + c.textureKey), a->getTexture()) << c.file;
    }
}

// [SECTION] Emission

TEST_F(ParticleSystemTest, EmitsAtItsRateWithFractionsCarriedOver) {
    struct Case {
        float rate;
        int total;
        int frames;
        int expected;  // floor(rate × frames / 60), at most total
    } cases[] = {
        {30.f, 100, 10, 5},                        // one every other frame
        {45.f, 100, 10, 7},                        // 7.5 due: the half waits for the next frame
        {45.f, 100, 12, 9},  {100.f, 100, 6, 10},  // several per frame
        {20.f, 100, 2, 0},                         // not yet a whole particle
        {600.f, 25, 10, 25},                       // capped by the total
        {0.f, 100, 30, 0},
    };
    for (const Case& c : cases) {
        // A life of 100 s outlasts the longest case, 30 frames or half a second, so no particle
        // dies and the living count equals the number emitted.
        ParticleSystemQuad* ps = plainSystem(c.total, c.rate, 100.f);
        scene_->addChild(ps);
        harness_.step(c.frames);
        EXPECT_EQ(ps->getParticleCount(), c.expected)
            << "rate " << c.rate << " total " << c.total << " frames " << c.frames;
        // Taken out of the scene so that later cases step just their own system.
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DurationEndsEmission) {
    // Rate 30 gives one particle every two frames, so 30 frames give 15. Frame 31 adds only half a
    // particle before the duration ends emission, which keeps the count at 15. The life of 100 s
    // rules out deaths as a reason for any count here.
    ParticleSystemQuad* ps = plainSystem(100, 30.f, 100.f);
    ps->setDuration(0.51f);  // elapsed passes it in frame 31
    scene_->addChild(ps);
    harness_.step(30);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 15);
    harness_.step(1);
    EXPECT_FALSE(ps->isActive());
    harness_.step(30);
    EXPECT_EQ(ps->getParticleCount(), 15);  // 30 without the duration

    // Reset must drop the living particles and also restart the elapsed time. If the time stayed
    // past 0.51 s, emission would end again at once and the four frames below could not bring two
    // new particles.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    harness_.step(4);
    EXPECT_EQ(ps->getParticleCount(), 2);
    // Stopping ends emission but leaves the living particles alone. Ten more frames at rate 30
    // would otherwise have added five.
    ps->stopSystem();
    harness_.step(10);
    EXPECT_EQ(ps->getParticleCount(), 2);
}

TEST_F(ParticleSystemTest, LivesStayWithinTheirVariance) {
    // 200 particles in the first frame, lives uniform in [0.5, 1.5) s.
    ParticleSystemQuad* ps = plainSystem(200, 12000.f, 1.f);
    ps->setLifeVar(0.5f);
    // Shorter than one frame, so emission ends within the first step. 12000 / 60 = 200 particles
    // are due in that step, which fills the total exactly, and later counts can only fall.
    ps->setDuration(0.001f);
    scene_->addChild(ps);
    harness_.step(1);
    ASSERT_EQ(ps->getParticleCount(), 200);
    float shortest = 10.f, longest = 0.f;
    for (int i = 0; i < 200; ++i) {
        // New particles are already stepped in the frame that emits them, so one frame time has
        // gone from timeToLive. Adding it back gives the life drawn at birth.
        float born = ps->getParticleData()[i].timeToLive + EngineHarness::kFrameDt;
        shortest = std::min(shortest, born);
        longest = std::max(longest, born);
    }
    EXPECT_GE(shortest, 0.5f - 1e-4f);
    EXPECT_LT(longest, 1.5f + 1e-4f);
    // With 200 uniform draws, the chance that none falls in the lowest tenth of the range is 0.9
    // to the power 200, under one in a billion. The same holds for the highest tenth, so these two
    // checks don't depend on a particular seed.
    EXPECT_LT(shortest, 0.6f);  // the spread is used, not just the mean
    EXPECT_GT(longest, 1.4f);

    harness_.step(28);  // 29 frames: 0.483 s, nobody is due yet
    EXPECT_EQ(ps->getParticleCount(), 200);
    harness_.step(31);  // 1 s: about half are gone
    // The expected number is 100 with a standard deviation of about 7, so the limits 60 and 140
    // lie more than five deviations away and leave room for any ordinary seed.
    EXPECT_GT(ps->getParticleCount(), 60);
    EXPECT_LT(ps->getParticleCount(), 140);
    harness_.step(31);  // 1.517 s: every life has ended
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AutoRemoveLeavesTheParentAfterDurationAndLastLife) {
    // Rate 20: emissions in frames 3, 6, ... 30; the duration ends in frame 31. The particle of
    // frame 30 lives 0.31 s: it is stepped in frames 30..47 and dies in frame 48.
    ParticleSystemQuad* kept = plainSystem(100, 20.f, 0.31f);
    // Set up the same as the system above except for the auto-remove flag set below, so a
    // difference in their parents at the end comes from that flag.
    ParticleSystemQuad* ps = plainSystem(100, 20.f, 0.31f);
    for (ParticleSystemQuad* system : {kept, ps}) {
        system->setDuration(0.51f);
        scene_->addChild(system);
    }
    ps->setAutoRemoveOnFinish(true);
    // The test's own reference keeps the object valid after the scene lets go of it, since it is
    // still queried after removal. The release at the end balances it.
    ps->retain();
    int timerRuns = 0;
    ps->schedule([&timerRuns](float) { ++timerRuns; }, "timer");

    // The particle emitted in frame 27 dies in frame 45, so in frame 47 just the one from frame 30
    // is left. Emission ended long before, in frame 31, so still having a parent here shows that
    // removal waits for the last particle too.
    harness_.step(47);
    EXPECT_EQ(ps->getParent(), scene_);
    EXPECT_EQ(ps->getParticleCount(), 1);
    harness_.step(1);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_FALSE(ps->isScheduled("timer"));  // removed with cleanup
    int runsAtRemoval = timerRuns;
    harness_.step(5);
    // Checks the effect as well as the flag above: five more frames must not run the callback
    // again.
    EXPECT_EQ(timerRuns, runsAtRemoval);
    EXPECT_EQ(kept->getParent(), scene_);  // without the flag it stays
    ps->release();
}

// [SECTION] Motion

TEST_F(ParticleSystemTest, GravityAndRadiusModesIntegrateAndInterpolate) {
    // Gravity: speed 60 along +x, gravity (0, -120); velocity is updated before position, so
    // after k steps x = 60·k·dt and y = -120·dt²·k(k+1)/2.
    ParticleSystemQuad* gravity = plainSystem(10, 0.f, 10.f);
    gravity->setSpeed(60.f);
    gravity->setGravity(Vec2{0.f, -120.f});
    // Radius: radius 50, a quarter turn per second from angle 0; pos = -(cos, sin) × radius.
    ParticleSystemQuad* radius = plainSystem(10, 0.f, 10.f);
    radius->setEmitterMode(ParticleSystem::EmitterMode::RADIUS);
    radius->setStartRadius(50.f);
    // This constant makes the end radius follow the start radius, so the particle stays on a
    // circle of 50 and only its angle changes.
    radius->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    radius->setRotatePerSecond(90.f);
    // Life 1 s: colour, size and spin go from start to end.
    ParticleSystemQuad* looks = plainSystem(10, 0.f, 1.f);
    looks->setStartColor(Color4F{1.f, 0.f, 0.f, 1.f});
    looks->setEndColor(Color4F{0.f, 0.f, 1.f, 0.f});
    looks->setStartSize(10.f);
    looks->setEndSize(30.f);
    looks->setStartSpin(0.f);
    looks->setEndSpin(90.f);
    for (ParticleSystemQuad* ps : {gravity, radius, looks}) {
        scene_->addChild(ps);
        // Added by hand before the first step with the rate at 0, so each system holds exactly one
        // particle, at index 0, that has lived through all k steps.
        ps->addParticle();
    }
    const int k = 30;
    harness_.step(k);
    const float dt = EngineHarness::kFrameDt;

    const ParticleSystem::Particle& g = gravity->getParticleData()[0];
    // With k = 30 the expected place is x = 60 × 0.5 = 30 and y = -120 / 3600 × 465 = -15.5.
    // Updating position before velocity would give -14.5 instead, so the tolerance is tight enough
    // to tell the two orders apart.
    EXPECT_NEAR(g.pos.x, 60.f * k * dt, 1e-3f);
    EXPECT_NEAR(g.pos.y, -120.f * dt * dt * k * (k + 1) / 2.f, 1e-3f);

    const ParticleSystem::Particle& r = radius->getParticleData()[0];
    float turned = 3.14159265f / 2.f * k * dt;  // 45°
    // At 45° both coordinates are about -35.36.
    EXPECT_NEAR(r.pos.x, -std::cos(turned) * 50.f, 1e-3f);
    EXPECT_NEAR(r.pos.y, -std::sin(turned) * 50.f, 1e-3f);

    const ParticleSystem::Particle& l = looks->getParticleData()[0];  // half its life
    EXPECT_NEAR(l.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(l.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(l.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(l.size, 20.f, 1e-3f);
    EXPECT_NEAR(l.rotation, 45.f, 1e-3f);
}

// The midpoint of a diagonal is the centre of the quad even when the quad is turned, so two
// opposite corners are enough.
Vec2 quadCentre(const Quad& q) {
    return Vec2{(q.bl.position.x + q.tr.position.x) / 2.f,
                (q.bl.position.y + q.tr.position.y) / 2.f};
}

// Particles are added with the emitter at local x 10 under a parent at x 100. Then the emitter
// moves to 50 and the parent to 200. FREE keeps 100 + 10 = 110, RELATIVE gives 200 + 10 = 210 and
// GROUPED gives 200 + 50 = 250. Three distinct results mean that no type can pass as another.
TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // world centre after emitter and parent moved
    } cases[] = {
        {ParticleSystem::PositionType::FREE, {110.f, 100.f}},      // where they were emitted
        {ParticleSystem::PositionType::RELATIVE, {210.f, 100.f}},  // moved with the parent
        {ParticleSystem::PositionType::GROUPED, {250.f, 100.f}},   // moved with the emitter
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(100.f, 100.f);
        scene_->addChild(parent);
        ParticleSystemQuad* ps = plainSystem(10, 0.f, 10.f);
        ps->setPositionType(c.type);
        ps->setPosition(10.f, 0.f);
        parent->addChild(ps);
        for (int i = 0; i < 3; ++i) {
            ps->addParticle();
        }
        // Both moves must come after addParticle(), which fixes the emission place, and before the
        // step, whose draw is then checked.
        ps->setPosition(50.f, 0.f);
        parent->setPosition(200.f, 100.f);
        harness_.step(1);
        ASSERT_EQ(harness_.drawCalls().size(), 1u);
        // Refers into the harness's record of the frame, so it is read before the next step.
        const std::vector<Quad>& quads = harness_.drawCalls()[0].quads;
        ASSERT_EQ(quads.size(), 3u);
        for (const Quad& q : quads) {
            EXPECT_TRUE(quadCentre(q).fuzzyEquals(c.expected, 1e-3f))
                << "type " << static_cast<int>(c.type) << " centre " << quadCentre(q).x << ","
                << quadCentre(q).y;
        }
        // Takes the system out along with its parent; left in the scene, it would break the next
        // case's check for a single draw call.
        parent->removeFromParent();
    }
}

// [SECTION] Cloning

TEST_F(ParticleSystemTest, CloneCarriesEverySettingAndEmitsTheSameParticles) {
    for (const char* file : {"gravity.plist", "radius.plist"}) {
        ParticleSystemQuad* original = ParticleSystemQuad::create(kDataDir + file);
        ASSERT_NE(original, nullptr) << file;
        // The flag and the source position are set by hand, on top of what the file gave, so the
        // copy must carry the system's current state and not just reload the file.
        original->setAutoRemoveOnFinish(true);
        original->setSourcePosition(Vec2{3.f, -4.f});
        ParticleSystemQuad* clone =
            ParticleSystemQuad::createWithTotalParticles(original->getTotalParticles());
        clone->copySettingsFrom(*original);
        ParticleSystemQuad* reseeded =
            ParticleSystemQuad::createWithTotalParticles(original->getTotalParticles());
        reseeded->copySettingsFrom(*original);

        for (const Setting& s : settings()) {
            // Copied values must match exactly, so no tolerance is used even for the float
            // settings.
            EXPECT_EQ(s.get(*clone), s.get(*original)) << file << " " << s.name;
        }
        EXPECT_EQ(clone->getPlistFile(), original->getPlistFile());
        EXPECT_EQ(clone->getTexture(), original->getTexture());
        EXPECT_EQ(clone->getTextureRect(), original->getTextureRect());
        EXPECT_TRUE(clone->isAutoRemoveOnFinish());

        // Seeding comes after the copy and before the first step, so original and clone draw the
        // same random sequence from the first particle on. The third system has the same settings
        // but another seed and serves as the control.
        original->setRandomSeed(7);
        clone->setRandomSeed(7);
        reseeded->setRandomSeed(8);
        for (ParticleSystemQuad* ps : {original, clone, reseeded}) {
            // One shared position for the three, so that a difference in particle positions can't
            // come from where the emitters stand.
            ps->setPosition(640.f, 360.f);
            scene_->addChild(ps);
        }
        harness_.step(20);
        ASSERT_GT(original->getParticleCount(), 10) << file;
        // Equal counts are asserted first, because the loop below indexes the clone's particles by
        // the original's count.
        ASSERT_EQ(clone->getParticleCount(), original->getParticleCount()) << file;
        bool reseededDiffers = false;
        for (int i = 0; i < original->getParticleCount(); ++i) {
            const ParticleSystem::Particle& a = original->getParticleData()[i];
            const ParticleSystem::Particle& b = clone->getParticleData()[i];
            const ParticleSystem::Particle& c = reseeded->getParticleData()[i];
            EXPECT_EQ(a.pos, b.pos) << file << " particle " << i;
            EXPECT_EQ(a.color, b.color) << file << " particle " << i;
            EXPECT_EQ(a.size, b.size) << file << " particle " << i;
            EXPECT_EQ(a.rotation, b.rotation) << file << " particle " << i;
            EXPECT_EQ(a.timeToLive, b.timeToLive) << file << " particle " << i;
            reseededDiffers = reseededDiffers || a.pos != c.pos;
        }
        EXPECT_TRUE(reseededDiffers) << file;  // the equality above comes from the seed
        for (ParticleSystemQuad* ps : {original, clone, reseeded}) {
            ps->removeFromParent();
        }
    }
}

// [SECTION] Storage and drawing

TEST_F(ParticleSystemTest, FramesReuseTheParticleAndQuadBuffers) {
    // About 120 × 0.2 = 24 particles live at once, well under the 50 slots. Over the whole run
    // roughly 240 are emitted, so slots have to be used again many times.
    ParticleSystemQuad* ps = plainSystem(50, 120.f, 0.2f);  // 24 alive, constant churn
    scene_->addChild(ps);
    // The buffer addresses are taken after one step, and any reallocation in the following 120
    // frames would change them or the capacities.
    harness_.step(1);
    const ParticleSystem::Particle* particles = ps->getParticleData();
    const Quad* quads = ps->getQuadData();
    for (int frame = 0; frame < 120; ++frame) {
        harness_.step(1);
        ASSERT_EQ(ps->getParticleData(), particles) << "frame " << frame;
        ASSERT_EQ(ps->getQuadData(), quads) << "frame " << frame;
        ASSERT_EQ(ps->getParticleCapacity(), 50u);
        ASSERT_EQ(ps->getQuadCapacity(), 50u);
    }
    EXPECT_GT(ps->getParticleCount(), 20);

    ps->setTotalParticles(30);  // shrinking keeps the storage
    EXPECT_EQ(ps->getParticleData(), particles);
    EXPECT_EQ(ps->getTotalParticles(), 30);
    ps->setTotalParticles(80);  // growing makes room for the new total
    EXPECT_EQ(ps->getParticleCapacity(), 80u);
    EXPECT_EQ(ps->getQuadCapacity(), 80u);
}

TEST_F(ParticleSystemTest, DrawsAllParticlesInOneCallWithTextureAndBlend) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create(kDataDir + "gravity.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    ASSERT_TRUE(ps->getTexture()->hasPremultipliedAlpha());
    ps->setPosition(640.f, 360.f);
    scene_->addChild(ps);
    harness_.step(20);
    ASSERT_GT(ps->getParticleCount(), 50);
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    // Also a reference into the last frame's record; it isn't used after the next step.
    const NullRenderBackend::DrawCall& call = harness_.drawCalls()[0];
    EXPECT_EQ(call.quads.size(), static_cast<size_t>(ps->getParticleCount()));
    EXPECT_EQ(call.state.texture, ps->getTexture()->getName());
    // The file asks for (SRC_ALPHA, ONE); the texels and colours already carry alpha.
    EXPECT_EQ(ps->getBlendFunc(), (BlendFunc{0x0302, 1}));
    // The source factor changes from source alpha to one, though the system still reports the
    // blend the file asked for. A red of 0.8 at alpha 0.5 is stored as 0.4; multiplying by alpha
    // once more would draw 0.2.
    EXPECT_EQ(call.state.blend, (BlendFunc{1, 1}));

    // A second system on another texture is a second call, not one per particle.
    ParticleSystemQuad* other = ParticleSystemQuad::create(kDataDir + "radius.plist");
    ASSERT_NE(other, nullptr);
    other->setPosition(300.f, 300.f);
    scene_->addChild(other);
    harness_.step(20);
    ASSERT_EQ(harness_.drawCalls().size(), 2u);
    // The system added later is drawn second, so its call is at index 1.
    EXPECT_EQ(harness_.drawCalls()[1].state.texture, other->getTexture()->getName());
    EXPECT_EQ(harness_.drawCalls()[1].state.blend, (BlendFunc{1, 0x0303}));
    EXPECT_EQ(harness_.drawCalls()[1].quads.size(), static_cast<size_t>(other->getParticleCount()));
}

TEST_F(ParticleSystemTest, QuadHasTurnedCornersTextureRectAndPremultipliedColour) {
    // This system just supplies a premultiplied texture and is not added to the scene, so the one
    // quad drawn belongs to the system built below.
    ParticleSystemQuad* loaded = ParticleSystemQuad::create(kDataDir + "gravity.plist");
    ASSERT_NE(loaded, nullptr);
    Texture2D* texture = loaded->getTexture();  // 4 × 2 pixels, premultiplied
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->hasPremultipliedAlpha());

    ParticleSystemQuad* ps = plainSystem(1, 0.f, 10.f);
    // The rect covers pixels 1 to 3 of 4 across and the full height of 2. That gives u from 1/4 to
    // 3/4 and v from 0 at the top to 1 at the bottom, as the corner table expects.
    ps->setTextureWithRect(texture, Rect{1.f, 0.f, 2.f, 2.f});
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    ps->setStartSize(10.f);
    ps->setStartSpin(90.f);
    // Start and end are equal for spin and colour, so the step taken before drawing doesn't shift
    // either value.
    ps->setEndSpin(90.f);
    ps->setStartColor(Color4F{1.f, 0.5f, 0.f, 0.5f});
    ps->setEndColor(Color4F{1.f, 0.5f, 0.f, 0.5f});
    ps->setPosition(100.f, 200.f);
    scene_->addChild(ps);
    ps->addParticle();
    harness_.step(1);
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    ASSERT_EQ(harness_.drawCalls()[0].quads.size(), 1u);
    const Quad& q = harness_.drawCalls()[0].quads[0];

    // A quarter turn clockwise takes the bottom-left corner (-5, -5) to (-5, +5).
    struct Corner {
        const char* name;
        const Vertex& vertex;
        Vec2 position;
        float u, v;
    } corners[] = {
        {"bl", q.bl, {95.f, 205.f}, 0.25f, 1.f},
        {"br", q.br, {95.f, 195.f}, 0.75f, 1.f},
        {"tl", q.tl, {105.f, 205.f}, 0.25f, 0.f},
        {"tr", q.tr, {105.f, 195.f}, 0.75f, 0.f},
    };
    for (const Corner& c : corners) {
        EXPECT_TRUE(c.vertex.position.fuzzyEquals(c.position, 1e-3f))
            << c.name << " at " << c.vertex.position.x << "," << c.vertex.position.y;
        EXPECT_FLOAT_EQ(c.vertex.u, c.u) << c.name;
        EXPECT_FLOAT_EQ(c.vertex.v, c.v) << c.name;
        // (1, 0.5, 0, 0.5) × alpha 0.5 = (0.5, 0.25, 0, 0.5) → bytes rounded.
        EXPECT_EQ(c.vertex.color, (Color4B{128, 64, 0, 128})) << c.name;
    }
}

}  // namespace
}  // namespace engine
