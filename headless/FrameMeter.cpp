#include "FrameMeter.h"

#include "ChildOf.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/round/PageGame.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvStackInfo.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_residency.h"

namespace {

// Half a second on the result screen, far shorter than it stays up.
constexpr int kRssSettleFrames = 30;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// VmRSS of this process, megabytes; 0 where /proc is not there.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

std::string runningSceneName(engine::Director& director) {
    auto* scene = dynamic_cast<QvScene*>(director.getRunningScene());
    return scene ? scene->getSceneName() : std::string("*transition");
}

// The file a texture handle was loaded from, for naming what covers the most pixels.
std::string textureSource(engine::Director& director, uint32_t handle) {
    if (handle == 0) {
        return "(colour)";
    }
    for (const auto& [key, texture] : director.getTextureCache()->getTextures()) {
        if (texture->getName() == handle) {
            const size_t slash = key.find_last_of('/');
            return slash == std::string::npos ? key : key.substr(slash + 1);
        }
    }
    return "(texture " + std::to_string(handle) + ")";
}

// The cached textures, largest first, with their megabytes.
std::string describeTextures(engine::Director& director) {
    std::vector<std::pair<double, std::string>> textures;
    for (const auto& [key, texture] : director.getTextureCache()->getTextures()) {
        const size_t slash = key.find_last_of('/');
        textures.emplace_back(texture->getMemoryBytes() / (1024.0 * 1024.0),
                              slash == std::string::npos ? key : key.substr(slash + 1));
    }
    std::sort(textures.rbegin(), textures.rend());
    std::string out;
    for (const auto& [mb, name] : textures) {
        char item[96];
        std::snprintf(item, sizeof item, "%s%s %.2f", out.empty() ? "" : ", ", name.c_str(), mb);
        out += item;
    }
    return out;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
    return values[index];
}

}  // namespace

FrameMeter::FrameMeter(engine::Director& director) : director_(director) {
    director_.getRenderer().setCountCoverage(true);
}

void FrameMeter::noteScene(const std::string& name) {
    if (name == scene_) {
        return;
    }
    if (scene_ == "PageGame" && name == "PageOver") {
        rssAwaited_ = true;
    }
    if (name == "PageGame" && scene_ != "PagePause") {
        ++rounds_;
        roundTextureMbByRound_.push_back(0.0);
    }
    scene_ = name;
}

uint16_t FrameMeter::sceneIndex(const std::string& name) {
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    if (it == sceneNames_.end()) {
        it = sceneNames_.insert(sceneNames_.end(), name);
    }
    return static_cast<uint16_t>(it - sceneNames_.begin());
}

void FrameMeter::measure(const std::function<void()>& frame) {
    const double start = threadCpuMs();
    const double lookupsBefore = QvStackInfo::lookupCpuSeconds();
    frame();
    const double total = threadCpuMs() - start;
    // A development build reads debug information the first time a creation site is asked
    // for; the phone build has none of it, so it is not the game's work.
    const double lookups = (QvStackInfo::lookupCpuSeconds() - lookupsBefore) * 1e3;
    const double ms = total - lookups;
    lookupMs_ += lookups;
    worstWithLookupsMs_ = std::max(worstWithLookupsMs_, total);
    const std::string name = runningSceneName(director_);
    noteScene(name);
    if (rssAwaited_ && name == "PageOver" && !qv_gateIsPurgePending()) {
        // A round has ended and the result screen runs on its own: what the round left. The
        // purge's frees finish off-thread (pictures beyond the page pool are unmapped by its
        // own thread), so the reading waits for the process to be quiet, not the first frame.
        if (rssFramesToWait_ < 0) {
            rssFramesToWait_ = kRssSettleFrames;
        }
        if (rssFramesToWait_-- == 0) {
            rssAwaited_ = false;
            rssMbAfterRound_.push_back(residentMb());
        }
    } else {
        rssFramesToWait_ = -1;
    }
    frames_.push_back({static_cast<float>(ms), sceneIndex(name)});
    engine::Renderer& renderer = director_.getRenderer();
    const engine::PixelCoverage& coverage = renderer.getCoverageLastFrame();
    if (coverage.framePixels() > 0.0) {
        const double overdraw = coverage.pixels() / coverage.framePixels();
        ScreenCoverage& screen = coverage_[name];
        screen.sum += overdraw;
        screen.max = std::max(screen.max, overdraw);
        ++screen.frames;
        if (name == "PageGame") {
            for (const auto& [texture, pixels] : coverage.pixelsByTexture()) {
                roundPixelsBySource_[textureSource(director_, texture)] += pixels;
            }
            roundPixels_ += coverage.pixels();
        }
    }
    // In play: the result is not decided yet (after it, the result screen's pictures go up).
    auto* round = name == "PageGame" ? childOf<PageGame>(director_.getRunningScene()) : nullptr;
    if (round && !round->round().hasEnded() && !roundTextureMbByRound_.empty()) {
        const double mb = qv_gateGetMemoryUsage();
        roundTextureMbByRound_.back() = std::max(roundTextureMbByRound_.back(), mb);
        if (mb > roundTextureMbMax_) {
            roundTextureMbMax_ = mb;
            roundTexturesAtPeak_ =
                describeTextures(director_) + " (frame " + std::to_string(frames_.size()) + ")";
        }
    }
}

void FrameMeter::report() const {
    std::printf("frames measured: %zu, rounds: %d\n", frames_.size(), rounds_);
    std::vector<double> frameMs;
    std::vector<size_t> order;
    for (size_t i = 0; i < frames_.size(); ++i) {
        frameMs.push_back(frames_[i].ms);
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [&frameMs](size_t a, size_t b) { return frameMs[a] > frameMs[b]; });
    std::printf("slowest frames (main thread CPU):\n");
    for (size_t i = 0; i < order.size() && i < 8; ++i) {
        std::printf("  frame %6zu  %6.2f ms  %s\n", order[i] + 1, frameMs[order[i]],
                    sceneNames_[frames_[order[i]].scene].c_str());
    }
    const double worst = order.empty() ? 0.0 : frameMs[order.front()];
    std::printf("left out: %.1f ms of creation-site look-ups in all (development builds only); "
                "the worst frame with them: %.2f ms\n",
                lookupMs_, worstWithLookupsMs_);
    for (size_t i = 0; i < roundTextureMbByRound_.size(); ++i) {
        std::printf("round %zu: texture memory up to %.2f MB\n", i + 1, roundTextureMbByRound_[i]);
    }
    std::printf("round texture memory at its peak: %s\n", roundTexturesAtPeak_.c_str());
    for (size_t i = 0; i < rssMbAfterRound_.size(); ++i) {
        std::printf("after round %zu: resident memory %.1f MB\n", i + 1, rssMbAfterRound_[i]);
    }
    std::printf("overdraw by screen (mean, max over its frames):\n");
    for (const auto& [name, screen] : coverage_) {
        std::printf("  %-16s %5.2f %5.2f  (%ld frames)\n", name.c_str(),
                    screen.frames ? screen.sum / screen.frames : 0.0, screen.max, screen.frames);
    }
    std::vector<std::pair<double, std::string>> sources;
    for (const auto& [name, pixels] : roundPixelsBySource_) {
        sources.emplace_back(pixels, name);
    }
    std::sort(sources.rbegin(), sources.rend());
    std::printf("largest contributors to the round's overdraw:\n");
    for (size_t i = 0; i < sources.size() && i < 6; ++i) {
        std::printf("  %-24s %5.1f %%\n", sources[i].second.c_str(),
                    roundPixels_ > 0 ? 100.0 * sources[i].first / roundPixels_ : 0.0);
    }

    // Growth over the run: resident memory after the last round over that after the first.
    // The rounds between swing by several per cent with the allocator's and the driver's own
    // pools, so their largest ratio is printed beside it.
    double growth = 0.0;
    double largest = 0.0;
    if (rssMbAfterRound_.size() >= 2 && rssMbAfterRound_.front() > 0) {
        growth = rssMbAfterRound_.back() / rssMbAfterRound_.front();
        largest = *std::max_element(rssMbAfterRound_.begin() + 1, rssMbAfterRound_.end()) /
                  rssMbAfterRound_.front();
        std::printf("resident memory after the last round / after the first: %.3f "
                    "(largest after any later round: %.3f)\n",
                    growth, largest);
    }
    auto round = coverage_.find("PageGame");
    std::printf("figure round_texture_mb_max_in_play %.4g MB\n", roundTextureMbMax_);
    std::printf("figure autoplay_rss_growth_ratio %.4g ratio\n", growth);
    std::printf("figure worst_game_frame_ms %.4g ms\n", worst);
    std::printf("figure p99_game_frame_ms %.4g ms\n", percentile(frameMs, 0.99));
    std::printf("figure round_overdraw %.4g ratio\n",
                round == coverage_.end() || round->second.frames == 0
                    ? 0.0
                    : round->second.sum / round->second.frames);
}
