// The people's templates load with what the NPC root, its status and its controllers need: the
// table of the three controller kinds, the quiet one by role, the body on "Character", the head
// that takes three times the damage, the sensors on their layers, the weapon kit of the faction.
#include "combat/base_controller_npc.h"
#include "combat/body_part_damage_reciever.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/humanoid_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/npc_model_links.h"
#include "combat/pedestrian_humanoid_controller.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "combat/smart_humanoid_collision_trigger.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "combat/talking_object.h"
#include "combat/weapon.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "hero/character_water_sensor.h"
#include "hero/npc_sensor.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Game::Enemy;
using Game::Character::CharacterController::Faction;
using Kind = BaseNPC::NPCControllerType;

namespace {

// What one template must hold. temper is compared with the links' SmartActionType and quiet with
// the NPC's QuietControllerType; weapons must match in order as well as in content, in the order
// KitWeapons gives.
struct NpcRow {
    const char* name;
    Faction faction;
    float health;
    ActionType temper;
    Kind quiet;
    std::vector<std::string> weapons;
};

// GoogleTest finds this by its name and argument type and prints the template's name in a failure,
// instead of the raw bytes of the row.
void PrintTo(const NpcRow& row, std::ostream* out) { *out << row.name; }

class NpcTemplate : public ::testing::TestWithParam<NpcRow> {};

// Right hand first, then left, so moving a weapon to the other hand in a template can change the
// order a row expects. An empty placeholder adds nothing.
std::vector<std::string> KitWeapons(const WeaponForSmartHumanoidNPC& kit) {
    std::vector<std::string> names;
    for (const auto& hand : {kit.RightHandWeaponPlaceholder, kit.LeftHandWeaponPlaceholder}) {
        if (!hand) continue;
        // The true takes in inactive objects too, so a weapon that is switched off in the template
        // still counts as part of the kit.
        for (Game::Weapons::Weapon* weapon : hand->GetComponentsInChildren<Game::Weapons::Weapon>(true)) names.push_back(weapon->Name);
    }
    return names;
}

// An index, not a mask: to test it against a layer mask, shift 1 by it first.
int LayerOf(const char* name) { return LayerMask::NameToLayer(name); }

TEST_P(NpcTemplate, LoadsWithItsControllersStatusSensorsAndKit) {
    const NpcRow row = GetParam();
    const TestDataFolder data;
    Runtime runtime;
    // The template itself is examined and no copy is instantiated, so these are the values as
    // loaded.
    GameObject* prefab = Resources::Load<GameObject>(std::string("NPC/") + row.name);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->layer(), LayerOf("Character"));
    EXPECT_EQ(prefab->tag(), "Untagged");

    auto* npc = prefab->GetComponent<HumanoidNPC>();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->QuietControllerType, row.quiet);
    // Fatal, because the lines below index 0 to 2. The order of the table is part of the check:
    // Simple, Smart, Pedestrian.
    ASSERT_EQ(npc->Controllers.size(), 3u);
    EXPECT_EQ(npc->Controllers[0].ControllerType, Kind::Simple);
    EXPECT_EQ(npc->Controllers[1].ControllerType, Kind::Smart);
    EXPECT_EQ(npc->Controllers[2].ControllerType, Kind::Pedestrian);
    // The links are followed through their game objects next, so an empty one has to end the test
    // here.
    for (const auto& link : npc->Controllers) ASSERT_TRUE(link.Controller) << static_cast<int>(link.ControllerType);
    // The kind in the table is a mere label; looking up the concrete component on the linked
    // object shows that label and class agree.
    EXPECT_NE(npc->Controllers[0].Controller->gameObject()->GetComponent<SimpleHumanoidController>(), nullptr);
    EXPECT_NE(npc->Controllers[1].Controller->gameObject()->GetComponent<SmartHumanoidController>(), nullptr);
    EXPECT_NE(npc->Controllers[2].Controller->gameObject()->GetComponent<PedestrianHumanoidController>(), nullptr);

    ASSERT_TRUE(npc->NPCRigidbody);
    EXPECT_FLOAT_EQ(npc->NPCRigidbody->mass(), 70);
    // Compared for equality, so a further frozen axis fails too: the body must not tip over, yet
    // has to stay free to turn about its upright axis.
    const auto frozen = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    EXPECT_EQ(npc->NPCRigidbody->constraints(), frozen);
    ASSERT_TRUE(npc->NPCAnimator);
    EXPECT_NE(npc->NPCAnimator->runtimeAnimatorController(), nullptr);
    ASSERT_TRUE(npc->RootModel && npc->NPCPhrases && npc->WaterSensor);
    EXPECT_NE(npc->WaterSensor->GetComponent<CharacterWaterSensor>(), nullptr);

    ASSERT_TRUE(npc->StatusNpc);
    // The link is followed to its object and the humanoid status looked up there; the same pointer
    // later serves to check where the head's damage goes.
    auto* status = npc->StatusNpc->gameObject()->GetComponent<HumanoidStatusNPC>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Faction, row.faction);
    EXPECT_FLOAT_EQ(status->Health.Max, row.health);
    // Equal to the maximum: the people start at full health.
    EXPECT_FLOAT_EQ(status->Health.Current, row.health);
    EXPECT_TRUE(status->Ragdoll);
    EXPECT_TRUE(status->RagdollWakeUper);
    EXPECT_FLOAT_EQ(status->RagdollDestroyTime, 10);
    EXPECT_TRUE(status->WaterSensor);
    // The link back: the NPC names its status, and the status must name the same NPC.
    EXPECT_EQ(status->BaseNPC.Get(), npc);

    ASSERT_TRUE(npc->SpecificNpcLinks);
    const SpecificNPCLinks& links = *npc->SpecificNpcLinks;
    ASSERT_TRUE(links.Hips && links.Head && links.LeftHand && links.RightHand);
    EXPECT_EQ(links.Hips->name(), "hips");
    EXPECT_EQ(links.RightHand->name(), "hand.R");
    EXPECT_EQ(links.SmartActionType, row.temper);
    EXPECT_FLOAT_EQ(links.SmartSprintTime, 2);
    auto* head = links.Head->GetComponent<BodyPartDamageReciever>();
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->DamageCounter, 3);
    // Hits on the head have to reach this NPC's own status, the one found above, and not that of
    // another body.
    EXPECT_EQ(head->RerouteEntity.Get(), status);
    EXPECT_NE(links.Head->GetComponent<Collider>(), nullptr);
    // KitWeapons takes a reference, so the link must be set before it is followed.
    ASSERT_TRUE(links.UsingWeapons);
    EXPECT_EQ(KitWeapons(*links.UsingWeapons), row.weapons);

    // The front sensor of the walkers, the three sides of the fighters, the sight sphere.
    const auto* front = prefab->GetComponentInChildren<DummyNPCSensor>();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->gameObject()->layer(), LayerOf("CollisionSensor"));
    const auto sides = prefab->GetComponentsInChildren<SmartHumanoidCollisionTrigger>();
    ASSERT_EQ(sides.size(), 3u);
    // The sides have to come out of the hierarchy in the order of HumanoidSensorType, the first
    // being value 0. Reordering these children in a template breaks the match even when all three
    // are present.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        EXPECT_EQ(sides[i]->SensorType, static_cast<HumanoidSensorType>(i));
        EXPECT_EQ(sides[i]->gameObject()->layer(), LayerOf("CollisionSensor"));
        // A trigger reports what it touches without pushing it, so the sensors do not shove the
        // body or the things around it.
        EXPECT_TRUE(sides[i]->GetComponent<Collider>()->isTrigger());
    }
    const auto* sight = prefab->GetComponentInChildren<NPCSensor>();
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->gameObject()->layer(), LayerOf("Sensor"));
    const auto* sphere = sight->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // The reach of sight is the same for all the rows, fighters and civilians alike, which is why
    // it is not a column of the table.
    EXPECT_FLOAT_EQ(sphere->radius(), 15);

    const auto* voice = prefab->GetComponent<TalkingObject>();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Phrases.size(), 4u);
    EXPECT_NE(prefab->GetComponent<AudioSource>(), nullptr);
}

using enum Faction;
using enum ActionType;
// Shared by the four civilian rows, and defined ahead of the suite that copies it.
const std::vector<std::string> kFists = {"Fists"};
// A new template needs a row here. The civilians are quiet as pedestrians, the others as Simple.
// The last argument names each case after its template, as in
// People/NpcTemplate.LoadsWithItsControllersStatusSensorsAndKit/Gangster, so the names must stay
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    People, NpcTemplate,
    ::testing::Values(NpcRow{"CivilianA", Civilian, 60, Coward, Kind::Pedestrian, kFists},
                      NpcRow{"CivilianB", Civilian, 60, Coward, Kind::Pedestrian, kFists},
                      NpcRow{"CivilianC", Civilian, 60, Coward, Kind::Pedestrian, kFists},
                      NpcRow{"Worker", Civilian, 60, Coward, Kind::Pedestrian, kFists},
                      NpcRow{"Gangster", Gang, 100, Agressive, Kind::Simple, {"Uzi", "Bat"}},
                      NpcRow{"PoliceOfficer", Police, 100, Neutral, Kind::Simple, {"Glock", "Baton"}},
                      NpcRow{"Soldier", Military, 150, Agressive, Kind::Simple, {"M4A1", "Knife"}},
                      NpcRow{"Redneck", Rednecks, 100, Agressive, Kind::Simple, {"Shotgun"}},
                      NpcRow{"Mafioso", Mafia, 120, Neutral, Kind::Simple, {"Magnum"}},
                      NpcRow{"Yakuza", Yakuza, 120, Agressive, Kind::Simple, {"Glock", "Knife"}}),
    [](const ::testing::TestParamInfo<NpcRow>& info) { return std::string(info.param.name); });

// The fighting controller carries its body, its weapons and its path finder, and its auto-aim
// trigger waits switched off until the controller takes an NPC over.
TEST(SmartControllerTemplate, CarriesItsBodyWeaponsAgentAndAutoAimTrigger) {
    // Declared before the runtime and so destroyed after it: the data folder is there for the
    // runtime's whole life.
    const TestDataFolder data;
    Runtime runtime;
    GameObject* prefab = Resources::Load<GameObject>("NPC/SmartController");
    ASSERT_NE(prefab, nullptr);
    auto* smart = prefab->GetComponent<SmartHumanoidController>();
    ASSERT_NE(smart, nullptr);
    EXPECT_EQ(smart->AnimationController.Get(), prefab->GetComponent<SmartHumanoidAnimationController>());
    EXPECT_EQ(smart->WeaponController.Get(), prefab->GetComponent<SmartHumanoidWeaponController>());
    EXPECT_EQ(smart->NavMeshAgent.Get(), prefab->GetComponent<NavMeshAgent>());
    // Two nulls would pass the three comparisons above, so this is what proves that the links and
    // the components exist.
    ASSERT_TRUE(smart->AnimationController && smart->WeaponController && smart->NavMeshAgent);
    // Asks for the Terrain bit alone and leaves the rest of the mask free. Were Terrain layer 8,
    // the bit would be 1 << 8 = 256.
    EXPECT_NE(smart->AnimationController->GroundLayerMask & (1 << LayerOf("Terrain")), 0);
    EXPECT_TRUE(smart->WeaponController->WeaponAudio);
    ASSERT_TRUE(smart->AutoAimTrigger);
    EXPECT_TRUE(smart->AutoAimTrigger->isTrigger());
    EXPECT_FALSE(smart->AutoAimTrigger->enabled());
}

}  // namespace
