#pragma once

// Measures a headless game run frame by frame, for the benchmarks: the main thread's CPU
// time of each frame (update, texture decoding and upload, the scene visit and submission;
// the GPU's own work runs in the driver's threads and is not counted, nor are the debug
// information look-ups of a development build's creation sites), the texture memory
// resident while a round is being played, the process's resident memory after each round
// and each screen's overdraw (pixels covered by its quads over the frame's pixels). At the
// end it prints its figures as "figure NAME VALUE UNIT" lines.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Director;
}

class FrameMeter {
public:
    explicit FrameMeter(engine::Director& director);

    // Runs one frame (`frame` calls the director's main loop) and measures it.
    void measure(const std::function<void()>& frame);
    // Prints the per-screen table and the figures.
    void report() const;

private:
    struct ScreenCoverage {
        double sum = 0.0;  // overdraw ratios summed over frames
        double max = 0.0;
        long frames = 0;
    };
    // Eight bytes a frame, so that the meter's own records do not show up as the growth of
    // resident memory it measures.
    struct FrameSample {
        float ms;
        uint16_t scene;  // the scene the frame ended on, an index into sceneNames_
    };
    void noteScene(const std::string& name);
    uint16_t sceneIndex(const std::string& name);

    engine::Director& director_;
    std::vector<FrameSample> frames_;
    std::vector<std::string> sceneNames_;
    double lookupMs_ = 0.0;
    double worstWithLookupsMs_ = 0.0;
    std::string scene_;
    int rounds_ = 0;
    bool rssAwaited_ = false;   // a round ended: sample once the result screen has settled
    int rssFramesToWait_ = -1;  // frames until the sample, counted from the settled purge
    double roundTextureMbMax_ = 0.0;
    std::string roundTexturesAtPeak_;  // what the cache held then, largest first
    std::vector<double> roundTextureMbByRound_;
    std::vector<double> rssMbAfterRound_;
    std::map<std::string, ScreenCoverage> coverage_;
    std::unordered_map<std::string, double> roundPixelsBySource_;
    double roundPixels_ = 0.0;
};
