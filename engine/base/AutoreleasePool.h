#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The deferred-release pool: objects handed to it are released once when it drains, which the
// director does at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased by the destructors that run
    // here are released in the same call, so the pool is empty when it returns.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
