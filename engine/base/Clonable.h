#pragma once

namespace engine {

// An object that can build a fresh copy of itself. The copy is a new object handed to the
// deferred-release pool, as every creation function does; what "copy" means is the
// implementer's (a scene builds a fresh screen of the same kind, not a deep copy).
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

}  // namespace engine
