#pragma once

namespace engine {

// Intrusive reference count shared by every scene-graph object. A new object starts with a
// count of one owned by its creator; create functions hand that reference to the
// AutoreleasePool, which gives it up at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the AutoreleasePool; it is released when the pool drains.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Number of Ref objects alive in the process; tests use it to find leaks and double frees.
    static long liveCount();

protected:
    Ref();

private:
    unsigned int referenceCount_ = 1;
};

// Retains a new value before releasing the old one, so assigning an object to itself is safe.
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) {
        return;
    }
    if (value) {
        value->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = value;
}

template <typename T>
void releaseAndNull(T*& slot) {
    if (slot) {
        T* old = slot;
        slot = nullptr;
        old->release();
    }
}

}  // namespace engine

namespace engine {

// Ends a create function: hands an initialised object to the AutoreleasePool, or gives up the
// creator's reference when initialisation failed and returns null.
template <typename T>
T* autoreleaseIfInitialised(T* object, bool initialised) {
    if (!object) {
        return nullptr;
    }
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
