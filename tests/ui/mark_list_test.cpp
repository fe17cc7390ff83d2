/*
 * Checks that mark details are found by type, first on a list filled by hand, then on two loaded
 * templates. The template tests take their data from what runtime.LoadTemplate returns, so they
 * fail when a template loses an entry or a component. The last test follows one entry through the
 * manager: the list gives the details, the manager makes a container, and the container's view
 * carries the entry's color.
 */
#include "ui/mark_list_base.h"

#include "platform/engine_test_support.h"
#include "ui/selective_string_tags_container.h"
#include "ui/ui_mark_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;
using Game::UI::MarkContainer;
using Game::UI::MarkDetails;
using Game::UI::MarkListBase;
using Game::UI::SelectiveStringTagsContainer;
using Game::UI::UIMarkManager;

namespace {

class MarkListTest : public engine::testing::EngineTest {};

TEST_F(MarkListTest, TheFirstEntryOfATypeIsFoundAndAMissingTypeIsOutOfRange) {
    MarkListBase* list = GameObject::Create("Marks")->AddComponent<MarkListBase>();
    // "Kill" stands at 1 and 2, so a search that kept the last match would answer 2 instead of 1.
    list->m_Details.resize(3);
    for (const auto& [at, type] : {std::pair{0, "None"}, {1, "Kill"}, {2, "Kill"}}) list->m_Details[at].markType = type;
    list->m_Details[1].hideDistance = 4;
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetIndexByType("None"), 0);
    EXPECT_EQ(list->GetIndexByType("Kill"), 1);
    EXPECT_EQ(list->GetMarkByType("Kill").hideDistance, 4);
    EXPECT_EQ(list->GetIndexByType("kill"), -1) << "types are matched exactly";
    EXPECT_THROW(list->GetMarkByType("Use"), std::out_of_range);
}

// The level's mark list offers every type a quest task may name.
TEST_F(MarkListTest, TheLevelsListHasEveryMarkType) {
    const GameObject* source = runtime.LoadTemplate("UI/Quests/MarkList");
    ASSERT_NE(source, nullptr);
    const MarkListBase* list = source->GetComponent<MarkListBase>();
    ASSERT_NE(list, nullptr);
    // Equal counts and a hit for each type together rule out extra or repeated entries, provided
    // MarkType repeats nothing.
    EXPECT_EQ(list->Count(), static_cast<int>(SelectiveStringTagsContainer::MarkType.size()));
    for (std::string_view type : SelectiveStringTagsContainer::MarkType) {
        SCOPED_TRACE(std::string(type));
        EXPECT_GE(list->GetIndexByType(type), 0);
    }
}

TEST_F(MarkListTest, TheMarksWidgetMakesViewsOfItsListUnderItsDynamicLayer) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* widget = Instantiate(runtime.LoadTemplate("UI/Quests/Marks"), canvas->transform());
    Step();
    ASSERT_EQ(UIMarkManager::Instance(), widget->GetComponent<UIMarkManager>());
    UIMarkManager* manager = UIMarkManager::Instance();
    EXPECT_FALSE(manager->StaticMarkActive()) << "off until a quest is marked";

    // Expected values are read from the template's own entry, so retuning a distance or color
    // needs no change here.
    const MarkDetails& kill = manager->m_MarksData->GetMarkByType("Kill");
    // A null target still yields a container with a view; the view is hidden once a frame has run.
    MarkContainer* mark = manager->AddDinamicMark(nullptr, "Kill");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->mark->transform()->parent()->gameObject()->name(), "Dynamic");
    EXPECT_EQ(mark->MinDistanceView, kill.hideDistance);
    EXPECT_EQ(mark->mark->IconColor().r, kill.color.r);
    Step();
    EXPECT_TRUE(mark->mark->Hidden()) << "no target yet";
}

}  // namespace
