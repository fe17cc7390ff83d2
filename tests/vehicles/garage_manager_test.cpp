/*
 * Checks that resetting progress deletes the main vehicle's stored key, which the test sets first.
 */
#include "vehicles/garage_manager.h"

#include "core/profile_fixture.h"

namespace {

using GarageManagerTest = core_testing::ProfileTest;

TEST_F(GarageManagerTest, TheProgressResetDeletesTheMainVehicle) {
    BaseProfile::StoreValue(42, "MainVehicle");
    ResetProgressAndRestart();
    EXPECT_FALSE(BaseProfile::HasKey("MainVehicle"));
}

}  // namespace
