// Pools of inactive copies of template objects, by the template's name.
//
// A pool starts with 2 copies. A take from an empty pool makes one copy at once and queues a
// refill that makes one copy per 0.6 s tick; no pool grows beyond 100 copies in use. Components
// that implement IInitable hear every take and return; before-return callbacks let owners drop
// their references first. Nothing is made or destroyed by a take while copies are waiting.
#pragma once

#include "core/pool_event_processor.h"
#include "core/scene_singleton.h"
#include "core/slow_update_proc.h"
#include "platform/engine.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Game::GlobalComponent {

class PoolManager : public engine::Behaviour {
public:
    class PoolConfig {
    public:
        engine::GameObject* Prefab = nullptr;
        int InitialCount = 2;
        int MaximumCount = 100;
        // The template's own components that implement IInitable, by type, in component order.
        std::vector<const engine::TypeInfo*> InitableComponents;

        engine::GameObject* Wrapper() const { return wrapper; }
        int ItemsInUse() const { return itemsInUse; }

    private:
        friend class PoolManager;
        engine::GameObject* wrapper = nullptr;
        int itemsInUse = 0;
        std::vector<engine::GameObject*> vacant;
    };

    // A template whose copies are made when the manager wakes, so that play takes them without
    // making any.
    class PreparedPool {
    public:
        engine::Ref<engine::GameObject> Prefab;
        int Count = 2;
        static void Describe(engine::TypeBuilder<PreparedPool>& t);
    };

    bool IsDebug = false;
    std::vector<PreparedPool> PreparedPools;
    std::vector<engine::Ref<engine::GameObject>> DebugArray;
    int TotalItemsCount = 0;
    int ItemInUseCount = 0;

    PoolManager();

    // Throws "PoolManager is not initialized" when none woke.
    static PoolManager& Instance();
    // The registered pool manager, or null when none woke.
    static PoolManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void InitPoolingPrefab(engine::GameObject* prefab, int initialCount);
    engine::GameObject* GetFromPool(engine::GameObject* prefab);
    engine::GameObject* GetFromPool(engine::GameObject* prefab, const engine::Vector3& position, const engine::Quaternion& rotation);
    template <class T>
    T* GetFromPool(T* prefab, const engine::Vector3& position = engine::Vector3::zero,
                   const engine::Quaternion& rotation = engine::Quaternion::identity) {
        return GetFromPool(prefab->gameObject(), position, rotation)->template GetComponent<T>();
    }
    engine::GameObject* GetFromPoolNotInitable(std::string_view poolName, const engine::Vector3& position,
                                               const engine::Quaternion& rotation);

    bool ReturnToPool(engine::GameObject* object);
    bool ReturnToPool(engine::Component* component) { return ReturnToPool(component ? component->gameObject() : nullptr); }
    // Back to its pool, or switched off when it has none (a copy made outside the pools).
    void ReturnOrDeactivate(engine::GameObject* object) {
        if (object && !ReturnToPool(object)) object->SetActive(false);
    }
    // After `seconds` of game time; a return that falls due after the copy came back (and was
    // perhaps taken again) is dropped.
    bool ReturnToPoolWithDelay(engine::GameObject* object, float seconds);
    bool AddBeforeReturnEvent(engine::GameObject* object, PoolEventProcessor::PoolEvent callback);
    engine::GameObject* PrefabOf(engine::GameObject* object) const;

    // The components T of the objects in use, in the order they were taken.
    template <class T>
    int GetItemInUse(std::span<T*> items) const {
        int written = 0;
        for (engine::GameObject* object : activeItems) {
            if (written == static_cast<int>(items.size())) break;
            if (T* component = object->GetComponent<T>()) items[written++] = component;
        }
        return written;
    }


    static void Describe(engine::TypeBuilder<PoolManager>& t);

private:
    struct PoolFillRequest {
        PoolConfig* Config = nullptr;
        int ToFillCount = 0;
    };

    // One per copy ever made; kept so that a take or return makes no new entry.
    struct CopyRecord {
        PoolConfig* pool = nullptr;
        bool inUse = false;
        bool returning = false;
        std::uint32_t generation = 0;  // moves on with every take
        float takeTime = 0;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void MakeCopy(PoolConfig& pool);
    int ServeFillRequest(PoolConfig& pool);
    void AutoFillSlowUpdate();
    void DebugSlowUpdate();
    void InitComponents(engine::GameObject& object, const PoolConfig& pool, bool taking);
    // The delayed returns that are due, each only for the take it was meant for.
    void ReturnDueCopies();

    struct DelayedReturn {
        engine::Ref<engine::GameObject> object;
        std::uint32_t generation = 0;
        float at = 0;
    };

    static inline SceneSingleton<PoolManager> instance{"PoolManager"};

    std::unordered_map<std::string, std::unique_ptr<PoolConfig>, NameHash, std::equal_to<>> poolConfigsByName;
    std::unordered_map<engine::GameObject*, CopyRecord> records;
    std::vector<engine::GameObject*> activeItems;
    // Room for one delayed return per copy made ahead, so that waiting returns never allocate.
    std::vector<DelayedReturn> delayedReturns;
    std::vector<PoolFillRequest> fillRequests;
    PoolEventProcessor eventProcessor;
    SlowUpdateProc slowUpdateProc;
    SlowUpdateProc autoFillUpdateProc;
};

}  // namespace Game::GlobalComponent
