#include "engine/render/Renderer.h"

#include <algorithm>
#include <numeric>

#include "engine/render/NullRenderBackend.h"

namespace engine {

Renderer::Renderer() : backend_(std::make_unique<NullRenderBackend>()) {}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void Renderer::addQuads(float globalZOrder, const DrawState& state, const Quad* quads,
                        size_t count) {
    if (count == 0) {
        return;
    }
    commands_.push_back({globalZOrder, false, state, quads_.size(), count});
    quads_.insert(quads_.end(), quads, quads + count);
}

void Renderer::addQuad(float globalZOrder, const DrawState& state, const Quad& quad,
                       const AffineTransform& t) {
    commands_.push_back({globalZOrder, false, state, quads_.size(), 1});
    Quad world = quad;
    world.bl.position = t.apply(quad.bl.position);
    world.br.position = t.apply(quad.br.position);
    world.tl.position = t.apply(quad.tl.position);
    world.tr.position = t.apply(quad.tr.position);
    quads_.push_back(world);
}

void Renderer::addCustomCommand(float globalZOrder, std::function<void()> command) {
    commands_.push_back({globalZOrder, true, DrawState{}, customCommands_.size(), 0});
    customCommands_.push_back(std::move(command));
}

void Renderer::flush(const DrawState& state, const Quad* quads, size_t count) {
    if (count == 0) {
        return;
    }
    backend_->drawQuads(quads, count, state);
    ++drawCallsLastFrame_;
    quadsLastFrame_ += count;
}

void Renderer::render(const Size& framePixels, const AffineTransform& designToPixels,
                      const Color4F& clearColor) {
    drawCallsLastFrame_ = 0;
    quadsLastFrame_ = 0;
    backend_->beginFrame(framePixels, designToPixels, clearColor);

    order_.resize(commands_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        return commands_[a].globalZOrder < commands_[b].globalZOrder;
    });

    // A batch is either a contiguous run of quads_ (the common case, no copying) or, when
    // sorting brought separate runs together, a gathered copy.
    DrawState batchState;
    size_t batchFirst = 0;
    size_t batchCount = 0;
    bool batchGathered = false;
    auto flushBatch = [&] {
        if (batchCount == 0) {
            return;
        }
        flush(batchState, batchGathered ? gathered_.data() : quads_.data() + batchFirst,
              batchCount);
        batchCount = 0;
        batchGathered = false;
        gathered_.clear();
    };

    for (size_t index : order_) {
        const Command& command = commands_[index];
        if (command.custom) {
            flushBatch();
            customCommands_[command.first]();
            continue;
        }
        if (batchCount > 0 && command.state == batchState) {
            if (!batchGathered && command.first == batchFirst + batchCount) {
                batchCount += command.count;
                continue;
            }
            if (!batchGathered) {
                gathered_.assign(quads_.begin() + static_cast<std::ptrdiff_t>(batchFirst),
                                 quads_.begin() + static_cast<std::ptrdiff_t>(batchFirst + batchCount));
                batchGathered = true;
            }
            gathered_.insert(gathered_.end(),
                             quads_.begin() + static_cast<std::ptrdiff_t>(command.first),
                             quads_.begin() + static_cast<std::ptrdiff_t>(command.first + command.count));
            batchCount += command.count;
            continue;
        }
        flushBatch();
        batchState = command.state;
        batchFirst = command.first;
        batchCount = command.count;
    }
    flushBatch();
    backend_->endFrame();
    discardFrame();
}

void Renderer::setScissor(bool enabled, const Rect& pixels) { backend_->setScissor(enabled, pixels); }

void Renderer::discardFrame() {
    commands_.clear();
    quads_.clear();
    customCommands_.clear();
}

}  // namespace engine
