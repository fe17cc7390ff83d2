// The mark types of the level, as a template the mark manager refers to.
#pragma once

#include "platform/engine.h"
#include "ui/mark_details.h"

#include <string_view>
#include <vector>

namespace Game::UI {

class MarkListBase : public engine::Behaviour {
public:
    int Count() const { return static_cast<int>(m_Details.size()); }
    const MarkDetails& operator[](int index) const { return m_Details.at(static_cast<std::size_t>(index)); }
    // The position of the first entry of that type, -1 when none.
    int GetIndexByType(std::string_view type) const;
    // Throws std::out_of_range for a type the list lacks.
    const MarkDetails& GetMarkByType(std::string_view type) const { return (*this)[GetIndexByType(type)]; }

    static void Describe(engine::TypeBuilder<MarkListBase>& t);

    std::vector<MarkDetails> m_Details;
};

}  // namespace Game::UI
