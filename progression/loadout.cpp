/*
 * Fills a new loadout with its empty skin slots and converts between weapon slot numbers and their
 * keys. The two conversions mirror each other: slot 3 gives "WeaponSlot3", which parses back to 3.
 */
#include "progression/loadout.h"

#include <charconv>

namespace Game::Shop {

namespace {

constexpr std::string_view SkinKeys[] = {
    "HeadID", "FaceID", "BodyID", "ArmsID", "ForearmsID", "HandsID", "UpperLegsID", "LowerLegsID",
    "FootsID", "HatID", "GlassID", "MaskID", "LeftBraceletID", "RightBraceletID", "LeftHuckleID",
    "RightHuckleID", "LeftPalmID", "RightPalmID", "LeftToeID", "RightToeID", "ExternalBodyID",
    "ExternalForearmsID", "ExternalFootsID",
};

}  // namespace

Loadout::Loadout() {
    for (std::string_view key : SkinKeys) Skin.emplace(key, 0);
}

std::string Loadout::KeyFromWeaponSlot(int slotIndex) {
    return std::string(WeaponsKeyPrefix) + std::to_string(slotIndex);
}

int Loadout::WeaponSlotFromKey(std::string_view key) {
    if (!key.starts_with(WeaponsKeyPrefix)) return -1;
    const std::string_view digits = key.substr(WeaponsKeyPrefix.size());
    int slot = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot, fromBase);
    // The number must reach the end of the key: "WeaponSlot2x" stops at the x and gives -1, as do
    // a bare prefix and a number too large for an int.
    if (error != std::errc() || end != digits.data() + digits.size()) return -1;
    return slot;
}

}  // namespace Game::Shop
