#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

// Draws a particle system as one textured, coloured, turned square per live particle, all in
// a single batch (one draw call) with the system's texture and blend function. The quads are
// computed into a buffer allocated with the particle storage, never per frame.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null (with a log line) when the file cannot be read.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // The world-space quads of the last draw; the pointer stays the same from frame to frame
    // unless totalParticles grows.
    const Quad* getQuadData() const { return quads_.data(); }
    size_t getQuadCapacity() const { return quads_.size(); }

protected:
    ParticleSystemQuad() = default;

    void allocateStorage(int capacity) override;

private:
    std::vector<Quad> quads_;
};

}  // namespace engine
