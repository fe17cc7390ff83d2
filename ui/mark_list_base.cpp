/*
 * Finds mark details by type with a linear search, and describes the details and their list to the
 * engine.
 */
#include "ui/mark_list_base.h"

using namespace engine;

namespace Game::UI {

int MarkListBase::GetIndexByType(std::string_view type) const {
    for (std::size_t i = 0; i < m_Details.size(); ++i) {
        if (m_Details[i].markType == type) return static_cast<int>(i);
    }
    // GetMarkByType passes this on unchecked: cast to std::size_t, -1 becomes a huge index, and
    // at() throws.
    return -1;
}

void MarkDetails::Describe(TypeBuilder<MarkDetails>& t) {
    t.Field("markType", &MarkDetails::markType);
    t.Field("color", &MarkDetails::color);
    t.Field("scale", &MarkDetails::scale);
    t.Field("offset", &MarkDetails::offset);
    t.Field("hideDistance", &MarkDetails::hideDistance);
}

void MarkListBase::Describe(TypeBuilder<MarkListBase>& t) { t.Field("m_Details", &MarkListBase::m_Details); }

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::MarkDetails, void)
ENGINE_TYPE(Game::UI::MarkListBase, engine::Behaviour)
