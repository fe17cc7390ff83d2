// One target search of a quest task: on each tick it takes the live objects of kind T that the
// pools handed out, orders them by distance to the hero and hangs its marks on the nearest ones
// that meet the task's condition. The buffer and the marks are made once, so a tick allocates
// nothing.
#pragma once

#include "core/pool_manager.h"
#include "hero/player_interactions_manager.h"
#include "platform/engine.h"
#include "ui/ui_mark_manager.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Game::GlobalComponent::Qwest {

class ISeachProcess {
public:
    virtual ~ISeachProcess() = default;
    virtual void Initialize() = 0;
    virtual void Processing() = 0;
    virtual void Release() = 0;
};

// Orders objects by the squared distance of their transforms to the hero, nearer first.
template <class T>
class DistanceComparer {
public:
    bool operator()(const T* a, const T* b) const {
        return (a->transform()->position() - playerPosition).sqrMagnitude() <
               (b->transform()->position() - playerPosition).sqrMagnitude();
    }

    engine::Vector3 playerPosition;
};

template <class T>
class SearchProcess final : public ISeachProcess {
public:
    using Predicate = std::function<bool(T*)>;
    // Only the first this many objects the pools report are looked at.
    static constexpr int C_ARRAY_SIZE = 200;

    SearchProcess() = default;
    explicit SearchProcess(Predicate condition) : Condition(std::move(condition)) {}

    // The buffer, and `countMarks` marks of `markType` without a target.
    void Initialize() override {
        m_Founded.assign(C_ARRAY_SIZE, nullptr);
        containersMarks.clear();
        UI::UIMarkManager* marks = UI::UIMarkManager::Instance();
        owner = marks;
        if (!marks) return;
        containersMarks.reserve(static_cast<std::size_t>(std::max(countMarks, 0)));
        for (int i = 0; i < countMarks; ++i) {
            if (UI::MarkContainer* mark = marks->AddDinamicMark(nullptr, markType)) containersMarks.push_back(mark);
        }
    }

    void Processing() override {
        // The marks belong to their manager; without it they are gone.
        if (!owner) return;
        const PoolManager* pools = PoolManager::TryInstance();
        const int found = pools ? pools->GetItemInUse<T>(std::span<T*>(m_Founded)) : 0;
        const auto first = m_Founded.begin();
        if (found > 0) {
            if (const auto* interactions = Character::PlayerInteractionsManager::Instance()) {
                comparer.playerPosition = interactions->GetPlayerPosition();
            }
            // Only the entries found this tick; the rest of the buffer holds stale ones.
            std::sort(first, first + found, comparer);
        }
        std::size_t given = 0;
        for (auto it = first; it != first + found && given < containersMarks.size(); ++it) {
            if (!Condition || Condition(*it)) containersMarks[given++]->Target = (*it)->transform();
        }
        for (; given < containersMarks.size(); ++given) containersMarks[given]->Target = nullptr;
    }

    // Gives the marks back while their manager still exists.
    void Release() override {
        if (UI::UIMarkManager* marks = owner.Get()) {
            for (UI::MarkContainer* mark : containersMarks) marks->RemoveDinamicMarks(mark);
        }
        containersMarks.clear();
    }

    const std::vector<UI::MarkContainer*>& Marks() const { return containersMarks; }

    int countMarks = 10;
    std::string markType = "Kill";
    Predicate Condition = [](T*) { return true; };

private:
    std::vector<T*> m_Founded;
    std::vector<UI::MarkContainer*> containersMarks;
    engine::Ref<UI::UIMarkManager> owner;
    DistanceComparer<T> comparer;
};

}  // namespace Game::GlobalComponent::Qwest
