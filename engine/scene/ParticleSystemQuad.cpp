/*
 * Builds world-space quads from the live particles on the CPU and hands them to the renderer as
 * one batch. The storage step keeps the quad buffer at least as long as the particle array, and
 * each draw overwrites the front of it, with quad i made from particle i. Corners are already
 * placed in the world, so no transform goes along with the batch.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr uint32_t kGlOne = 1;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

// Clamps before scaling, so a tinted or overshooting colour cannot wrap around: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
unsigned char toByte(float unit) {
    return static_cast<unsigned char>(std::lround(std::min(1.f, std::max(0.f, unit)) * 255.f));
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    ParticleSystemQuad* system = new ParticleSystemQuad();
    return autoreleaseIfInitialised(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    ParticleSystemQuad* system = new ParticleSystemQuad();
    return autoreleaseIfInitialised(system, system->initWithTotalParticles(numberOfParticles));
}

void ParticleSystemQuad::allocateStorage(int capacity) {
    ParticleSystem::allocateStorage(capacity);
    // The base call must come first, because the size is read from particles_. The buffer only
    // grows, and draw indexes it by particle number with no check of its own.
    if (quads_.size() < particles_.size()) {
        quads_.resize(particles_.size());
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particleCount_ == 0) {
        return;
    }
    Texture2D* texture = getTexture();
    bool premultiplied = texture && texture->hasPremultipliedAlpha();

    // Texture rectangle (pixels, from the top-left texel) to coordinates; v = 0 is the top row.
    float uLeft = 0.f, uRight = 1.f, vTop = 0.f, vBottom = 1.f;
    // A texture of zero size would divide by zero, so it keeps the full 0..1 range. A rectangle
    // spanning x 32 to 64 in a texture 128 wide gives u from 0.25 to 0.5.
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const Rect& r = getTextureRect();
        float w = static_cast<float>(texture->getPixelsWide());
        float h = static_cast<float>(texture->getPixelsHigh());
        uLeft = r.getMinX() / w;
        uRight = r.getMaxX() / w;
        vTop = r.getMinY() / h;
        vBottom = r.getMaxY() / h;
    }

    // Where each position type's origins are in the world, this frame.
    AffineTransform parentToWorld =
        parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    Vec2 groupedOrigin = transform.apply(Vec2::ZERO);
    PositionType type = getPositionType();

    float tint[3] = {displayedColor_.r / 255.f, displayedColor_.g / 255.f,
                     displayedColor_.b / 255.f};
    float opacity = displayedOpacity_ / 255.f;

    for (int i = 0; i < particleCount_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // FREE takes startPos as a world point, RELATIVE carries it through the parent's current
        // transform, and the remaining type uses the node's own origin, so its particles move with
        // the node.
        Vec2 origin = type == PositionType::FREE       ? p.startPos
                      : type == PositionType::RELATIVE ? parentToWorld.apply(p.startPos)
                                                       : groupedOrigin;
        float half = p.size * 0.5f;
        // Corners around the particle in the emitter's axes; rotation is clockwise.
        float rad = -p.rotation * kDegreesToRadians;
        // Negating the angle makes it clockwise: at rotation 90 with half 8, corner (8, 8) turns
        // to (8, -8).
        float cr = std::cos(rad);
        float sr = std::sin(rad);
        auto corner = [&](float x, float y) {
            Vec2 local{p.pos.x + x * cr - y * sr, p.pos.y + x * sr + y * cr};
            return origin + transform.applyToVector(local);
        };

        float a = p.color.a * opacity;
        // For red 1 and alpha 0.5, a premultiplied texture gets red byte 128 and any other gets
        // 255; the alpha byte is 128 in both cases.
        float k = premultiplied ? a : 1.f;
        Color4B color{toByte(p.color.r * tint[0] * k), toByte(p.color.g * tint[1] * k),
                      toByte(p.color.b * tint[2] * k), toByte(a)};

        Quad& q = quads_[static_cast<size_t>(i)];
        q.bl = {corner(-half, -half), color, uLeft, vBottom};
        q.br = {corner(half, -half), color, uRight, vBottom};
        q.tl = {corner(-half, half), color, uLeft, vTop};
        q.tr = {corner(half, half), color, uRight, vTop};
    }

    DrawState state;
    state.texture = texture ? texture->getName() : 0;
    state.blend = getBlendFunc();
    // With alpha already multiplied into texels and vertex colours, a source factor of
    // SRC_ALPHA would apply it a second time (dark fringes, faint additive glows).
    if (premultiplied && state.blend.src == kGlSrcAlpha) {
        state.blend.src = kGlOne;
    }
    // Only the first particleCount_ quads are current; later entries may be left over from earlier
    // frames.
    renderer.addQuads(globalZOrder_, state, quads_.data(), static_cast<size_t>(particleCount_));
}

}  // namespace engine
