#include "hero/factions_manager.h"

#include "core/profile_fixture.h"

#include <vector>

namespace {

using FactionsManagerResetTest = core_testing::ProfileTest;

TEST_F(FactionsManagerResetTest, TheProgressResetClearsTheStoredRelations) {
    BaseProfile::StoreArray(std::vector<int>{3, 7}, "PlayerRelationsFactions");
    BaseProfile::StoreArray(std::vector<float>{-5, 12}, "PlayerRelationsValues");
    BaseProfile::StoreValue(true, "AutoAim");

    ResetProgressAndRestart();

    EXPECT_TRUE(BaseProfile::ResolveArray<int>("PlayerRelationsFactions").empty());
    EXPECT_TRUE(BaseProfile::ResolveArray<float>("PlayerRelationsValues").empty());
    for (const char* item : {"PlayerRelationsFactions0", "PlayerRelationsFactions1", "PlayerRelationsValues1"}) {
        EXPECT_FALSE(BaseProfile::HasKey(item)) << item;
    }
    EXPECT_TRUE(BaseProfile::HasKey("AutoAim"));
}

}  // namespace
