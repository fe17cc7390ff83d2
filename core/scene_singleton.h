// The one rule of the game's managers: a manager is a component of a scene object and lives with
// that object.
//
// `SceneSingleton<T>` is the static place of one manager class. The object takes it when it wakes:
// the first copy keeps it, or the last one for a class that says so. The handle is weak, so once
// the object is destroyed (with its scene, unless it was kept by DontDestroyOnLoad) the place is
// empty again; nothing outlives its scene. When the place is empty, each class's `Instance` does
// one of the lookups below: none, an exception, a logged error, a search, or a new object.
//
// Every place is listed in `SceneSingletons()`, so a reader or a test finds which managers exist.
#pragma once

#include "platform/engine.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum class SingletonWins { First, Last };

class SceneSingletonBase {
public:
    SceneSingletonBase(const SceneSingletonBase&) = delete;
    SceneSingletonBase& operator=(const SceneSingletonBase&) = delete;

    const std::string& name() const { return className; }
    SingletonWins wins() const { return rule; }
    // The registered manager while it lives; never searches or creates.
    virtual engine::Component* held() const = 0;

protected:
    SceneSingletonBase(std::string className, SingletonWins rule);
    ~SceneSingletonBase();

    [[noreturn]] void ThrowNotInitialized() const;
    void LogNotInitialized() const;

private:
    std::string className;
    SingletonWins rule;
};

// Every manager's place, in the order they were made.
const std::vector<const SceneSingletonBase*>& SceneSingletons();

template <class T>
class SceneSingleton final : public SceneSingletonBase {
public:
    explicit SceneSingleton(std::string className, SingletonWins rule = SingletonWins::First)
        : SceneSingletonBase(std::move(className), rule) {}

    // When the manager wakes. False when an earlier copy keeps the place.
    bool Register(T* self) {
        if (wins() == SingletonWins::First && instance && instance.Get() != self) return false;
        instance = self;
        return true;
    }
    // When the manager is destroyed; the weak handle would empty itself a little later.
    void Clear(const T* self) {
        if (instance.Get() == self) instance = nullptr;
    }

    // The registered manager, or none.
    T* Get() const { return instance.Get(); }
    // The registered manager; throws "<T> is not initialized" without one.
    T& Required() const {
        if (T* registered = instance.Get()) return *registered;
        ThrowNotInitialized();
    }
    // The registered manager; logs "<T> is no initialized" and gives none without one.
    T* Logged() const {
        T* registered = instance.Get();
        if (!registered) LogNotInitialized();
        return registered;
    }
    // The registered manager; else what `lookup` gives (a search of the scene, a new object), which
    // is then registered.
    template <class Lookup>
    T* GetOr(Lookup lookup) {
        if (T* registered = instance.Get()) return registered;
        instance = lookup();
        return instance.Get();
    }
    // The registered manager; else the first active one in the loaded scenes, then registered.
    T* GetOrFind() {
        return GetOr([] { return engine::FindObjectOfType<T>(); });
    }

    engine::Component* held() const override { return instance.Get(); }

private:
    engine::Ref<T> instance;
};
