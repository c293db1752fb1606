/*
 * Records what it is asked to draw instead of drawing it. beginFrame() empties the lists of draw
 * calls and scissor changes and endFrame() only counts, so a frame's records stay readable until
 * the next beginFrame(). Textures and programs live in separate maps that last across frames until
 * they are destroyed or the context is recreated.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullRenderBackend::beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                                   const Color4F& clearColor) {
    clearColor_ = clearColor;
    drawCalls_.clear();
    scissorChanges_.clear();
    drawCallCount_ = 0;
    framePixels_ = framePixels;
    designToPixels_ = designToPixels;
}

void NullRenderBackend::drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) {
    ++drawCallCount_;
    DrawCall call;
    call.state = state;
    // With recording off, the call is still listed with its state but has no quads. The copy keeps
    // the record independent of the caller's array.
    if (recordQuads_) {
        call.quads.assign(quads, quads + quadCount);
    }
    drawCalls_.push_back(std::move(call));
}

void NullRenderBackend::setScissor(bool enabled, const Rect& pixels) {
    // The count doubles as an index: a change made after two draws stores 2 and so takes effect
    // from drawCalls()[2].
    scissorChanges_.push_back({enabled, pixels, drawCallCount_});
}

void NullRenderBackend::endFrame() {
    ++frames_;
}

bool NullRenderBackend::createTexture(uint32_t id, const TextureDesc& desc, const void*) {
    if (id == 0 || desc.width <= 0 || desc.height <= 0) {
        return false;
    }
    textures_[id] = desc;
    return true;
}

void NullRenderBackend::updateTexture(uint32_t id, const TextureDesc& desc, const void*) {
    auto it = textures_.find(id);
    if (it != textures_.end()) {
        it->second = desc;
    }
}

bool NullRenderBackend::createProgram(uint32_t id, const std::string&, const std::string&,
                                      std::string*) {
    if (id == 0) {
        return false;
    }
    // Making a program again under the same id forgets its names, so locations start from 0 again.
    programs_[id].clear();
    return true;
}

int NullRenderBackend::getUniformLocation(uint32_t program, const std::string& name) {
    auto it = programs_.find(program);
    if (it == programs_.end()) {
        return -1;
    }
    std::vector<std::string>& names = it->second;
    // A location is the name's index in the list. Names are only appended, so the first name asked
    // for gets 0, the next new one 1, and asking for the first again still gives 0.
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        return static_cast<int>(found - names.begin());
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

void NullRenderBackend::onContextRecreated() {
    // Like a real context loss: nothing made before survives.
    textures_.clear();
    programs_.clear();
    currentProgram_ = 0;
    ++contextRecreations_;
}

bool NullRenderBackend::readPixels(int, int, int width, int height, unsigned char* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    auto toByte = [](float c) {
        // Clamping first keeps the result within a byte: 1.2 gives 255, and 0.5 gives 127.5, which
        // rounds to 128.
        return static_cast<unsigned char>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f));
    };
    const unsigned char pixel[4] = {toByte(clearColor_.r), toByte(clearColor_.g),
                                    toByte(clearColor_.b), toByte(clearColor_.a)};
    // The cast makes the product a size_t, so a large area does not overflow int. The buffer needs
    // width × height × 4 bytes, 24 for 2 × 3 pixels.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        std::copy(pixel, pixel + 4, rgba + i * 4);
    }
    return true;
}

}  // namespace engine
