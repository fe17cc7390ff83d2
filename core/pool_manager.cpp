/*
 * Keeps inactive copies of templates parked under wrapper objects and lends them out, instead of
 * creating and destroying objects in play. A take moves a copy from its pool's vacant stack to
 * activeItems; a return runs the before-return callbacks, switches the copy off and parks it
 * again. The entry in records ties a copy to its pool and says whether it is in use, and its
 * generation lets a late delayed return recognise an earlier take. Update serves the delayed
 * returns, while FixedUpdate drives the slow refill and debug ticks.
 */
#include "core/pool_manager.h"

#include "core/game_manager.h"
#include "core/initable.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

using namespace engine;

namespace Game::GlobalComponent {

PoolManager::PoolManager()
    : slowUpdateProc([this] { DebugSlowUpdate(); }, 10.0f), autoFillUpdateProc([this] { AutoFillSlowUpdate(); }, 0.6f) {}

PoolManager& PoolManager::Instance() { return instance.Required(); }

void PoolManager::Awake() {
    instance.Register(this);
    for (const PreparedPool& prepared : PreparedPools) {
        if (prepared.Prefab) InitPoolingPrefab(prepared.Prefab.Get(), prepared.Count);
    }
}

// Every prepared copy still parked is taken and returned once while the scene starts, all of
// them out at once, so that whatever its components set up on their first use is in place
// before play. The refills that emptying the pools asked for are dropped: they are full again.
void PoolManager::Start() {
    const std::size_t queued = fillRequests.size();
    std::vector<GameObject*> taken;
    for (const PreparedPool& prepared : PreparedPools) {
        if (!prepared.Prefab) continue;
        auto pool = poolConfigsByName.find(prepared.Prefab->name());
        if (pool == poolConfigsByName.end()) continue;
        // Copies taken since Awake are not replaced: with Count 5 and 2 already out, only 3 are
        // taken, so this warm-up makes no new copy.
        const int parked = std::min(prepared.Count, static_cast<int>(pool->second->vacant.size()));
        for (int i = 0; i < parked; ++i) taken.push_back(GetFromPool(prepared.Prefab.Get(), transform()->position(), Quaternion::identity));
    }
    // Only now, after all the takes: vacant is a stack, so returning each copy at once would hand
    // out the same one again and again.
    for (GameObject* copy : taken) ReturnToPool(copy);
    fillRequests.erase(fillRequests.begin() + static_cast<std::ptrdiff_t>(queued), fillRequests.end());
}

void PoolManager::OnDestroy() { instance.Clear(this); }

void PoolManager::Update() { ReturnDueCopies(); }

void PoolManager::FixedUpdate() {
    slowUpdateProc.ProceedOnFixedUpdate();
    autoFillUpdateProc.ProceedOnFixedUpdate();
}

void PoolManager::InitPoolingPrefab(GameObject* prefab, int initialCount) {
    if (poolConfigsByName.contains(prefab->name())) return;
    if (prefab->name().find("(Clone)") != std::string::npos) throw std::runtime_error("Prefab based objects are only allowed");
    auto pool = std::make_unique<PoolConfig>();
    pool->Prefab = prefab;
    pool->InitialCount = initialCount;
    for (int i = 0; i < prefab->componentCount(); ++i) {
        Component* component = prefab->GetComponentAt(i);
        if (dynamic_cast<IInitable*>(component)) pool->InitableComponents.push_back(&component->type());
    }
    pool->wrapper = GameObject::Create(prefab->name() + "_Pool", transform());
    pool->wrapper->transform()->SetPosition(Vector3::zero);
    // The pool keeps its address when the pointer moves into the map, and pools are not removed,
    // so records and fillRequests can hold plain pointers to it.
    PoolConfig& config = *pool;
    poolConfigsByName.emplace(prefab->name(), std::move(pool));
    for (int i = 0; i < initialCount; ++i) MakeCopy(config);
    // The copies made ahead can all be in use before a new one is made, each waiting for its
    // delayed return.
    activeItems.reserve(activeItems.size() + static_cast<std::size_t>(initialCount));
    delayedReturns.reserve(delayedReturns.capacity() + static_cast<std::size_t>(initialCount));
}

void PoolManager::MakeCopy(PoolConfig& pool) {
    GameObject* copy = Instantiate(pool.Prefab, pool.wrapper->transform());
    copy->transform()->SetPosition(Vector3::zero);
    copy->SetActive(false);
    records[copy].pool = &pool;
    eventProcessor.Prepare(copy);
    pool.vacant.push_back(copy);
    ++TotalItemsCount;
}

GameObject* PoolManager::GetFromPool(GameObject* prefab) {
    return GetFromPool(prefab, Vector3::zero, Quaternion::identity);
}

GameObject* PoolManager::GetFromPool(GameObject* prefab, const Vector3& position, const Quaternion& rotation) {
    InitPoolingPrefab(prefab, 2);
    return GetFromPoolNotInitable(prefab->name(), position, rotation);
}

GameObject* PoolManager::GetFromPoolNotInitable(std::string_view poolName, const Vector3& position, const Quaternion& rotation) {
    auto found = poolConfigsByName.find(poolName);
    if (found == poolConfigsByName.end()) throw std::runtime_error("No such pool named " + std::string(poolName));
    PoolConfig& pool = *found->second;
    // An empty pool gets one copy straight away; when it is already at its cap none is made, and
    // the take throws.
    if (pool.vacant.empty()) ServeFillRequest(pool);
    if (pool.vacant.empty()) throw std::runtime_error("No such pool named " + std::string(poolName));

    GameObject* copy = pool.vacant.back();
    pool.vacant.pop_back();
    copy->transform()->SetParent(nullptr);
    copy->transform()->SetPositionAndRotation(position, rotation);
    CopyRecord& record = records[copy];
    record.inUse = true;
    // Example: a delayed return queued in generation 1 no longer matches once the copy has come
    // back early and been taken again as generation 2.
    ++record.generation;
    if (IsDebug) record.takeTime = Time::timeSinceLevelLoad();
    activeItems.push_back(copy);
    // Taking the last copy asks for 3 more, which AutoFillSlowUpdate makes one per tick.
    if (pool.vacant.empty()) fillRequests.push_back({&pool, 3});

    // Counted before the copy is switched on, because code run by SetActive or Init may take from
    // the same pool, and ServeFillRequest compares this count with the cap.
    ++pool.itemsInUse;
    copy->SetActive(true);
    InitComponents(*copy, pool, true);
    ++ItemInUseCount;
    return copy;
}

void PoolManager::InitComponents(GameObject& object, const PoolConfig& pool, bool taking) {
    for (const TypeInfo* type : pool.InitableComponents) {
        for (int i = 0; i < object.componentCount(); ++i) {
            Component* component = object.GetComponentAt(i);
            if (&component->type() != type) continue;
            // The type was listed because the template's component passed this same cast, so the
            // result is used without a null test.
            auto* initable = dynamic_cast<IInitable*>(component);
            if (taking) {
                initable->Init();
            } else {
                initable->DeInit();
            }
        }
    }
}

bool PoolManager::ReturnToPool(GameObject* object) {
    if (!object) return false;
    auto found = records.find(object);
    if (found == records.end() || !found->second.inUse) {
        // A parked copy sits under its wrapper, itself a child of the manager, so it counts as
        // returned; an unknown object elsewhere gives false, which makes ReturnOrDeactivate switch
        // it off.
        return object->transform()->IsChildOf(transform());
    }
    CopyRecord& record = found->second;
    // A callback that returns the same object again finds it already on its way back.
    if (record.returning) return true;
    record.returning = true;
    eventProcessor.InvokeBeforeReturnToPoolEvents(object);

    PoolConfig& pool = *record.pool;
    object->SetActive(false);
    --pool.itemsInUse;
    InitComponents(*object, pool, false);
    // The marks change only after SetActive and DeInit, so a nested return from either is turned
    // away above, and the copy is not vacant until its components are done.
    record.inUse = false;
    record.returning = false;
    // Erased in place rather than swapped with the last, which keeps the take order that
    // GetItemInUse promises.
    activeItems.erase(std::find(activeItems.begin(), activeItems.end(), object));
    pool.vacant.push_back(object);
    object->transform()->SetParent(pool.wrapper->transform());
    object->transform()->SetPosition(Vector3::zero);
    --ItemInUseCount;
    return true;
}

bool PoolManager::ReturnToPoolWithDelay(GameObject* object, float seconds) {
    if (!object) return false;
    auto found = records.find(object);
    if (found == records.end() || !found->second.inUse) return false;
    // Several may wait for one take: the first to fall due returns the copy, and the rest no
    // longer match.
    delayedReturns.push_back({object, found->second.generation, Time::time() + seconds});
    return true;
}

void PoolManager::ReturnDueCopies() {
    const float now = Time::time();
    for (std::size_t i = 0; i < delayedReturns.size();) {
        if (delayedReturns[i].at > now) {
            ++i;
            continue;
        }
        // Copied out and removed before the return, since a callback may queue another delayed
        // return and move the list's storage. The last entry fills the gap and i stays put, so
        // that entry is tested next.
        const DelayedReturn due = delayedReturns[i];
        delayedReturns[i] = delayedReturns.back();
        delayedReturns.pop_back();
        if (!due.object) continue;
        auto found = records.find(due.object.Get());
        // Only the take this return was meant for: a copy taken again belongs to its new owner.
        if (found == records.end() || !found->second.inUse || found->second.generation != due.generation) continue;
        ReturnToPool(due.object.Get());
    }
}

bool PoolManager::AddBeforeReturnEvent(GameObject* object, PoolEventProcessor::PoolEvent callback) {
    if (!object) return false;
    auto found = records.find(object);
    if (found == records.end() || !found->second.inUse) return false;
    eventProcessor.AddBeforeReturnToPoolEvent(object, std::move(callback));
    return true;
}

GameObject* PoolManager::PrefabOf(GameObject* object) const {
    auto found = records.find(object);
    if (!object || found == records.end() || !found->second.inUse) return nullptr;
    return found->second.pool->Prefab;
}

int PoolManager::ServeFillRequest(PoolConfig& pool) {
    if (pool.itemsInUse >= pool.MaximumCount) {
        Debug::LogWarning("PoolManager: pool, named " + pool.Prefab->name() + " exceed maximum object count " +
                          std::to_string(pool.MaximumCount));
        return 0;
    }
    // Parked copies count towards the cap too: 5 in use and 1 parked give a target of 7 and one
    // new copy, but 99 in use and 1 parked give a target of 100, and nothing is made.
    const int held = static_cast<int>(pool.vacant.size()) + pool.itemsInUse;
    const int target = std::min(pool.MaximumCount, held + 1);
    int made = 0;
    while (static_cast<int>(pool.vacant.size()) + pool.itemsInUse < target) {
        MakeCopy(pool);
        ++made;
    }
    return made;
}

void PoolManager::AutoFillSlowUpdate() {
    // A request whose pool can make no copy now is dropped and the next one served, so a full
    // pool never holds up the others.
    while (!fillRequests.empty()) {
        PoolFillRequest& request = fillRequests.front();
        const int made = ServeFillRequest(*request.Config);
        // A request for 3 takes three ticks: 3 becomes 2, then 1, then 0, and it is erased.
        request.ToFillCount -= made;
        if (request.ToFillCount <= 0 || made == 0) fillRequests.erase(fillRequests.begin());
        if (made > 0) return;
    }
}

void PoolManager::DebugSlowUpdate() {
    if (!IsDebug) return;
    DebugArray.clear();
    std::string text;
    for (GameObject* object : activeItems) {
        DebugArray.emplace_back(object);
        // takeTime is written only for takes made while IsDebug is on, so a copy taken earlier
        // shows an older time or 0.
        text += engine::Format(records[object].takeTime, "F2") + " " + object->name() + "\n";
    }
    if (Game::Managers::GameManager::ShowDebugs) Debug::Log(text);
}

void PoolManager::PreparedPool::Describe(TypeBuilder<PreparedPool>& t) {
    t.Field("Prefab", &PreparedPool::Prefab);
    t.Field("Count", &PreparedPool::Count);
}

void PoolManager::Describe(TypeBuilder<PoolManager>& t) {
    t.Field("IsDebug", &PoolManager::IsDebug);
    t.Field("PreparedPools", &PoolManager::PreparedPools);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::PoolManager::PreparedPool, void)
ENGINE_TYPE(Game::GlobalComponent::PoolManager, engine::Behaviour)
