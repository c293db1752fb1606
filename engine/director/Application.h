#pragma once

namespace engine {

// Names of the custom events raised when the app loses and regains the foreground.
inline constexpr const char* EVENT_COME_TO_BACKGROUND = "event_come_to_background";
inline constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

// The application's life cycle as the host reports it. The game derives from it; a host
// creates one instance and calls the three entry points below.
class Application {
public:
    Application();
    virtual ~Application();
    // The instance a host created, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Host entry points: each calls the handler, then raises the matching custom event.
    bool finishLaunching();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

private:
    bool inBackground_ = false;
};

}  // namespace engine
