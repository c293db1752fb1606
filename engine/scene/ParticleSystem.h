#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// An emitter of short-lived particles: holds every emitter setting (readable and writable, so
// a template can be cloned by copying them), emits at its rate for its duration, and moves,
// colours, sizes and turns each particle over its life in gravity or radius mode. It draws
// nothing itself; ParticleSystemQuad turns the particles into quads.
//
// Storage for totalParticles particles is allocated once and reused every frame; it grows
// only when totalParticles is raised above what was allocated.
class ParticleSystem : public Node {
public:
    enum class EmitterMode { GRAVITY, RADIUS };
    // Where live particles stay when the emitter (or its parent) moves after emitting them.
    enum class PositionType {
        FREE,      // in the world, where they were emitted
        RELATIVE,  // in the parent's space: they follow the parent, not the emitter
        GROUPED,   // in the emitter's space: they follow the emitter
    };

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;
    // Files asking for more particles are cut down to this, so a corrupt or hostile count
    // cannot make the loader allocate gigabytes.
    static constexpr int kMaxTotalParticles = 65536;

    // One particle's state. startPos is its origin: the emitter's world origin (FREE), the
    // emitter's origin in its parent (RELATIVE), unused (GROUPED); pos is its offset from there
    // in the emitter's own axes.
    struct Particle {
        Vec2 pos;
        Vec2 startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // Radius mode (angle in radians).
        float angle = 0.f;
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    // [SECTION] Initialisation
    // The settings of a property-list particle file; false (with a log line) when the file
    // cannot be read or holds no dictionary. Keys missing or of the wrong kind keep the
    // defaults of initWithTotalParticles.
    virtual bool initWithFile(const std::string& plistFile);
    // `dirname` is the folder (ending in '/', or empty) that a relative textureFileName is
    // resolved against.
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);
    // Defaults: infinite duration, gravity mode, FREE, white opaque colours, life 1 s, size 0
    // staying the same, every motion setting 0, emission rate 0, premultiplied alpha blending.
    virtual bool initWithTotalParticles(int numberOfParticles);

    // Copies every emitter setting of `other` (file name, duration, both modes' parameters,
    // life, angle, sizes, spins, colours, rate, total, position type, variances, source
    // position, texture and its rectangle, blend function, auto-remove) into this system. Live
    // particles, elapsed time and the random generator are not copied.
    virtual void copySettingsFrom(const ParticleSystem& other);

    // [SECTION] Running
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Emits one particle now; false when the system is full.
    bool addParticle();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every live particle and starts emitting again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ >= totalParticles_; }
    int getParticleCount() const { return particleCount_; }
    // The live particles, getParticleCount() of them. The pointer stays the same from frame to
    // frame unless totalParticles grows.
    const Particle* getParticleData() const { return particles_.data(); }
    size_t getParticleCapacity() const { return particles_.size(); }

    // The spread of every variance comes from this system's own generator; systems seeded
    // alike with equal settings emit identical particles.
    void setRandomSeed(uint64_t seed);

    // When set, the system removes itself from its parent (with cleanup) once it has stopped
    // emitting and its last particle has died. The removal happens inside the system's update;
    // the node stays alive until the end of the frame.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // [SECTION] Emitter settings
    // The file the settings came from (empty for systems made in code).
    const std::string& getPlistFile() const { return plistFile_; }
    void setPlistFile(const std::string& file) { plistFile_ = file; }

    // Seconds of emission; DURATION_INFINITY emits until stopped.
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    EmitterMode getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(EmitterMode mode) { emitterMode_ = mode; }

    // Gravity mode parameters (kept in radius mode too, so clones carry both).
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float var) { speedVar_ = var; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float var) { tangentialAccelVar_ = var; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float var) { radialAccelVar_ = var; }
    // Each particle turns to face the way it moves (its spin settings are then ignored).
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool rotationIsDir) { rotationIsDir_ = rotationIsDir; }

    // Radius mode parameters; an end radius of START_RADIUS_EQUAL_TO_END_RADIUS keeps the
    // start radius.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float radius) { startRadius_ = radius; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float var) { startRadiusVar_ = var; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float radius) { endRadius_ = radius; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float var) { endRadiusVar_ = var; }
    // Degrees per second.
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float var) { rotatePerSecondVar_ = var; }

    // Direction of emission in degrees, counter-clockwise from +x.
    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float var) { angleVar_ = var; }
    // Seconds.
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float var) { lifeVar_ = var; }
    // Points; an end size of START_SIZE_EQUAL_TO_END_SIZE keeps the start size.
    float getStartSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float var) { startSizeVar_ = var; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float var) { endSizeVar_ = var; }
    // Colour components 0..1.
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& var) { startColorVar_ = var; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& var) { endColorVar_ = var; }
    // Degrees, clockwise.
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float spin) { startSpin_ = spin; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float var) { startSpinVar_ = var; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float spin) { endSpin_ = spin; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float var) { endSpinVar_ = var; }

    // Where particles appear, relative to the emitter's origin, and how far they may stray.
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& position) { sourcePosition_ = position; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& var) { posVar_ = var; }

    // Particles per second; negative and non-finite values read as 0.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate);
    int getTotalParticles() const { return totalParticles_; }
    // Clamped to 0..kMaxTotalParticles; storage grows when needed, live particles beyond the
    // new total are dropped.
    void setTotalParticles(int total);

    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }

    // Retained. Resets the texture rectangle to the whole texture.
    virtual void setTexture(Texture2D* texture);
    // `rect` in texture pixels, origin at the top-left texel (as sprite sheets measure).
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return textureRect_; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }

protected:
    ParticleSystem();
    ~ParticleSystem() override;

    // Makes room for `capacity` particles; drawing subclasses grow their own buffers too.
    virtual void allocateStorage(int capacity);

    std::vector<Particle> particles_;
    int particleCount_ = 0;
    int totalParticles_ = 0;

private:
    // A small deterministic generator (xorshift64*), so emission does not depend on rand()
    // or on other systems drawing numbers.
    struct Random {
        uint64_t state = 0x9E3779B97F4A7C15ull;
        void seed(uint64_t value);
        // Uniform in [-1, 1).
        float minusOneToOne();
    };

    void initParticle(Particle& particle, const Vec2& freeOrigin, const Vec2& relativeOrigin);
    void stepParticle(Particle& particle, float dt) const;
    bool loadTexture(const ValueMap& dictionary, const std::string& dirname);

    std::string plistFile_;
    float duration_ = DURATION_INFINITY;
    EmitterMode emitterMode_ = EmitterMode::GRAVITY;
    Vec2 gravity_;
    float speed_ = 0.f;
    float speedVar_ = 0.f;
    float tangentialAccel_ = 0.f;
    float tangentialAccelVar_ = 0.f;
    float radialAccel_ = 0.f;
    float radialAccelVar_ = 0.f;
    bool rotationIsDir_ = false;
    float startRadius_ = 0.f;
    float startRadiusVar_ = 0.f;
    float endRadius_ = START_RADIUS_EQUAL_TO_END_RADIUS;
    float endRadiusVar_ = 0.f;
    float rotatePerSecond_ = 0.f;
    float rotatePerSecondVar_ = 0.f;
    float angle_ = 0.f;
    float angleVar_ = 0.f;
    float life_ = 1.f;
    float lifeVar_ = 0.f;
    float startSize_ = 0.f;
    float startSizeVar_ = 0.f;
    float endSize_ = START_SIZE_EQUAL_TO_END_SIZE;
    float endSizeVar_ = 0.f;
    Color4F startColor_{1.f, 1.f, 1.f, 1.f};
    Color4F startColorVar_{0.f, 0.f, 0.f, 0.f};
    Color4F endColor_{1.f, 1.f, 1.f, 1.f};
    Color4F endColorVar_{0.f, 0.f, 0.f, 0.f};
    float startSpin_ = 0.f;
    float startSpinVar_ = 0.f;
    float endSpin_ = 0.f;
    float endSpinVar_ = 0.f;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float emissionRate_ = 0.f;
    PositionType positionType_ = PositionType::FREE;
    Texture2D* texture_ = nullptr;  // retained
    Rect textureRect_;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool autoRemoveOnFinish_ = false;

    bool active_ = true;
    double elapsed_ = 0.0;
    double emitOwed_ = 0.0;  // particles due but not yet emitted (fractional)
    Random random_;
};

}  // namespace engine
