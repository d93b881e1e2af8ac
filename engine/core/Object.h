#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object dies.
struct ObjectAnchor {
    Object* object = nullptr;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }
    uint64_t InstanceId() const { return id_; }
    // False once destroyed (DestroyImmediate, or Destroy at the end of the frame).
    bool IsAlive() const { return anchor_->object != nullptr; }

protected:
    // Makes every Ref to this object read empty.
    void ReleaseAnchor() { anchor_->object = nullptr; }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
    uint64_t id_;
};

// Weak handle to an engine object: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) anchor_ = static_cast<const Object*>(target)->Anchor();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { anchor_.reset(); }

    // Downcast view; empty when the target is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(anchor_ && anchor_->object ? anchor_->object : nullptr))); }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

} // namespace engine
