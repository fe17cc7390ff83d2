/*
 * Checks that a progress reset deletes the stored key of each weapon name listed in the test,
 * while a setting stored beside them stays.
 */
#include "combat/weapon_name_list.h"

#include "core/profile_fixture.h"

#include <string>

namespace {

using WeaponNameListTest = core_testing::ProfileTest;

TEST_F(WeaponNameListTest, TheProgressResetDeletesTheKeyOfEveryWeaponName) {
    const char* names[] = {"SuperKick", "Ability", "Any", "None", "Fists", "Baton", "Bat", "SmallKnife",
                           "Crowbar", "GolfClub", "Knife", "Axe", "Glock", "Magnum", "DesertEagle", "Ak74",
                           "M4A1", "PKM", "Shotgun", "ShortShotgun", "SPAS", "Uzi", "Launcher", "Blaster",
                           "Lasergun", "Railgun", "FLASH", "RPG", "Minigun", "PlasmaBlades"};
    for (const char* name : names) BaseProfile::StoreValue(true, name);
    // AutoAim is the control: it shows that the reset picks its keys and does not simply empty the
    // whole profile.
    BaseProfile::StoreValue(true, "AutoAim");

    ResetProgressAndRestart();

    for (const char* name : names) EXPECT_FALSE(BaseProfile::HasKey(name)) << name;
    EXPECT_TRUE(BaseProfile::HasKey("AutoAim"));
}

}  // namespace
