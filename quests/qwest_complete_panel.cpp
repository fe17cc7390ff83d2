/*
 * Turns a reward into a list of pooled text and image lines and holds the game paused until the
 * panel is closed. ShowCompletedQwestInfo clears the old lines, adds the new ones and asks
 * FreezeTime for the pause; when the game is already paused, Update keeps asking until the panel
 * has a pause of its own. HideQwestInfo starts the Hide coroutine, which waits for the fade and
 * then gives back the pause and the back button. timeWasFreezed records whether the pause is the
 * panel's to end.
 */
#include "quests/qwest_complete_panel.h"

#include "core/enum_names.h"
#include "core/gameplay_utils.h"
#include "core/pool_manager.h"
#include "hero/faction.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progression/game_item.h"
#include "progression/items_manager.h"
#include "progression/player_info_manager.h"
#include "quests/qwest_complete_line_content.h"
#include "quests/universal_reward.h"
#include "ui/back_button.h"

#include <stdexcept>
#include <string>

using namespace engine;
using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestCompletePanel, Behaviour)

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

bool VipActive() { return PlayerInfoManager::TryInstance() && PlayerInfoManager::VipLevel() > 0; }

// No hero counts as an ordinary one.
bool HeroIsTransformer() {
    const Character::CharacterController::Player* hero = Character::PlayerInteractionsManager::Player();
    return hero && hero->IsTransformer;
}

}  // namespace

QwestCompletePanel& QwestCompletePanel::Instance() {
    if (QwestCompletePanel* panel = instance.Get()) return *panel;
    throw std::runtime_error("Qwest Complete Panel Not Find");
}

void QwestCompletePanel::Describe(TypeBuilder<QwestCompletePanel>& t) {
    t.Field("DeactivateDelay", &QwestCompletePanel::DeactivateDelay);
    t.Field("CanvasGroup", &QwestCompletePanel::CanvasGroup);
    t.Field("MissionCompletePanel", &QwestCompletePanel::MissionCompletePanel);
    t.Field("ContentContainer", &QwestCompletePanel::ContentContainer);
    t.Field("LineWithTextSample", &QwestCompletePanel::LineWithTextSample);
    t.Field("LineWithImageSample", &QwestCompletePanel::LineWithImageSample);
    t.Field("HeaderText", &QwestCompletePanel::HeaderText);
    t.Method("HideQwestInfo", &QwestCompletePanel::HideQwestInfo);
}

void QwestCompletePanel::ShowCompletedQwestInfo(std::string_view headerMessage, const UniversalReward& reward) {
    if (!reward.IsHaveReward()) return;
    if (MissionCompletePanel) MissionCompletePanel->SetActive(true);
    UI::BackButton::ChangeBackButtonsStatus(false);
    if (HeaderText) HeaderText->text = std::string(headerMessage);
    // A second reward shown while the panel is open replaces the lines of the first.
    ClearLines();

    // A transformer hero sees the money part as EXP, and only with an active VIP level; otherwise
    // the part gets no line. For other heroes RewardInGems picks the wording: 50 gives "+50 gems!"
    // straight from the stored number, while the other texts use AmountText.
    if (reward.MoneyReward > 0) {
        const std::string amount = UniversalReward::AmountText(reward.MoneyReward, PlayerInfoType::Money);
        if (!HeroIsTransformer()) {
            AddTextInfo(reward.RewardInGems ? "+" + std::to_string(reward.MoneyReward) + " gems!" : "+" + amount + " $!", kWhite);
        } else if (VipActive()) {
            AddTextInfo("+" + amount + " EXP!", kWhite);
        }
    }
    if (reward.ExperienceReward > 0) {
        AddTextInfo("+" + UniversalReward::AmountText(reward.ExperienceReward, PlayerInfoType::Experience) + " EXP!", kWhite);
    }
    // An id for which the catalogue has no item adds no line.
    if (const Items::ItemsManager* catalogue = Items::ItemsManager::Instance()) {
        if (const Items::GameItem* item = catalogue->GetItem(reward.ItemRewardID)) AddImageInfo(item->ShopVariables.ItemIcon.Get());
    }
    for (const FactionRelationReward& relation : reward.RelationRewards) {
        // Only the sign of the change is shown: 5 gives a green plus line, -5 a red minus line,
        // both without the amount.
        if (relation.ChangeRelationValue == 0) continue;
        const std::string name(EnumName(relation.Faction));
        if (relation.ChangeRelationValue > 0) {
            AddTextInfo("+" + name + " respect", kGreen);
        } else {
            AddTextInfo("-" + name + " respect", kRed);
        }
    }
    FreezeTime();
    rewardShow = true;
}

void QwestCompletePanel::FreezeTime() {
    // A pause that something else holds is not recorded as the panel's, so Hide will not end it.
    if (GameplayUtils::OnPause()) return;
    GameplayUtils::PauseGame();
    timeWasFreezed = true;
}

void QwestCompletePanel::Update() {
    // The other pause may end while the reward still shows; a later frame then takes one for the
    // panel.
    if (rewardShow && !timeWasFreezed) FreezeTime();
}

void QwestCompletePanel::HideQwestInfo() {
    if (hiding) return;
    hiding = true;
    StartCoroutine(Hide());
}

Routine QwestCompletePanel::Hide() {
    // Real time: the game stands still while the panel shows, so game time would never pass.
    const float until = Time::realtimeSinceStartup() + DeactivateDelay;
    // With DeactivateDelay 1, a close begun at 20.0 seconds stops waiting in the first frame at or
    // after 21.0, even if alpha is still above 0.1. A missing CanvasGroup ends the wait at once.
    while (CanvasGroup && CanvasGroup->alpha > HiddenAlpha && Time::realtimeSinceStartup() < until) {
        co_await WaitForEndOfFrame();
    }
    // Nothing waits from here to the end, so Update cannot run between the resume and rewardShow =
    // false and freeze the game again.
    if (timeWasFreezed) {
        GameplayUtils::ResumeGame();
        timeWasFreezed = false;
    }
    UI::BackButton::ChangeBackButtonsStatus(true);
    if (MissionCompletePanel) MissionCompletePanel->SetActive(false);
    rewardShow = false;
    hiding = false;
}

void QwestCompletePanel::ClearLines() {
    Transform* container = ContentContainer.Get();
    if (!container) return;
    PoolManager& pools = PoolManager::Instance();
    // Backwards, because returning a line may take it out of the container and shift those behind
    // it.
    for (int i = container->childCount() - 1; i >= 0; --i) pools.ReturnOrDeactivate(container->GetChild(i)->gameObject());
}

QwestCompleteLineContent* QwestCompletePanel::CreateNewLine(GameObject* sample) {
    if (!sample) return nullptr;
    GameObject* line = PoolManager::Instance().GetFromPool(sample);
    if (Transform* container = ContentContainer.Get()) line->transform()->SetParent(container, true);
    // Set after the parenting, which may change the local scale.
    line->transform()->SetLocalScale(Vector3::one);
    return line->GetComponent<QwestCompleteLineContent>();
}

void QwestCompletePanel::AddTextInfo(std::string_view text, Color color) {
    QwestCompleteLineContent* line = CreateNewLine(LineWithTextSample.Get());
    Text* label = line ? line->TextSample.Get() : nullptr;
    if (!label) return;
    // A pooled line may still carry the text and colour of its last use, so both are written each
    // time.
    label->text = std::string(text);
    label->color = color;
}

void QwestCompletePanel::AddImageInfo(Sprite* sprite) {
    QwestCompleteLineContent* line = CreateNewLine(LineWithImageSample.Get());
    if (Image* image = line ? line->ImageSample.Get() : nullptr) image->sprite = sprite;
}

}  // namespace Game::GlobalComponent::Qwest
