/*
 * Builds the level's quests in code, one function for each storyline. A function makes its tasks
 * through the Builder, fills in their fields and passes their addresses to Quest, which links them
 * in order and stores the quest. Tasks and quests refer to each other by plain pointers, while the
 * Builder's list owns them all. GameQwests calls the functions one after another, and that order
 * is the order of the quests in the list.
 */
#include "quests/authoring/game_qwests.h"

#include "platform/json.h"
#include "quests/buy_game_item_task.h"
#include "quests/collect_items_task.h"
#include "quests/combo_task.h"
#include "quests/counter_task.h"
#include "quests/drive_to_point_task.h"
#include "quests/leave_a_car_at_point_task.h"
#include "quests/massacre_task.h"
#include "quests/race_task.h"
#include "quests/reach_point_task.h"
#include "quests/steal_a_vehicle_task.h"
#include "quests/teleport_player_to_position_task.h"

#include <initializer_list>
#include <utility>

using engine::Json;
using engine::Vector3;
using Game::Character::CharacterController::Faction;
using Game::Vehicle::VehicleList;

namespace Game::GlobalComponent::Qwest::Authoring {

namespace {

// The quest list being built, owning what it makes.
class Builder {
public:
    template <class Kind>
    Kind& Task(std::string text) {
        auto task = std::make_unique<Kind>();
        task->TaskText = std::move(text);
        Kind& made = *task;
        // Only the pointer moves into the list. The task stays where it is on the heap, so the
        // returned reference holds while later tasks are added.
        list.tasks.push_back(std::move(task));
        return made;
    }

    // A quest whose tasks follow one another in the order given.
    Qwest& Quest(std::string name, std::string title, int markId, Vector3 start, std::initializer_list<BaseTask*> tasks) {
        auto qwest = std::make_unique<Qwest>(std::vector<BaseTask*>(tasks));
        qwest->Name = std::move(name);
        qwest->QwestTitle = std::move(title);
        qwest->MMMarkId = markId;
        qwest->StartPosition = start;
        qwest->AdditionalStartPointRadius = 1;
        qwest->ShowQwestCompletePanel = true;
        // For the tasks meet, steal and drive this sets meet to steal and steal to drive. The last
        // task keeps its own NextTask, null by default, so its success completes the quest. A
        // NextTask set earlier on any other task is overwritten. Writing i + 1 < size, not i <
        // size - 1, keeps an empty list from wrapping around.
        for (std::size_t i = 0; i + 1 < qwest->TasksList.size(); ++i) qwest->TasksList[i]->NextTask = qwest->TasksList[i + 1];
        Qwest& made = *qwest;
        list.qwests.push_back(std::move(qwest));
        return made;
    }

    QwestList list;
};

// A dialog in its own text form, which a quest field carries as a string.
std::string Dialog(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string_view>> lines) {
    Json replics = Json::array();
    for (const auto& [actor, replica] : lines) replics.push_back(Json{{"Actor", actor}, {"Replica", replica}});
    return engine::DumpJson(Json{{"DialogName", name}, {"SaveDialog", false}, {"Replics", std::move(replics)},
                                 {"$type", "Game.DialogSystem.Dialog"}});
}

// Fields not set here keep the defaults of UniversalReward, and a caller can add to the result, as
// Gang does.
UniversalReward Reward(int experience, int money) {
    UniversalReward reward;
    reward.ExperienceReward = experience;
    reward.MoneyReward = money;
    return reward;
}

// The second component is the height, so both arguments lie in the ground plane.
Vector3 Ground(float x, float z) { return {x, 0, z}; }

void Intro(Builder& b) {
    auto& meet = b.Task<ReachPointTask>("Meet the mentor in the park");
    meet.PointPosition = Ground(0, -41);
    meet.AdditionalPointRadius = 2;
    meet.EndDialogData = Dialog("q_intro_mentor", {{"Mentor", "Good, you came. Now find yourself a ride."}});
    auto& steal = b.Task<StealAVehicleTask>("Take any car");
    steal.VehicleType = VehicleType::Car;
    steal.countVisualMarks = 3;
    steal.markVisualType = "Enter";
    auto& drive = b.Task<DriveToPointTask>("Drive to the garage");
    drive.PointPosition = Ground(-120, -150);
    drive.PointRadius = 4;
    drive.VehicleType = VehicleType::Car;
    // Quest fills in NextTask only, so each link back to the stealing task is set by hand.
    drive.PrevTask = &steal;
    Qwest& intro = b.Quest("q_intro", "First steps", 0, Ground(-70, -159), {&meet, &steal, &drive});
    intro.Rewards = Reward(200, 500);
    intro.StartDialog = Dialog("q_intro_start", {{"Mentor", "Welcome to the city."}});
    intro.EndDialog = Dialog("q_intro_end", {{"Mentor", "Not bad for a first day."}});

    auto& taxi = b.Task<StealAVehicleTask>("Take a taxi");
    // The vehicle is chosen by name here and the type is left open. The leave task below names the
    // same vehicle, so change both together.
    taxi.SpecificVehicleName = VehicleList::Taxi;
    taxi.VehicleType = VehicleType::Any;
    taxi.countVisualMarks = 3;
    taxi.markVisualType = "Enter";
    auto& leave = b.Task<LeaveACarAtPointTask>("Leave the taxi at the hospital");
    leave.PointPosition = Ground(-200, 150);
    leave.PointRadius = 4;
    leave.Range = 10;
    leave.SpecificVehicleName = VehicleList::Taxi;
    leave.VehicleType = VehicleType::Any;
    leave.AtPointDialog = Dialog("q_taxi_arrived", {{"Mentor", "Here. Get out and let it go."}});
    leave.PrevTask = &taxi;
    Qwest& q = b.Quest("q_taxi", "Taxi!", 1, Ground(-141, -159), {&taxi, &leave});
    q.Rewards = Reward(150, 400);
    q.StartDialog = Dialog("q_taxi_start", {{"Mentor", "A fare waits at the hospital. Find a taxi."}});
    q.ParentQwest = &intro;
    // The link is kept on both sides, parent and follow-up. The tree holds a plain pointer, while
    // the follow-up is owned by the Builder's list like a root quest. Making it right after its
    // parent keeps the list depth first.
    intro.QwestTree.push_back(&q);
}

void Gang(Builder& b) {
    auto& collect = b.Task<CollectItemsTask>("Take the gang's phones");
    collect.InitialCountToCollect = 3;
    collect.PickupType = QwestPickupType::Phone;
    collect.TargetFaction = Faction::Gang;
    collect.MarksCount = 2;
    collect.MarksTypeNPC = "Kill";
    collect.MarksTypePickUp = "Pickup";
    auto& teleport = b.Task<TeleportPlayerToPositionTask>("Off to the roof");
    // The height is given directly, because Ground would put the player at height 0 and not on the
    // roof.
    teleport.targetPosition = {300, 61, 300};
    auto& reach = b.Task<ReachPointTask>("Bring the phones to the contact");
    reach.PointPosition = Ground(259, 341);
    reach.AdditionalPointRadius = 2;
    Qwest& q = b.Quest("q_gang", "Wrong numbers", 2, Ground(259, 280), {&collect, &teleport, &reach});
    q.Rewards = Reward(300, 800);
    // This has to come after the line above, which replaces the whole reward and would drop the
    // relations. The gang's relation changes by -10 and the police's by 5.
    q.Rewards.RelationRewards = {{Faction::Gang, -10}, {Faction::Police, 5}};
    q.StartDialog = Dialog("q_gang_start", {{"Detective", "The gang's phones hold their plans."},
                                            {"Detective", "Take three and bring them to my contact."}});
}

void Massacre(Builder& b) {
    auto& massacre = b.Task<MassacreTask>("Clear the square");
    // A bare item ID, which the compiler cannot check. The start dialog calls the weapon a
    // minigun, so the two change together.
    massacre.WeaponItemID = 124;
    massacre.RequiredVictimsCount = 25;
    massacre.MarksCount = 5;
    massacre.MarksTypeNPC = "Kill";
    Qwest& q = b.Quest("q_massacre", "Heavy metal", 3, Ground(-359, 0), {&massacre});
    q.Rewards = Reward(400, 1000);
    q.StartDialog = Dialog("q_massacre_start", {{"Colonel", "Take the minigun. Nobody leaves the square."}});
}

void Combo(Builder& b) {
    auto& combo = b.Task<ComboTask>("Chain five kills with the Glock");
    combo.WeaponDependent = true;
    combo.RequiredWeapon = Shop::WeaponNameList::Glock;
    // The task text and the start dialog both say five, so they must follow this number.
    combo.RequiredComboCount = 5;
    Qwest& q = b.Quest("q_combo", "Quick hands", 4, Ground(41, 59), {&combo});
    q.Rewards = Reward(100, 200);
    // No other quest in this list sets this flag.
    q.RepeatableQuest = true;
    q.StartDialog = Dialog("q_combo_start", {{"Coach", "Five in a row with the pistol. Go."}});
}

void Shop(Builder& b) {
    auto& buy = b.Task<BuyGameItemTask>("Buy a Glock in the shop");
    buy.ItemID = 108;
    // BuyGameItemTask pays this when the task starts, before the purchase. The reward below
    // therefore holds experience and no money.
    buy.AddMoneyBeforeStartTask = 300;
    Qwest& q = b.Quest("q_shop", "Shopping", 5, Ground(-59, -141), {&buy});
    q.Rewards = Reward(50, 0);
    q.StartDialog = Dialog("q_shop_start", {{"Mentor", "Here is some cash. Get yourself a pistol."}});
}

void Delivery(Builder& b) {
    auto& steal = b.Task<StealAVehicleTask>("Take any car");
    steal.VehicleType = VehicleType::Any;
    steal.countVisualMarks = 3;
    steal.markVisualType = "Enter";
    // Both legs of the route share these settings and differ in text, place and extra time. Each
    // leads back to the same stealing task.
    auto drivePoint = [&](std::string text, Vector3 at, float extraSeconds) -> DriveToPointTask& {
        auto& drive = b.Task<DriveToPointTask>(std::move(text));
        drive.PointPosition = at;
        drive.PointRadius = 5;
        drive.VehicleType = VehicleType::Any;
        drive.AdditionalTimer = extraSeconds;
        drive.PrevTask = &steal;
        return drive;
    };
    auto& pickUp = drivePoint("Pick up the parcel", Ground(146, -100), 20);
    auto& dropOff = drivePoint("Drop off the parcel", Ground(54, -200), 15);
    auto& rounds = b.Task<CounterTask>("Another round");
    rounds.TaskChecksCount = 2;
    // The counter has two ways on: this one back to the pickup, so that a new round skips the
    // stealing, and the NextTask that Quest sets, which is the parking task. The count of 2 goes
    // with the two parcels of the start dialog.
    rounds.ReturnTask = &pickUp;
    rounds.DialogData = Dialog("q_delivery_again", {{"Dispatcher", "One more parcel. Same route."}});
    auto& park = b.Task<LeaveACarAtPointTask>("Park the car at the depot");
    park.PointPosition = Ground(100, -146);
    park.PointRadius = 5;
    park.Range = 10;
    park.VehicleType = VehicleType::Any;
    park.PrevTask = &steal;
    Qwest& q = b.Quest("q_delivery", "Express delivery", 6, Ground(141, -159), {&steal, &pickUp, &dropOff, &rounds, &park});
    q.Rewards = Reward(250, 700);
    // The legs add to this countdown as they start: one pass over pickup and drop-off brings 20 +
    // 15 = 35 seconds on top of the 120.
    q.TimerValue = 120;
    q.StartDialog = Dialog("q_delivery_start", {{"Dispatcher", "Two parcels, two minutes. Find a car and move!"}});
}

void Race(Builder& b) {
    auto& race = b.Task<Code::Managers::QuestsManager::Tasks::RaceTask>("Win the street race");
    race.RaceNumber = 0;
    race.MinPlaceForWin = 2;
    race.MarkVisualType = "Enter";
    // Two rewards go with the two winning places, the larger one first. They sit on the task, and
    // this quest, unlike the others here, sets no reward of its own.
    race.Rewards = {Reward(300, 1000), Reward(150, 500)};
    Qwest& q = b.Quest("q_race", "Street race", 7, Ground(-300, -59), {&race});
    q.StartDialog = Dialog("q_race_start", {{"Racer", "First or second, and the prize is yours."}});
}

void Boss(Builder& b) {
    auto& reach = b.Task<ReachPointTask>("Find the boss's hideout");
    reach.PointPosition = Ground(368, 100);
    reach.AdditionalPointRadius = 2;
    auto& defeat = b.Task<CollectItemsTask>("Defeat the boss");
    // The fight is written as a collecting task: one key card from the boss's faction stands for
    // the defeat.
    defeat.InitialCountToCollect = 1;
    defeat.PickupType = QwestPickupType::KeyCard;
    defeat.TargetFaction = Faction::Boss;
    defeat.MarksCount = 1;
    defeat.MarksTypeNPC = "Kill";
    defeat.MarksTypePickUp = "Pickup";
    defeat.DialogData = Dialog("q_boss_fight", {{"Boss", "You should not have come here."}});
    Qwest& q = b.Quest("q_boss", "The boss", 8, Ground(359, 100), {&reach, &defeat});
    q.Rewards = Reward(500, 1500);
    q.StartDialog = Dialog("q_boss_start", {{"Detective", "The boss hides east of the river. His key card opens the vault."}});
}

}  // namespace

QwestList GameQwests() {
    Builder b;
    Intro(b);
    Gang(b);
    Massacre(b);
    Combo(b);
    Shop(b);
    Delivery(b);
    Race(b);
    Boss(b);
    // The list is a member of a local object, so without the move it would be copied, which its
    // owning pointers do not allow. Moving it leaves the tasks and quests in place, and the
    // pointers between them stay valid.
    return std::move(b.list);
}

}  // namespace Game::GlobalComponent::Qwest::Authoring
