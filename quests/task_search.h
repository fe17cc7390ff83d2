// The on-screen marks a task asks for: a scene object of its own, "SearchProcessing_" and the
// task's kind, with one search per kind of object, destroyed when the task ends. Also the check
// of the mark types a quest file names.
#pragma once

#include "platform/engine.h"
#include "quests/search_processing.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game::GlobalComponent::Qwest {

class BaseTask;

template <class T>
std::unique_ptr<ISeachProcess> MakeSearch(int countMarks, std::string_view markType,
                                          typename SearchProcess<T>::Predicate condition) {
    auto process = std::make_unique<SearchProcess<T>>(std::move(condition));
    process->countMarks = countMarks;
    process->markType = std::string(markType);
    return process;
}

// `kindName` is the task's class name without its namespace.
engine::Ref<engine::GameObject> StartSearches(std::string_view kindName, std::unique_ptr<ISeachProcess> first,
                                              std::unique_ptr<ISeachProcess> second = nullptr);
void StopSearches(engine::Ref<engine::GameObject>& searchGo);

// A mark type the mark list lacks becomes "None", with an error naming the task and the field.
void CheckMarkType(std::string& markType, std::string_view field, const BaseTask& task);

// The class name after the last '.'.
std::string_view ShortKindName(std::string_view typeName);

}  // namespace Game::GlobalComponent::Qwest
