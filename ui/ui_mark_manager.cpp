#include "ui/ui_mark_manager.h"

#include <algorithm>

using namespace engine;

namespace Game::UI {

ENGINE_TYPE(UIMarkManager, Behaviour)

void UIMarkManager::Awake() { instance.Register(this); }
void UIMarkManager::OnDestroy() { instance.Clear(this); }
void UIMarkManager::Describe(TypeBuilder<UIMarkManager>&) {}

MarkContainer* UIMarkManager::AddDinamicMark(Transform* target, std::string_view) {
    m_DinamicMarks.push_back(std::make_unique<MarkContainer>());
    m_DinamicMarks.back()->Target = target;
    return m_DinamicMarks.back().get();
}

void UIMarkManager::RemoveDinamicMarks(MarkContainer* mark) {
    std::erase_if(m_DinamicMarks, [mark](const auto& held) { return held.get() == mark; });
}

}  // namespace Game::UI
