#pragma once

namespace engine {

// Facts about the screen the game runs on that layout rules need, as the host reports them.
// Main thread only.
class Device {
public:
    // What a host that cannot measure its screen reports (a medium-density phone).
    static constexpr int kDefaultDPI = 160;

    // Dots per inch of the screen: what the host set, otherwise kDefaultDPI.
    static int getDPI();
    // Set by the host from the display it opened; a value of 0 or less restores the default.
    static void setDPI(int dpi);
};

}  // namespace engine
