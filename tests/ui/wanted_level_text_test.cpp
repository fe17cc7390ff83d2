/*
 * Checks the text that a WantedLevelText writes into the Text beside it: the stars first, then a
 * line per faction relation. The tests bring in a FactionsManager, change its relations, run a
 * frame and read the text.
 */
#include "ui/wanted_level_text.h"

#include "core/profile_fixture.h"
#include "hero/factions_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Game::Character::CharacterController;

namespace {

class WantedLevelTextTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        text = GameObject::Create("Wanted")->AddComponent<Text>();
        text->text = "placeholder";
        text->gameObject()->AddComponent<WantedLevelText>();
    }

    FactionsManager* Factions() {
        GameObject* object = GameObject::Create("Factions");
        // The object stays off until the default relations are set, so the manager wakes up with
        // them.
        object->SetActive(false);
        auto* factions = object->AddComponent<FactionsManager>();
        factions->PlayerDefaultRelations = {{Faction::Mafia, 12}, {Faction::Gang, -12}, {Faction::Police, 0}};
        object->SetActive(true);
        return factions;
    }

    void Frame() { runtime.Frame(0.02); }

    Runtime runtime;
    Text* text = nullptr;
};

TEST_F(WantedLevelTextTest, ShowsTheStarsAndEveryRelationInFactionOrder) {
    Frame();
    EXPECT_EQ(text->text, "placeholder") << "no relations to show without the manager";

    FactionsManager* factions = Factions();
    Frame();
    EXPECT_EQ(text->text, "Wanted: 0 of 5 stars\nGang: Hostile (-12)\nPolice: Neutral (0)\nMafia: Friendly (12)");

    // Five crimes bring Police from 0 to -5, which makes 2 stars although the relation still reads
    // Neutral.
    for (int i = 0; i < 5; ++i) factions->CommitedACrime();
    Frame();
    EXPECT_EQ(text->text, "Wanted: 2 of 5 stars\nGang: Hostile (-12)\nPolice: Neutral (-5)\nMafia: Friendly (12)");

    factions->ChangePlayerRelations(Faction::Police, 9.5f);
    // Yakuza has no default, so this change is what adds its line. For Police, 9.5 on top of -5
    // gives 4.5 and clears the stars.
    factions->ChangePlayerRelations(Faction::Yakuza, -0.5f);
    Frame();
    EXPECT_EQ(text->text,
              "Wanted: 0 of 5 stars\nGang: Hostile (-12)\nPolice: Neutral (4.5)\nMafia: Friendly (12)\nYakuza: Neutral (-0.5)");
}

TEST_F(WantedLevelTextTest, IsWrittenOnlyWhenARelationChanges) {
    FactionsManager* factions = Factions();
    Frame();
    // The marker survives an idle frame if the text is not rebuilt without a change.
    text->text = "kept";
    Frame();
    EXPECT_EQ(text->text, "kept");
    factions->CommitedACrime();
    Frame();
    EXPECT_NE(text->text, "kept");
}

}  // namespace
