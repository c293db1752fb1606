#include "engine/render/Renderer.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Renderer::Renderer() : backend_(std::make_unique<NullRenderBackend>()) {
    // Made now rather than on the first frame, so a frame never creates objects of its own.
    ensureStandardPrograms();
}

// The order matters: the renderer's own references go first, then the caches, then whatever is
// still registered. Objects destroyed by the cache resets can still unregister themselves, because
// the maps and backend_ are intact until the body ends.
Renderer::~Renderer() {
    appliedState_ = nullptr;
    releaseAndNull(standardTextured_);
    releaseAndNull(standardColor_);
    // The caches release their entries here, while the registry and back end still exist.
    programCache_.reset();
    textureCache_.reset();
    // What others still hold outlives the renderer without a handle.
    for (auto& entry : programStates_) {
        entry.second->detachFromRenderer();
    }
    for (auto& entry : programs_) {
        entry.second->detachFromRenderer();
    }
    // The registry holds no references, so survivors are told to forget the renderer instead of
    // being released. A texture detached here has a null renderer_, so its destructor later skips
    // the call into this object.
    for (auto& entry : textures_) {
        entry.second->detachFromRenderer();
    }
    programStates_.clear();
    programs_.clear();
    textures_.clear();
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    drawRequested_ = true;
    recreateResources();
    primeStandardPrograms();
}

// [SECTION] GPU resources

TextureCache& Renderer::getTextureCache() {
    if (!textureCache_) {
        textureCache_ = std::make_unique<TextureCache>(*this);
    }
    return *textureCache_;
}

// The dereference relies on ensureStandardPrograms: it returns early only when both standard
// states exist, and those can only have come from a programCache_ created earlier.
GLProgramCache& Renderer::getProgramCache() {
    ensureStandardPrograms();
    return *programCache_;
}

// Called from the constructor, from getProgramCache and at the start of every render(). Once both
// states exist it costs two pointer tests; if either is still null, the next call tries that one
// again.
void Renderer::ensureStandardPrograms() {
    if (standardTextured_ && standardColor_) {
        return;
    }
    if (!programCache_) {
        programCache_ = std::make_unique<GLProgramCache>(*this);
    }
    programCache_->loadDefaultGLPrograms();
    if (!standardTextured_) {
        standardTextured_ = programCache_->getSharedState(
            programCache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        if (standardTextured_) {
            // The renderer takes its own reference, so the fallback state stays alive even if the
            // cache lets go of it.
            standardTextured_->retain();
        }
    }
    if (!standardColor_) {
        standardColor_ = programCache_->getSharedState(
            programCache_->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
        if (standardColor_) {
            standardColor_->retain();
        }
    }
}

// The standard programs draw nearly everything; their variants for the texture formats
// pictures load in and the blend functions nodes use are built before the first frame.
void Renderer::primeStandardPrograms() {
    ensureStandardPrograms();
    static const std::vector<BlendFunc> kBlends = {
        BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE,
        BlendFunc{1, 1} /* ONE, ONE: particles */, BlendFunc::DISABLE};
    if (standardTextured_ && standardTextured_->getGLProgram()) {
        backend_->primeProgram(standardTextured_->getGLProgram()->getHandle(),
                               {PixelFormat::RGBA4444, PixelFormat::RGB565, PixelFormat::RGBA8888},
                               kBlends);
    }
    if (standardColor_ && standardColor_->getGLProgram()) {
        backend_->primeProgram(standardColor_->getGLProgram()->getHandle(), {}, kBlends);
    }
}

void Renderer::onContextRecreated() {
    // The new context's surface holds nothing of the frames before.
    drawRequested_ = true;
    backend_->onContextRecreated();
    recreateResources();
    primeStandardPrograms();
}

void Renderer::recreateResources() {
    // Nothing has been applied on the new back end or context yet, so the next draw must apply its
    // state even if it is the same object as before.
    appliedState_ = nullptr;
    // Programs first, then textures, each in handle order so a rebuild is reproducible.
    for (auto& entry : programs_) {
        entry.second->recreate();
    }
    for (auto& entry : textures_) {
        entry.second->recreate();
    }
}

// Handles count up from 1, which leaves 0 free to mean "no texture" here and "standard program" in
// a DrawState.
uint32_t Renderer::addTextureResource(Texture2D* texture) {
    uint32_t handle = nextTextureHandle_++;
    textures_.emplace(handle, texture);
    return handle;
}

void Renderer::removeTextureResource(uint32_t handle) {
    // erase returns the number of entries removed, so an unknown or already removed handle never
    // reaches the back end.
    if (textures_.erase(handle)) {
        backend_->destroyTexture(handle);
    }
}

uint32_t Renderer::addProgramResource(GLProgram* program) {
    uint32_t handle = nextProgramHandle_++;
    programs_.emplace(handle, program);
    return handle;
}

void Renderer::removeProgramResource(uint32_t handle) {
    if (programs_.erase(handle)) {
        backend_->destroyProgram(handle);
    }
}

uint32_t Renderer::addProgramStateResource(GLProgramState* state) {
    uint32_t handle = nextProgramStateHandle_++;
    programStates_.emplace(handle, state);
    return handle;
}

void Renderer::removeProgramStateResource(uint32_t handle) {
    auto it = programStates_.find(handle);
    if (it != programStates_.end()) {
        // Without this, a later state allocated at the same address would compare equal to
        // appliedState_ and applyProgram would skip applying it.
        if (appliedState_ == it->second) {
            appliedState_ = nullptr;
        }
        programStates_.erase(it);
    }
}

GLProgramState* Renderer::findProgramState(uint32_t handle) const {
    auto it = programStates_.find(handle);
    return it == programStates_.end() ? nullptr : it->second;
}

// [SECTION] Read-back

bool Renderer::readPixels(Image& image, bool half) {
    const int width = static_cast<int>(lastFramePixels_.width);
    const int height = static_cast<int>(lastFramePixels_.height);
    if (width <= 0 || height <= 0 || (half && (width < 2 || height < 2))) {
        return false;
    }
    if (half) {
        return readHalved(image, width, height);
    }
    PixelBytes pixels = PixelBytes::uninitialized(static_cast<size_t>(width) * height * 4);
    FrameRowsLayout layout;
    if (!backend_->readFrameRows(0, 0, width, height, pixels.data(), &layout)) {
        return false;
    }
    normalizeFrameRows(pixels.data(), width, height, layout);
    // The frame holds premultiplied colours, as every batch is blended: a texture made from it
    // must not multiply them again.
    return image.initWithPixels(std::move(pixels), width, height, true);
}

// A band of rows at a time, each halved as soon as it is read: a band of a 2340-pixel frame is
// 600 KB, where the whole frame would be 10 MB to page in for a read that is over at once.
bool Renderer::readHalved(Image& image, int width, int height) {
    constexpr int kBandRows = 64;  // even, so that a band halves into whole rows
    const int w = width / 2;
    const int h = height / 2;
    const size_t bandBytes = static_cast<size_t>(width) * kBandRows * 4;
    if (readBand_.size() != bandBytes) {
        readBand_ = PixelBytes::uninitialized(bandBytes);
    }
    PixelBytes half = PixelBytes::uninitialized(static_cast<size_t>(w) * h * 4);
    for (int top = 0; top < h; top += kBandRows / 2) {
        const int rows = std::min(kBandRows / 2, h - top);
        // Output rows top.. come from frame rows 2 * top.. from the top, which start at
        // height - 2 * (top + rows) counted from the bottom; an odd last row is left out.
        FrameRowsLayout layout;
        if (!backend_->readFrameRows(0, height - 2 * (top + rows), width, 2 * rows,
                                     readBand_.data(), &layout)) {
            return false;
        }
        halveFrameRows(readBand_.data(), width, 2 * rows, layout,
                       half.data() + static_cast<size_t>(top) * w * 4);
    }
    return image.initWithPixels(std::move(half), w, h, true);
}

// [SECTION] Submission

void Renderer::addQuads(float globalZOrder, const DrawState& state, const Quad* quads,
                        size_t count) {
    if (count == 0) {
        return;
    }
    // Only the newest command can grow, which keeps submission order intact: states A, B, A at one
    // z give three commands. The range test makes sure the new quads directly follow that
    // command's own in quads_.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (!last.custom && last.globalZOrder == globalZOrder && last.state == state &&
            last.first + last.count == quads_.size()) {
            last.count += count;
            quads_.insert(quads_.end(), quads, quads + count);
            return;
        }
    }
    commands_.push_back({globalZOrder, false, state, quads_.size(), count});
    quads_.insert(quads_.end(), quads, quads + count);
}

void Renderer::addQuad(float globalZOrder, const DrawState& state, const Quad& quad,
                       const AffineTransform& t) {
    bool extended = false;
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (!last.custom && last.globalZOrder == globalZOrder && last.state == state &&
            last.first + last.count == quads_.size()) {
            ++last.count;
            extended = true;
        }
    }
    if (!extended) {
        // Pushed before the quad itself, so quads_.size() is still the index the quad is about to
        // get.
        commands_.push_back({globalZOrder, false, state, quads_.size(), 1});
    }
    // The caller's quad is untouched; only the four corner positions of the copy are transformed,
    // and the other vertex data passes through as given.
    Quad world = quad;
    world.bl.position = t.apply(quad.bl.position);
    world.br.position = t.apply(quad.br.position);
    world.tl.position = t.apply(quad.tl.position);
    world.tr.position = t.apply(quad.tr.position);
    quads_.push_back(world);
}

void Renderer::addCustomCommand(float globalZOrder, std::function<void()> command) {
    // For a custom command, first indexes customCommands_ instead of quads_, and the count of 0
    // marks that it owns no quads.
    commands_.push_back({globalZOrder, true, DrawState{}, customCommands_.size(), 0});
    customCommands_.push_back(std::move(command));
}

// [SECTION] Execution

void Renderer::applyProgram(const DrawState& state) {
    // Draw states carry a handle rather than a pointer, so a state destroyed between submission
    // and drawing is simply not found here and the standard one takes its place.
    GLProgramState* programState = state.program ? findProgramState(state.program) : nullptr;
    if (!programState) {
        // Handle 0, or a state that went away after its quads were queued.
        programState = state.texture ? standardTextured_ : standardColor_;
    }
    // Consecutive batches with the same program state apply it once. Code that changes GL state by
    // another route has to reset appliedState_, as render() does after custom commands.
    if (programState && programState != appliedState_) {
        programState->apply();
        appliedState_ = programState;
    }
}

void Renderer::flush(const DrawState& state, const Quad* quads, size_t count) {
    if (count == 0) {
        return;
    }
    applyProgram(state);
    backend_->drawQuads(quads, count, state);
    if (countCoverage_) {
        coverage_.addQuads(quads, count, state.texture);
    }
    ++drawCallsLastFrame_;
    quadsLastFrame_ += count;
}

bool Renderer::recordFrame(const Size& framePixels, const AffineTransform& designToPixels,
                           const Color4F& clearColor) {
    FrameRecord& frame = currentFrame_;
    frame.clear();
    frame.framePixels = framePixels;
    frame.designToPixels = designToPixels;
    frame.clearColor = clearColor;
    frame.commands.reserve(commands_.size());
    std::vector<uint32_t> programs;
    for (const Command& command : commands_) {
        if (command.custom) {
            frame.markIncomparable();
            break;
        }
        frame.commands.push_back({command.globalZOrder, command.state, command.count});
        if (command.state.program != 0 &&
            std::find(programs.begin(), programs.end(), command.state.program) == programs.end()) {
            programs.push_back(command.state.program);
        }
    }
    for (uint32_t handle : programs) {
        GLProgramState* state = findProgramState(handle);
        if (state && !state->appendUniformValues(frame.uniforms)) {
            frame.markIncomparable();
        }
    }
    if (frame.isComparable()) {
        frame.quads = quads_;
    }
    const bool repeat = !drawRequested_ && frame.sameAs(previousFrame_);
    if (!repeat) {
        std::swap(previousFrame_, currentFrame_);
    }
    return !repeat;
}

void Renderer::render(const Size& framePixels, const AffineTransform& designToPixels,
                      const Color4F& clearColor) {
    lastFrameSkipped_ = false;
    if (skipUnchanged_ && !recordFrame(framePixels, designToPixels, clearColor)) {
        lastFrameSkipped_ = true;
        ++skippedFrames_;
        discardFrame();
        return;
    }
    drawRequested_ = false;
    drawCallsLastFrame_ = 0;
    quadsLastFrame_ = 0;
    lastFramePixels_ = framePixels;
    ensureStandardPrograms();
    appliedState_ = nullptr;
    backend_->beginFrame(framePixels, designToPixels, clearColor);
    if (countCoverage_) {
        coverage_.beginFrame(framePixels, designToPixels);
    }

    order_.resize(commands_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    // Most frames arrive in order already (z 0 everywhere): skip the sort and its buffer.
    bool sorted = true;
    for (size_t i = 1; i < commands_.size() && sorted; ++i) {
        sorted = !(commands_[i].globalZOrder < commands_[i - 1].globalZOrder);
    }
    if (!sorted) {
        std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
            return commands_[a].globalZOrder < commands_[b].globalZOrder;
        });
    }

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
            // A custom command may have used the GL state directly.
            appliedState_ = nullptr;
            continue;
        }
        if (batchCount > 0 && command.state == batchState) {
            if (!batchGathered && command.first == batchFirst + batchCount) {
                batchCount += command.count;
                continue;
            }
            if (!batchGathered) {
                gathered_.assign(
                    quads_.begin() + static_cast<std::ptrdiff_t>(batchFirst),
                    quads_.begin() + static_cast<std::ptrdiff_t>(batchFirst + batchCount));
                batchGathered = true;
            }
            gathered_.insert(
                gathered_.end(), quads_.begin() + static_cast<std::ptrdiff_t>(command.first),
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

void Renderer::setScissor(bool enabled, const Rect& pixels) {
    backend_->setScissor(enabled, pixels);
    if (countCoverage_) {
        coverage_.setScissor(enabled, pixels);
    }
}

// The three lists are cleared together because commands index into the other two. clear() keeps
// their capacity for the next frame.
void Renderer::discardFrame() {
    commands_.clear();
    quads_.clear();
    customCommands_.clear();
}

}  // namespace engine
