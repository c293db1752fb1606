#pragma once

#include "engine/base/Ref.h"

// Owns the framework's custom shader programs: on first use it builds the two hue programs
// (one per vertex transform) and adds them to the director's program cache, where nodes find
// them by key. One process-wide instance. Main thread only.
class QvShader : public engine::Ref {
public:
    // Program cache keys: the hue program with the model-view-projection transform, and the
    // one with the projection alone.
    static const char* const HUE_KEY;
    static const char* const HUE_KEY_NOMVP;

    // Builds the instance and loads the programs on the first call.
    static QvShader* getInstance();
    // Forgets the instance, so the next getInstance() loads the programs again into the
    // director's current renderer. Tests only (each test harness brings a fresh renderer).
    static void destroyInstance();

    // Builds, links and caches both hue programs; a program that fails to build is reported
    // and left out of the cache.
    void loadShaders();

    // The hue fragment program: texture colour times the "u_hue" matrix, texture alpha times
    // "u_alpha"; the vertex colour is ignored.
    static const char* const kHueFrag;

private:
    QvShader() = default;
    ~QvShader() override = default;
};
