/*
 * Covers what objects and transforms promise each other: references that notice destruction,
 * copying, searches, tags and layers, and poses through the hierarchy. Marker is the probe for
 * most of the copying and searching, with described fields that Instantiate copies and an
 * undescribed counter that shows who was woken. The transform tests use positions and scales that
 * can be worked out by hand. Two tests compare AllocationCount before and after, so anything that
 * may allocate belongs ahead of the snapshot.
 */
#include "engine_test_support.h"
#include "platform/allocations.h"
#include "platform/json.h"

#include <cstdint>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Marker : public Behaviour {
public:
    int value = 0;
    Ref<GameObject> link;
    Ref<Marker> peer;
    // Left out of Describe, so a copy counts its own Awake calls and does not inherit the
    // original's number.
    int awakes = 0;
    void Awake() override { ++awakes; }

    static void Describe(TypeBuilder<Marker>& t) {
        t.Field("value", &Marker::value);
        t.Field("link", &Marker::link);
        t.Field("peer", &Marker::peer);
    }
};
ENGINE_TYPE(Marker, Behaviour)

class Special : public Marker {};
ENGINE_TYPE(Special, Marker)

class Objects : public EngineTest {};

std::vector<std::string> Names(const std::vector<Marker*>& markers) {
    std::vector<std::string> names;
    for (Marker* m : markers) names.push_back(m->name());
    return names;
}

TEST_F(Objects, RefTestsFalseOnceTheTargetIsGoneEvenIfItsSlotIsReused) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref = a;
    Ref<Transform> transformRef = a->transform();
    DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // A new object may take over the slot A had. The old Ref must still test false and must not
    // turn into a reference to B.
    GameObject* b = GameObject::Create("B");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(Objects, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    GameObject* original = GameObject::Create("Gun");
    GameObject* muzzle = GameObject::Create("Muzzle", original->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto* m = original->AddComponent<Marker>();
    m->value = 7;
    m->link = muzzle;
    auto* peer = muzzle->AddComponent<Marker>();
    peer->link = outside;
    m->peer = peer;

    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->name(), "Gun(Clone)");
    auto* cm = copy->GetComponent<Marker>();
    EXPECT_EQ(cm->value, 7);
    // The original has already woken once, so a copied counter would read 2 here.
    EXPECT_EQ(cm->awakes, 1);
    // Muzzle lies inside the copied hierarchy, so the reference moves to the copy's own Muzzle.
    // Outside does not, so the copied peer still points at the same object.
    EXPECT_EQ(cm->link.Get(), copy->transform()->Find("Muzzle")->gameObject());
    EXPECT_EQ(cm->peer.Get(), copy->transform()->Find("Muzzle")->GetComponent<Marker>());
    EXPECT_EQ(cm->peer->link.Get(), outside);
    EXPECT_EQ(Instantiate(copy)->name(), "Gun(Clone)(Clone)");
}

TEST_F(Objects, InstantiateOfATemplateWakesOnlyTheCopy) {
    // A template is built from JSON, where "type" selects the component and the other keys fill
    // its described fields. It never wakes, neither here nor when it is copied.
    GameObject* crate = runtime.CreateTemplate(Json::parse(R"({"name": "Crate", "components": [{"type": "Marker", "value": 3}]})"), "inline");
    EXPECT_TRUE(crate->isTemplate());
    EXPECT_EQ(crate->GetComponent<Marker>()->awakes, 0);
    GameObject* copy = Instantiate(crate, Vector3(1, 2, 3), Quaternion::identity);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 1);
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 3);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(crate->GetComponent<Marker>()->awakes, 0);
}

TEST_F(Objects, SearchesGoDepthFirstAndSkipInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    // Components are added in an order unlike the hierarchy, so the expected results can only come
    // from a depth-first walk.
    for (GameObject* o : {b, a1, root, a}) o->AddComponent<Marker>();
    b->AddComponent<Special>();
    a->SetActive(false);
    // B is listed twice because Special derives from Marker and counts as one. A is inactive,
    // which hides A1 as well.
    EXPECT_THAT(Names(root->GetComponentsInChildren<Marker>()), ElementsAre("Root", "B", "B"));
    EXPECT_THAT(Names(root->GetComponentsInChildren<Marker>(true)), ElementsAre("Root", "A", "A1", "B", "B"));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->gameObject(), b);
    // The search upwards starts at the object itself, and finds its Marker although A1 is inactive
    // through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->gameObject(), a1);
    EXPECT_EQ(b->GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(GameObject::Find("Root/A/A1"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/B"), b);
    // Finding through a transform takes a path relative to it and does see inactive objects,
    // unlike GameObject::Find above.
    EXPECT_EQ(root->transform()->Find("A/A1")->gameObject(), a1);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);
}

TEST_F(Objects, AFindThatMissesAllocatesNothing) {
    GameObject* root = GameObject::Create("Root");
    // Gives the search many names to reject, so a temporary string or list per object would show
    // up in the count.
    for (int i = 0; i < 20; ++i) GameObject::Create("Child", root->transform());
    const std::uint64_t before = AllocationCount();
    EXPECT_EQ(GameObject::Find("UI/Canvas/Game/Controls"), nullptr);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
    EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST_F(Objects, TagsAndLayersComeFromTheProjectSettings) {
    LogCapture log;
    GameObject* a = GameObject::Create("A");
    EXPECT_EQ(a->tag(), "Untagged");
    a->SetTag("Player");
    EXPECT_TRUE(a->CompareTag("Player"));
    EXPECT_FALSE(a->CompareTag("NoSuchTag"));
    a->SetTag("NoSuchTag");
    EXPECT_TRUE(log.Contains(LogType::Error, "Tag: NoSuchTag is not defined."));
    // A refused tag leaves the earlier one in place.
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 13);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // The unknown name adds no bit: 256 for Terrain plus 16 for Water gives 272.
    EXPECT_EQ(LayerMask::GetMask({"Terrain", "Nope", "Water"}), (1 << 8) | (1 << 4));
    // NameToLayer returns -1 for an unknown name, so even a full mask has to answer false for it.
    EXPECT_FALSE(LayerMask::Contains(~0, -1));
    EXPECT_EQ(LayerMask::LayerToName(21), "MiniMap");
}

TEST_F(Objects, TransformsComposeThroughTheHierarchy) {
    Transform* parent = GameObject::Create("P")->transform();
    Transform* child = GameObject::Create("C", parent)->transform();
    parent->SetPosition(Vector3(10, 0, 0));
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    child->SetLocalPosition(Vector3(0, 0, 1));
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns into
    // (2, 0, 0), and moves to (12, 0, 0).
    EXPECT_EQ(child->position(), Vector3(12, 0, 0));  // +Z turned 90° about Y is +X
    EXPECT_EQ(child->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1));
    EXPECT_EQ(child->lossyScale(), Vector3(2, 2, 2));
    child->SetPosition(Vector3(10, 4, 0));
    // The way back undoes this: the offset (0, 4, 0) is untouched by a turn about Y and halved by
    // the scale.
    EXPECT_EQ(child->localPosition(), Vector3(0, 2, 0));
}

TEST_F(Objects, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition(Vector3(5, 0, 0));
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition(Vector3(1, 1, 1));
    a->SetParent(parent);
    EXPECT_EQ(a->position(), Vector3(1, 1, 1));
    // Keeping the world pose means taking off the parent's offset: 1 - 5 = -4.
    EXPECT_EQ(a->localPosition(), Vector3(-4, 1, 1));
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition(Vector3(1, 1, 1));
    b->SetParent(parent, false);
    // With false the local position (1, 1, 1) is kept, so the parent's 5 is added and the object
    // moves in the world.
    EXPECT_EQ(b->position(), Vector3(6, 1, 1));
    a->SetParent(nullptr);
    EXPECT_EQ(a->position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->parent(), nullptr);
    // At this point b is a child of parent, so accepting the call would make each the ancestor of
    // the other.
    parent->SetParent(b);  // a loop is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(Objects, AChildJoiningRoomMadeAheadAllocatesNothing) {
    Transform* parent = GameObject::Create("P")->transform();
    GameObject::Create("First")->transform()->SetParent(parent);
    Transform* late = GameObject::Create("Late")->transform();
    // First is already a child, so this asks for room for one more beyond it.
    parent->ReserveChildren(1);
    const std::uint64_t before = AllocationCount();
    late->SetParent(parent);
    EXPECT_EQ(AllocationCount() - before, 0u);
    ASSERT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), late);
}

TEST_F(Objects, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    // Adding the Recorder has logged Awake and OnEnable, and this fixture does not clear the log
    // itself.
    CallLog().clear();
    a->transform()->SetParent(off->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_THAT(CallLog(), ElementsAre("A.OnDisable:inactive"));
}

TEST_F(Objects, WatchedTransformsAreListedOnceWhenTheyOrAnAncestorMove) {
    Transform* parent = GameObject::Create("P")->transform();
    Transform* child = GameObject::Create("C", parent)->transform();
    child->SetWatched(true);
    // Forgets changes from the setup, so the list holds only what the moves below cause.
    runtime.ClearChangedTransforms();
    parent->SetPosition(Vector3(1, 0, 0));
    parent->SetPosition(Vector3(2, 0, 0));
    // Two moves give one entry, and the parent is missing because only the child is watched.
    EXPECT_THAT(runtime.changedTransforms(), ElementsAre(child));
    EXPECT_EQ(child->position(), Vector3(2, 0, 0));
    runtime.ClearChangedTransforms();
    parent->SetPosition(Vector3(3, 0, 0));
    // Clearing the list arms the child again, so the next move of its parent lists it once more.
    EXPECT_THAT(runtime.changedTransforms(), ElementsAre(child));
}

}  // namespace
}  // namespace engine::testing
