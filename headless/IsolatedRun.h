#pragma once

// What every game run of the headless host keeps to itself: a fresh folder for the player's
// store and the per-install files, removed afterwards, so that no screenshot, preview or
// autoplay reads or changes a player's progress; and online services that talk to no server.
//
// Make it before the game starts; the game's state and the director go before it does (it
// closes the store, then removes the folder).

#include <filesystem>
#include <string>

class IsolatedRun {
public:
    // `name` tells the folders of concurrent runs apart in a listing of the temporary folder.
    explicit IsolatedRun(const std::string& name);
    ~IsolatedRun();
    IsolatedRun(const IsolatedRun&) = delete;
    IsolatedRun& operator=(const IsolatedRun&) = delete;

    std::string folder() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
};
