/*
 * Builds the scene object that carries a task's searches, destroys it again, and checks or
 * shortens the names involved. Each search moves into a component of its own and is started there,
 * while the caller keeps the returned reference for StopSearches.
 */
#include "quests/task_search.h"

#include "quests/base_task.h"
#include "ui/selective_string_tags_container.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

Ref<GameObject> StartSearches(std::string_view kindName, std::unique_ptr<ISeachProcess> first,
                              std::unique_ptr<ISeachProcess> second) {
    GameObject* searchGo = GameObject::Create("SearchProcessing_" + std::string(kindName));
    // Pointers to the two parameters, because an initializer list would have to copy the
    // unique_ptrs themselves.
    for (std::unique_ptr<ISeachProcess>* process : {&first, &second}) {
        if (!*process) continue;
        auto* search = searchGo->AddComponent<SearchProcessing>();
        search->process = std::move(*process);
        // Init does nothing without a process, so the process must be set first.
        search->Init();
    }
    return searchGo;
}

void StopSearches(Ref<GameObject>& searchGo) {
    if (searchGo) Destroy(searchGo.Get());
    searchGo = nullptr;
}

void CheckMarkType(std::string& markType, std::string_view field, const BaseTask& task) {
    if (UI::SelectiveStringTagsContainer::IsMarkType(markType)) return;
    Debug::LogError("Quest task \"" + task.TaskText + "\" (" + std::string(task.TypeName()) + "): " + std::string(field) +
                    " \"" + markType + "\" is no mark type; \"None\" is used");
    markType = "None";
}

// "Game.GlobalComponent.Qwest.StealAVehicleTask" gives "StealAVehicleTask"; a name without a dot
// comes back whole. The result views the argument's text, which must outlive it.
std::string_view ShortKindName(std::string_view typeName) {
    const std::size_t dot = typeName.rfind('.');
    return dot == std::string_view::npos ? typeName : typeName.substr(dot + 1);
}

}  // namespace Game::GlobalComponent::Qwest
