/*
 * Registers the single Application object and turns the host's reports into handler calls followed
 * by custom events sent through the Director's dispatcher. The constructor registers the object
 * and the destructor clears the pointer, while inBackground_ makes the two background and
 * foreground calls take effect only alternately.
 */
#include "engine/director/Application.h"

#include <cassert>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
}

Application::Application() {
    assert(!gApplication && "only one Application at a time");
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return gApplication;
}

bool Application::finishLaunching() {
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // Hosts may report the same change twice (focus loss, then minimise); the game sees one.
    if (inBackground_) {
        return;
    }
    // Changed before the handler runs, so isInBackground() already answers true inside it and a
    // nested enterBackground() returns at once.
    inBackground_ = true;
    applicationDidEnterBackground();
    Director::getInstance().getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_BACKGROUND,
                                                                      nullptr);
}

void Application::enterForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    applicationWillEnterForeground();
    Director::getInstance().getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_FOREGROUND,
                                                                      nullptr);
}

}  // namespace engine
