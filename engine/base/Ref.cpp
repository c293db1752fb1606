/*
 * Keeps the per-object reference count and the process-wide total of live objects, which the
 * constructor raises and the destructor lowers.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
long gLiveRefs = 0;
}

Ref::Ref() {
    ++gLiveRefs;
}

Ref::~Ref() {
    --gLiveRefs;
}

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a destroyed object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a destroyed object");
    if (--referenceCount_ == 0) {
        // Requires an object made with new; no member may be touched after this.
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

long Ref::liveCount() {
    return gLiveRefs;
}

}  // namespace engine
