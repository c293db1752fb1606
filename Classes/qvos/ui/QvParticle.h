#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/ParticleSystemQuad.h"

// The framework's particle effect: each particle file is parsed once per process into a
// template that stays cached, and every create() hands out a fresh clone of it with all the
// emitter settings and the texture of the template, so an effect can be started any number of
// times without reading its file again. Main thread only.
class QvParticle : public engine::ParticleSystemQuad {
public:
    // A new effect from the particle file (a GBK name; the cache key is the exact text), placed
    // at the centre of the visible area; null when the file cannot be read, and then nothing
    // is cached, so a later call tries the file again.
    static QvParticle* create(const std::string& file);

    // A new effect in the deferred-release pool with every emitter setting of this one and
    // the same texture, at the centre of the visible area. Live particles are not copied.
    QvParticle* cloneAndAutoRelease() const;

    // Number of cached templates.
    static size_t getTemplateCount();
    // Releases every template; the engine's teardown (Director::reset) does it, so the
    // templates never outlive the engine whose textures they hold.
    static void purgeTemplates();

protected:
    QvParticle() = default;
    ~QvParticle() override;
};
