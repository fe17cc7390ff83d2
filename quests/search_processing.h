// On-screen marks for a quest task: every 0.3 s a search looks at the live objects of one kind
// that the pools handed out, nearest to the hero first, and hangs its marks on those that meet
// the task's condition.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <memory>
#include <string>

namespace Game::GlobalComponent::Qwest {

class ISeachProcess {
public:
    virtual ~ISeachProcess() = default;
    virtual void Initialize() = 0;
    virtual void Processing() = 0;
    virtual void Release() = 0;
};

template <class T>
class SearchProcess final : public ISeachProcess {
public:
    using Predicate = std::function<bool(T*)>;

    SearchProcess() = default;
    explicit SearchProcess(Predicate condition) : Condition(std::move(condition)) {}

    void Initialize() override {}
    void Processing() override {}
    void Release() override {}

    int countMarks = 10;
    std::string markType = "Kill";
    Predicate Condition = [](T*) { return true; };
};

// Lives on a scene object of its own, made by the task ("SearchProcessing_" + the task's kind)
// and destroyed when the task ends.
class SearchProcessing : public engine::Behaviour {
public:
    // After `process` was set.
    void Init() { isInit = true; }

    static void Describe(engine::TypeBuilder<SearchProcessing>&) {}

    std::unique_ptr<ISeachProcess> process;

private:
    bool isInit = false;
};

}  // namespace Game::GlobalComponent::Qwest
