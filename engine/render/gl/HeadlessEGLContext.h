#pragma once

#include <memory>
#include <string>

namespace engine {

// An off-screen OpenGL ES 2.0 context for tests and the headless host: an EGL display (Mesa's
// surfaceless platform when offered, else the default display), a GLES2 context and an RGBA8
// pbuffer of a fixed size, made current on the calling thread. It can throw its context away
// and make a new one, which is how a lost context is simulated. The EGL display itself stays
// initialised until the process ends: terminating it would unload Mesa's driver, which is
// slow to load again and leaves the driver's own allocations unreachable (reported as leaks
// under LeakSanitizer, with no symbols left to suppress them by).
class HeadlessEGLContext {
public:
    // Null with the reason in *error when EGL or GLES2 cannot be set up here.
    static std::unique_ptr<HeadlessEGLContext> create(int width, int height, std::string* error,
                                                      bool preferSurfaceless = true);
    ~HeadlessEGLContext();
    HeadlessEGLContext(const HeadlessEGLContext&) = delete;
    HeadlessEGLContext& operator=(const HeadlessEGLContext&) = delete;

    bool makeCurrent();
    // Destroys the context and its surface and makes a fresh pair current. Every GL object
    // made before is gone afterwards (tell the renderer: Renderer::onContextRecreated).
    bool recreateContext(std::string* error);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Which display was used and the GL renderer string, for logs.
    const std::string& getDescription() const { return description_; }

private:
    HeadlessEGLContext(int width, int height) : width_(width), height_(height) {}
    bool initDisplay(bool preferSurfaceless, std::string* error);
    bool createContextAndSurface(std::string* error);
    void destroyContextAndSurface();

    int width_;
    int height_;
    // EGL handles, kept opaque so this header does not pull in EGL.
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string description_;
};

}  // namespace engine
