/*
 * Sets up off-screen rendering in two stages: initDisplay() picks and initialises a display, then
 * createContextAndSurface() makes a context and a pbuffer on it and binds them to the calling
 * thread. recreateContext() repeats only the second stage, so display_ and the size outlive each
 * context. A failing step stores its reason through the optional error string and returns false,
 * which create() turns into null.
 */
#include "engine/render/gl/HeadlessEGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// eglGetError() also resets the thread's error code, so this has to run right after the failing
// call, before any other EGL call. A result reads like "eglInitialize failed (EGL error 0x3001)".
std::string eglFailure(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole words in a space-separated list; a null list holds nothing. Looking for
// "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is refused because '_'
// follows it, and the second is accepted at the end of the string.
bool hasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

void setError(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

}  // namespace

std::unique_ptr<HeadlessEGLContext> HeadlessEGLContext::create(int width, int height,
                                                               std::string* error,
                                                               bool preferSurfaceless) {
    if (width <= 0 || height <= 0) {
        setError(error, "invalid size");
        return nullptr;
    }
    std::unique_ptr<HeadlessEGLContext> context(new HeadlessEGLContext(width, height));
    // The order matters: the second stage needs display_. If either fails, the unique_ptr runs the
    // destructor, which releases whatever was made so far.
    if (!context->initDisplay(preferSurfaceless, error) ||
        !context->createContextAndSurface(error)) {
        return nullptr;
    }
    // glGetString() needs a current context, which the stage above has just bound.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    context->description_ += renderer ? renderer : "unknown renderer";
    return context;
}

HeadlessEGLContext::~HeadlessEGLContext() {
    // A null display_ means initDisplay() failed, so there is no context or surface to release.
    if (!display_) {
        return;
    }
    destroyContextAndSurface();
    eglReleaseThread();
}

bool HeadlessEGLContext::initDisplay(bool preferSurfaceless, std::string* error) {
    // Querying without a display asks for the client extensions; the result is null where EGL does
    // not support that, and hasExtension() then says no.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::string why;
    if (preferSurfaceless && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
                display_ = display;
                description_ = "EGL surfaceless, ";
                return true;
            }
            // Kept rather than reported, since the default display may still work. If that fails
            // too, this text goes in front of its error.
            why = eglFailure("surfaceless eglInitialize") + "; ";
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        setError(error, why + eglFailure("eglGetDisplay"));
        return false;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        setError(error, why + eglFailure("eglInitialize"));
        return false;
    }
    display_ = display;
    description_ = "EGL default display, ";
    return true;
}

bool HeadlessEGLContext::createContextAndSurface(std::string* error) {
    // The bound API is per-thread state that eglCreateContext() reads, so it is set before each
    // creation.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        setError(error, eglFailure("eglBindAPI(OpenGL ES)"));
        return false;
    }
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE,
        EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE,
        EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE,
        8,
        EGL_GREEN_SIZE,
        8,
        EGL_BLUE_SIZE,
        8,
        EGL_ALPHA_SIZE,
        8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match still counts as success with a count of 0, hence both tests.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
        setError(error, "no RGBA8 pbuffer config with OpenGL ES 2");
        return false;
    }
    config_ = config;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        setError(error, eglFailure("eglCreateContext"));
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        setError(error, eglFailure("eglCreatePbufferSurface"));
        // context_ is not set yet, so destroyContextAndSurface() would miss this context.
        eglDestroyContext(display_, context);
        return false;
    }
    // Stored before makeCurrent(), which reads the members. The error text is then taken before
    // the clean-up, whose EGL calls would overwrite the code.
    context_ = context;
    surface_ = surface;
    if (!makeCurrent()) {
        setError(error, eglFailure("eglMakeCurrent"));
        destroyContextAndSurface();
        return false;
    }
    return true;
}

void HeadlessEGLContext::destroyContextAndSurface() {
    // Unbinding comes first because EGL puts off destroying a context or surface that is still
    // current. The handles are nulled so that a second call, such as the destructor's after a
    // failed recreateContext(), destroys nothing twice.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) {
        eglDestroySurface(display_, surface_);
        surface_ = nullptr;
    }
    if (context_) {
        eglDestroyContext(display_, context_);
        context_ = nullptr;
    }
}

bool HeadlessEGLContext::makeCurrent() {
    return context_ && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool HeadlessEGLContext::recreateContext(std::string* error) {
    // After a failure the object holds no context and makeCurrent() returns false, but display_
    // remains, so the call can be repeated.
    destroyContextAndSurface();
    return createContextAndSurface(error);
}

}  // namespace engine
