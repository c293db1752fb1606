/*
 * Runs a fixed-capacity pool of particles: settings say how particles are born, and update emits,
 * moves and retires them each frame. Live particles fill the first particleCount_ slots of
 * particles_, and both addParticle and update write a new one at that index before raising the
 * count. initParticle turns the settings and random spread into per-second deltas, which
 * stepParticle then only integrates. An init call must come before emission, because it sizes the
 * pool; entering the scene schedules update, and leaving it stops it. resetSystem restarts
 * emission after stopSystem.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesToRadians = kPi / 180.f;
constexpr float kRadiansToDegrees = 180.f / kPi;
// A frame's share of the rate that falls short of a whole particle only by rounding (for
// example 30 particles/s at dt = 1/60 adding up to 0.99999994 after two frames) still counts.
constexpr double kEmitEpsilon = 1e-6;

// Each system gets its own seed from this sequence, so two systems made one after the other
// do not emit the same pattern, while a run of the program is still reproducible.
uint64_t gNextSeed = 0x2545F4914F6CDD1Dull;

// The argument order matters for NaN: the comparison inside max fails, so NaN comes out as 0
// rather than passing through.
float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

}  // namespace

// [SECTION] Random spread

void ParticleSystem::Random::seed(uint64_t value) {
    // splitmix64 of the seed, so small neighbouring seeds give unrelated streams; xorshift
    // needs a state that is not zero.
    uint64_t z = value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state = z ? z : 0x9E3779B97F4A7C15ull;
}

float ParticleSystem::Random::minusOneToOne() {
    // Each shift-and-xor step is invertible, so a non-zero state can never become zero, where the
    // generator would stick. The multiplication only scrambles the output and is not fed back into
    // the state.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    uint64_t bits = state * 0x2545F4914F6CDD1Dull;
    // The top 24 bits give a float in [0, 1) without rounding up to 1.
    float unit = static_cast<float>(bits >> 40) * (1.f / 16777216.f);
    // Stretches [0, 1) to [-1, 1): a unit of 0.5 gives 0, and 0 gives -1.
    return unit * 2.f - 1.f;
}

// [SECTION] Construction and settings

ParticleSystem::ParticleSystem() {
    random_.seed(gNextSeed);
    gNextSeed += 0x9E3779B97F4A7C15ull;
}

ParticleSystem::~ParticleSystem() {
    releaseAndNull(texture_);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) {
        return false;
    }
    // A request for 100000 becomes 65536 and a negative one becomes 0, which makes isFull() true
    // from the start, so nothing is emitted.
    totalParticles_ = std::min(std::max(numberOfParticles, 0), kMaxTotalParticles);
    allocateStorage(totalParticles_);
    particleCount_ = 0;
    active_ = true;
    elapsed_ = 0.0;
    emitOwed_ = 0.0;
    return true;
}

void ParticleSystem::allocateStorage(int capacity) {
    if (static_cast<size_t>(capacity) > particles_.size()) {
        // Growing may move the array, so pointers from getParticleData() must be fetched again
        // afterwards. Storage never shrinks here.
        particles_.resize(static_cast<size_t>(capacity));
    }
}

void ParticleSystem::setTotalParticles(int total) {
    total = std::min(std::max(total, 0), kMaxTotalParticles);
    allocateStorage(total);
    totalParticles_ = total;
    // Drops by slot, not by age: with 70 live particles and a new total of 40, slots 0 to 39
    // survive.
    particleCount_ = std::min(particleCount_, total);
}

void ParticleSystem::setEmissionRate(float rate) {
    // An infinite rate would make emitOwed_ infinite, a debt that subtracting 1 per particle never
    // pays off; NaN would poison the sum for good.
    emissionRate_ = std::isfinite(rate) && rate > 0.f ? rate : 0.f;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    Rect whole;
    if (texture) {
        whole.size = texture->getContentSize();
    }
    // Goes through the virtual setter, so an override of setTextureWithRect sees both ways of
    // changing the texture.
    setTextureWithRect(texture, whole);
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    assignRetained(texture_, texture);
    textureRect_ = rect;
}

void ParticleSystem::setRandomSeed(uint64_t seed) {
    random_.seed(seed);
}

void ParticleSystem::copySettingsFrom(const ParticleSystem& other) {
    if (&other == this) {
        return;
    }
    // The total goes through its setter, not a plain assignment, so storage grows with it and
    // isFull() never admits a slot that does not exist.
    setTotalParticles(other.totalParticles_);
    plistFile_ = other.plistFile_;
    duration_ = other.duration_;
    emitterMode_ = other.emitterMode_;
    gravity_ = other.gravity_;
    speed_ = other.speed_;
    speedVar_ = other.speedVar_;
    tangentialAccel_ = other.tangentialAccel_;
    tangentialAccelVar_ = other.tangentialAccelVar_;
    radialAccel_ = other.radialAccel_;
    radialAccelVar_ = other.radialAccelVar_;
    rotationIsDir_ = other.rotationIsDir_;
    startRadius_ = other.startRadius_;
    startRadiusVar_ = other.startRadiusVar_;
    endRadius_ = other.endRadius_;
    endRadiusVar_ = other.endRadiusVar_;
    rotatePerSecond_ = other.rotatePerSecond_;
    rotatePerSecondVar_ = other.rotatePerSecondVar_;
    angle_ = other.angle_;
    angleVar_ = other.angleVar_;
    life_ = other.life_;
    lifeVar_ = other.lifeVar_;
    startSize_ = other.startSize_;
    startSizeVar_ = other.startSizeVar_;
    endSize_ = other.endSize_;
    endSizeVar_ = other.endSizeVar_;
    startColor_ = other.startColor_;
    startColorVar_ = other.startColorVar_;
    endColor_ = other.endColor_;
    endColorVar_ = other.endColorVar_;
    startSpin_ = other.startSpin_;
    startSpinVar_ = other.startSpinVar_;
    endSpin_ = other.endSpin_;
    endSpinVar_ = other.endSpinVar_;
    sourcePosition_ = other.sourcePosition_;
    posVar_ = other.posVar_;
    emissionRate_ = other.emissionRate_;
    positionType_ = other.positionType_;
    setTextureWithRect(other.texture_, other.textureRect_);
    blendFunc_ = other.blendFunc_;
    autoRemoveOnFinish_ = other.autoRemoveOnFinish_;
}

// [SECTION] Life cycle

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled here rather than at creation: a removal with cleanup drops the update, and a
    // system added again must move again.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // With an infinite duration this stores -1, which does no harm: update reads elapsed_ only
    // while active_ is set, and resetSystem zeroes it first.
    elapsed_ = duration_;
    emitOwed_ = 0.0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitOwed_ = 0.0;
    particleCount_ = 0;
}

// [SECTION] Emission and motion

bool ParticleSystem::addParticle() {
    // Capacity is the only condition: active_ and emitOwed_ are not consulted, so a stopped system
    // can still be given single particles.
    if (isFull()) {
        return false;
    }
    AffineTransform toWorld = getNodeToWorldTransform();
    initParticle(particles_[static_cast<size_t>(particleCount_)], toWorld.apply(Vec2::ZERO),
                 getNodeToParentTransform().apply(Vec2::ZERO));
    ++particleCount_;
    return true;
}

// The order and number of random draws are part of the behaviour: adding, removing or moving one
// changes every later value for a given seed. Only the fields of the current emitter mode are
// written, and stepParticle reads by that same mode, so choose the mode before emitting.
void ParticleSystem::initParticle(Particle& p, const Vec2& freeOrigin, const Vec2& relativeOrigin) {
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random_.minusOneToOne());

    p.pos.x = sourcePosition_.x + posVar_.x * random_.minusOneToOne();
    p.pos.y = sourcePosition_.y + posVar_.y * random_.minusOneToOne();
    switch (positionType_) {
        case PositionType::FREE:
            p.startPos = freeOrigin;
            break;
        case PositionType::RELATIVE:
            p.startPos = relativeOrigin;
            break;
        case PositionType::GROUPED:
            p.startPos = Vec2::ZERO;
            break;
    }

    // Interpolations are stored as per-second deltas; a particle born dead gets none.
    float invLife = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    auto spread = [this](const Color4F& base, const Color4F& var) {
        Color4F c;
        c.r = clamp01(base.r + var.r * random_.minusOneToOne());
        c.g = clamp01(base.g + var.g * random_.minusOneToOne());
        c.b = clamp01(base.b + var.b * random_.minusOneToOne());
        c.a = clamp01(base.a + var.a * random_.minusOneToOne());
        return c;
    };
    Color4F start = spread(startColor_, startColorVar_);
    Color4F end = spread(endColor_, endColorVar_);
    p.color = start;
    // Red going from 1 to 0 over 2 seconds gives -0.5 per second. Both ends are already clamped,
    // so the values between them stay in range apart from rounding.
    p.deltaColor = Color4F{(end.r - start.r) * invLife, (end.g - start.g) * invLife,
                           (end.b - start.b) * invLife, (end.a - start.a) * invLife};

    float startSize = std::max(0.f, startSize_ + startSizeVar_ * random_.minusOneToOne());
    p.size = startSize;
    // Only exactly -1 means "same as start". An end size of -2 without variance is clamped to 0,
    // so the particle shrinks away.
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, endSize_ + endSizeVar_ * random_.minusOneToOne());
        p.deltaSize = (endSize - startSize) * invLife;
    }

    float startSpin = startSpin_ + startSpinVar_ * random_.minusOneToOne();
    float endSpin = endSpin_ + endSpinVar_ * random_.minusOneToOne();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * invLife;

    float direction = (angle_ + angleVar_ * random_.minusOneToOne()) * kDegreesToRadians;
    if (emitterMode_ == EmitterMode::GRAVITY) {
        float speed = speed_ + speedVar_ * random_.minusOneToOne();
        p.dir = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random_.minusOneToOne();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random_.minusOneToOne();
        if (rotationIsDir_) {
            // atan2 measures counter-clockwise while rotation is clockwise, hence the minus: a
            // particle moving straight up gets -90.
            p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadiansToDegrees;
            p.deltaRotation = 0.f;
        }
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * random_.minusOneToOne();
        p.radius = startRadius;
        if (endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS) {
            p.deltaRadius = 0.f;
        } else {
            float endRadius = endRadius_ + endRadiusVar_ * random_.minusOneToOne();
            p.deltaRadius = (endRadius - startRadius) * invLife;
        }
        p.angle = direction;
        // Despite its name the field holds radians per second: a setting of 180 is stored as about
        // 3.14, matching the radians in angle.
        p.degreesPerSecond =
            (rotatePerSecond_ + rotatePerSecondVar_ * random_.minusOneToOne()) * kDegreesToRadians;
        // Replaces the position drawn above, so the source position and its variance have no
        // effect in radius mode. Angle 0 with radius 10 starts at (-10, 0).
        p.pos = Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (emitterMode_ == EmitterMode::GRAVITY) {
        // A particle exactly at its origin has no outward direction, so radial and tangential
        // acceleration are skipped and gravity alone acts.
        Vec2 radial = (p.pos.x != 0.f || p.pos.y != 0.f) ? p.pos.getNormalized() : Vec2::ZERO;
        // The radial direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity is updated before position, so acceleration already counts in this step: from
        // rest, -100 over 0.1 s gives a velocity of -10 and a move of -1.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        // At zero velocity the last rotation is kept; atan2(0, 0) would snap it to 0.
        if (rotationIsDir_ && (p.dir.x != 0.f || p.dir.y != 0.f)) {
            p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadiansToDegrees;
        }
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Recomputed from angle and radius instead of moved along, so errors in the position do
        // not build up.
        p.pos = Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    if (!(rotationIsDir_ && emitterMode_ == EmitterMode::GRAVITY)) {
        p.rotation += p.deltaRotation * dt;
    }
}

void ParticleSystem::update(float dt) {
    // With a rate of 0 elapsed_ stands still as well, so a finite duration does not run out.
    if (active_ && emissionRate_ > 0.f) {
        // No debt builds up while the system is full; otherwise the first freed slots would be
        // refilled in a burst.
        if (!isFull()) {
            emitOwed_ += static_cast<double>(dt) * emissionRate_;
        }
        if (emitOwed_ >= 1.0 - kEmitEpsilon && !isFull()) {
            // One pair of origins for the whole frame: the emitter does not move within it.
            Vec2 freeOrigin = getNodeToWorldTransform().apply(Vec2::ZERO);
            Vec2 relativeOrigin = getNodeToParentTransform().apply(Vec2::ZERO);
            // At 100 per second and dt 0.016 the debt is 1.6: one particle is emitted and 0.6
            // carries over, so the next frame reaches 2.2 and emits two.
            while (!isFull() && emitOwed_ >= 1.0 - kEmitEpsilon) {
                initParticle(particles_[static_cast<size_t>(particleCount_)], freeOrigin,
                             relativeOrigin);
                ++particleCount_;
                emitOwed_ -= 1.0;
            }
        }
        elapsed_ += dt;
        // Tested after emitting, so the frame that crosses the end still emits its full share.
        if (duration_ != DURATION_INFINITY && elapsed_ > duration_) {
            stopSystem();
        }
    }

    // Particles born in this call are aged by the full dt too. The index stays put after a death
    // because the particle moved into the slot has not been stepped: with three live and slot 0
    // dead, slot 2 moves to 0 and is handled next.
    for (int i = 0; i < particleCount_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            stepParticle(p, dt);
            ++i;
        } else {
            // Order among particles does not matter: the last one takes the dead one's slot.
            p = particles_[static_cast<size_t>(particleCount_ - 1)];
            --particleCount_;
        }
    }

    // Without a parent there is nothing to leave, so a finished detached system just stays idle.
    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_ && parent_) {
        unscheduleUpdate();
        // The parent may hold the only reference; keep this node alive until the frame's
        // pool drains, since the scheduler is still inside this call.
        retain();
        // Balances the retain above once the pool drains, leaving the reference count as it was.
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

}  // namespace engine
