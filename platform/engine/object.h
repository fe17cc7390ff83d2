// Objects and weak handles.
//
// Every engine object (game objects, components, assets) takes a slot in one table. A `Ref<T>`
// remembers the slot and its generation; once the object is gone the generation moves on and
// the handle tests false instead of dangling. Anything that can outlive what it points at holds
// a `Ref`, never a raw pointer.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {

// The slot table behind `Ref`. Main thread only.
struct ObjectSlots {
    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t slot);
    static std::uint32_t Generation(std::uint32_t slot);
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation);
};

}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the run; never reused.
    int GetInstanceID() const { return instanceId; }
    virtual const std::string& name() const = 0;

    // True from `Destroy` until the object is removed at the end of the frame.
    bool IsDestroying() const { return destroying; }

protected:
    Object();

private:
    template <class T> friend class Ref;
    friend class Runtime;
    friend class GameObject;

    std::uint32_t slot;
    std::uint32_t generation;
    int instanceId;
    bool destroying = false;
};

// A weak handle to an object, a component, or a component seen through an interface it implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return target && detail::ObjectSlots::IsAlive(slot, generation) ? target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset(T* newTarget = nullptr) {
        target = newTarget;
        if (!newTarget) return;
        const Object* object = ToObject(newTarget);
        slot = object->slot;
        generation = object->generation;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static const Object* ToObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }

    T* target = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
