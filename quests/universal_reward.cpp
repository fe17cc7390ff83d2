/*
 * Pays a reward record part by part: money or gems, experience, a catalogue item, then faction
 * relations. Amounts below 1 and an item that can't be found are skipped, and the other parts are
 * still paid. Amounts and items are announced in the message log and handed to the manager that
 * keeps them. Whether the hero is a transformer affects only the log entries, not what is paid.
 */
#include "quests/universal_reward.h"

#include "combat/ammo_manager.h"
#include "combat/weapon.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "progression/game_item.h"
#include "progression/game_item_weapon.h"
#include "progression/items_manager.h"
#include "progression/level_manager.h"
#include "progression/player_info_manager.h"
#include "progression/shop_manager.h"
#include "ui/in_game_log_manager.h"

#include <charconv>

using namespace engine;
using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

namespace Game::GlobalComponent::Qwest {

namespace {

// Null without a catalogue too, so an item reward is then skipped just like an unknown ID.
Items::GameItem* CatalogueItem(int id) {
    const Items::ItemsManager* catalogue = Items::ItemsManager::Instance();
    return catalogue ? catalogue->GetItem(id) : nullptr;
}

// False while there is no hero.
bool HeroIsTransformer() {
    const Character::CharacterController::Player* hero = Character::PlayerInteractionsManager::Player();
    return hero && hero->IsTransformer;
}

}  // namespace

std::string UniversalReward::ShortestFloat(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a dot. It writes no terminating zero,
    // which is why the string is built up to the end pointer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::string UniversalReward::AmountText(int amount, PlayerInfoType type) {
    std::string text = std::to_string(amount);
    const PlayerInfoManager* values = PlayerInfoManager::TryInstance();
    if (values && PlayerInfoManager::VipLevel() > 0) {
        // The multiplier is a percentage: 25 on an amount of 250 gives 62.5, and the text reads
        // "250 + 62.5".
        text += " + " + ShortestFloat(values->GetVipMult(type) * static_cast<float>(amount) / 100.0f);
    }
    return text;
}

bool UniversalReward::IsHaveReward() const {
    // These are the conditions GiveReward pays under, so the two must change together. An item ID
    // counts only when the catalogue finds it.
    return MoneyReward >= 1 || ExperienceReward >= 1 || CatalogueItem(ItemRewardID) != nullptr || !RelationRewards.empty();
}

// Nothing records that the reward was paid, so a second call pays the amounts again; the caller
// must call it once per reward.
void UniversalReward::GiveReward() const {
    const bool transformer = HeroIsTransformer();
    if (MoneyReward >= 1) {
        const MessageType kind = RewardInGems ? MessageType::Gems : transformer ? MessageType::Experience : MessageType::Money;
        InGameLogManager::Register(kind, AmountText(MoneyReward, PlayerInfoType::Money));
        if (RewardInGems) {
            PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + MoneyReward);
        } else {
            PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Money, MoneyReward, true);
        }
    }
    if (ExperienceReward >= 1) {
        const std::string text = AmountText(ExperienceReward, PlayerInfoType::Experience);
        if (transformer && !RewardInGems) InGameLogManager::Register(MessageType::Experience, text);
        if (Character::Stats::LevelManager* levels = Character::Stats::LevelManager::Instance()) {
            levels->AddExperience(ExperienceReward, true);
        } else {
            Debug::LogWarning("UniversalReward: no LevelManager, experience not paid");
        }
        InGameLogManager::Register(MessageType::Experience, text);
    }
    if (Items::GameItem* item = CatalogueItem(ItemRewardID)) {
        InGameLogManager::Register(MessageType::Item, item->ShopVariables.Name);
        // Null for an item that is not a weapon, which then goes to the shop branch below.
        const auto* weaponItem = dynamic_cast<const Items::GameItemWeapon*>(item);
        const Weapons::Weapon* weapon = weaponItem ? weaponItem->Weapon.Get() : nullptr;
        Weapons::AmmoManager* ammo = Weapons::AmmoManager::Instance();
        // A weapon the player already has pays out as ammunition of its type. Other items, and a
        // weapon when there is no ammo manager, are given through the shop.
        if (weapon && ammo && Shop::ShopManager::BoughtAlredy(item)) {
            ammo->AddAmmo(weapon->AmmoType);
        } else if (Shop::ShopManager* shop = Shop::ShopManager::Instance()) {
            shop->Give(item, false);
        }
    }
    if (!RelationRewards.empty()) {
        using Character::CharacterController::FactionsManager;
        // Checked first because Instance returns a reference and can't report absence. Relations
        // are the last part, so returning here skips nothing else.
        if (!FactionsManager::HasInstance()) {
            Debug::LogWarning("UniversalReward: no FactionsManager, relations not changed");
            return;
        }
        FactionsManager& factions = FactionsManager::Instance();
        for (const FactionRelationReward& relation : RelationRewards) {
            factions.ChangePlayerRelations(relation.Faction, relation.ChangeRelationValue);
            factions.SavePlayerRelations();
        }
    }
}

}  // namespace Game::GlobalComponent::Qwest
