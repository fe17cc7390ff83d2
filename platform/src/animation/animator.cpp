// The animator's settings, parameters, requests, queries and bones. Evaluation is in
// animator_evaluate.cpp.
#include "platform/animation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/src/animation/animation_system.h"

namespace engine {

// The text comes from typeInfo, which CreateBehaviours sets right after construction, so a
// behaviour's constructor cannot ask for its own name.
const std::string& StateMachineBehaviour::name() const { return typeInfo->name(); }

ENGINE_TYPE(StateMachineBehaviour, void)

void Animator::Describe(TypeBuilder<Animator>& t) {
    // Writes go through the setters because they do more than store: the controller setter
    // rebuilds behaviours and layers, and the avatar setter looks the bones up again.
    t.Property("controller", &Animator::runtimeAnimatorController, &Animator::SetRuntimeAnimatorController);
    t.Property("avatar", &Animator::avatar, &Animator::SetAvatar);
    t.Property("applyRootMotion", &Animator::applyRootMotion, &Animator::SetApplyRootMotion);
    t.Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode);
    t.Property("speed", &Animator::speed, &Animator::SetSpeed);
}

ENGINE_TYPE(Animator, Behaviour)

namespace {

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Depth first, parent itself excluded: a child's whole subtree is searched before its next
// sibling. With duplicate names the first one met in that order wins, even if another lies nearer
// the root.
Transform* FindBelow(const Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform* child = parent.GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// ---- Life cycle and binding ----

void Animator::Awake() { FindBones(); }

// The system pointer is kept so that OnDisable takes the animator out of the same system it was
// added to.
void Animator::OnEnable() {
    system = &Runtime::Current().System<AnimationSystem>();
    system->Add(*this);
}

void Animator::OnDisable() {
    // The pointer is tested because a disable may come without an enable before it.
    if (system) system->Remove(*this);
}

// Parameter writes and state requests need both halves of this test, while parameter reads ask
// only for a controller. An inactive object can therefore be read but refuses changes.
bool Animator::isInitialized() const { return hasController() && gameObject()->activeInHierarchy(); }

// Builds the new controller's behaviours first, then starts its layers and parameters afresh.
// Values set and states requested under the old controller are lost, even when the same controller
// is assigned again.
void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* value) {
    controller = value;
    CreateBehaviours();
    ResetStateMachine();
}

// Only the bones change. The binding count stays as it is, so a callback that swaps the avatar
// does not end the running evaluation, as swapping the controller does.
void Animator::SetAvatar(Avatar* value) {
    avatarAsset = value;
    FindBones();
}

// The behaviour objects are kept, so data they gathered survives a rebind, while parameters, layer
// weights and playheads return to their defaults.
void Animator::Rebind() {
    FindBones();
    ResetStateMachine();
}

// Gives this animator its own behaviour objects, with fields read from the controller's entries,
// so two animators on one controller share no behaviour state.
void Animator::CreateBehaviours() {
    behaviours.clear();
    const RuntimeAnimatorController* c = controller.Get();
    if (!c) return;
    for (const auto& layer : c->layers()) {
        for (const auto& state : layer.states) {
            for (const StateBehaviourEntry& entry : state.behaviours) {
                // The controller's reader made and filled one of each already, so this cannot fail.
                std::unique_ptr<StateMachineBehaviour> b(static_cast<StateMachineBehaviour*>(entry.type->CreateObject()));
                b->typeInfo = entry.type;
                entry.type->ReadFields(*b, *entry.fields, nullptr, {"type"});
                // The flat order of layer, state, entry is a contract: RunCallbacks finds a
                // state's behaviours at firstBehaviour + i. A state with firstBehaviour 3 and two
                // entries owns elements 3 and 4.
                behaviours.push_back(std::move(b));
            }
        }
    }
}

// Rebuilds all the run state that is indexed by the controller: values runs parallel to its
// parameters and layerRuns to its layers. Other methods use one index for both sides, so the two
// must be rebuilt together.
void Animator::ResetStateMachine() {
    // Counted before the check for a missing controller, because Evaluate and RunCallbacks compare
    // this number after callbacks. Without the count, clearing the controller from a callback
    // would let them go on with a null controller.
    ++binding;
    values.clear();
    layerRuns.clear();
    rootDeltaPosition = Vector3::zero;
    rootDeltaRotation = Quaternion::identity;
    rootVelocity = Vector3::zero;
    const RuntimeAnimatorController* c = controller.Get();
    if (!c) return;
    // Room for a frame's state calls (a layer's start, or a transition's exit and enter, and one
    // cut in), so that the first transitions after the set-up do not allocate.
    stateCalls.reserve(4 * c->layers().size());
    for (const auto& p : c->parameters()) {
        ParameterValue v;
        v.floatValue = p.defaultFloat;
        v.intValue = p.defaultInt;
        v.boolValue = p.defaultBool;
        values.push_back(v);
    }
    for (const auto& layer : c->layers()) {
        LayerRun run;
        // The first layer gets full weight whatever the controller says, and SetLayerWeight
        // refuses index 0, so it stays at 1. Later layers start at their own default.
        run.weight = layerRuns.empty() ? 1 : layer.defaultWeight;
        run.current.state = layer.defaultState;
        // Lets the first Advance fire an event placed exactly at the start time, which it would
        // otherwise count as already passed.
        run.current.fresh = true;
        layerRuns.push_back(run);
    }
}

// Records the pose the bones have at this moment as their rest pose, which WritePose puts back in
// each evaluation. Calling it while the body is posed makes that pose the new rest.
void Animator::FindBones() {
    bones.clear();
    boneIndex.fill(-1);
    const Avatar* a = avatarAsset.Get();
    // With no game object yet there is no hierarchy to search. The lists are then left empty, and
    // Awake searches again.
    if (!a || !gameObject()) return;
    for (std::size_t i = 0; i < boneIndex.size(); ++i) {
        const std::string& boneName = a->BoneName(static_cast<HumanBodyBones>(i));
        if (boneName.empty()) continue;
        Transform* found = FindBelow(*transform(), boneName);
        if (!found) continue;
        // Bones not found take no room in the list. If only bones 0 and 3 exist, boneIndex holds 0
        // and 1 for them and -1 elsewhere, and bones has two entries.
        boneIndex[i] = static_cast<int>(bones.size());
        bones.push_back({found, found->localPosition(), found->localRotation()});
    }
}

// Null means an index out of range, a bone the avatar does not name, or a name not found below
// this object.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const auto i = static_cast<std::size_t>(bone);
    if (i >= boneIndex.size() || boneIndex[i] < 0) return nullptr;
    return bones[static_cast<std::size_t>(boneIndex[i])].transform.Get();
}

// ---- Layers ----

int Animator::layerCount() const { return static_cast<int>(layerRuns.size()); }
int Animator::parameterCount() const { return static_cast<int>(values.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
    const RuntimeAnimatorController* c = controller.Get();
    if (!c) return -1;
    for (std::size_t i = 0; i < c->layers().size(); ++i) {
        if (c->layers()[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
    return layerRuns[static_cast<std::size_t>(layerIndex)].weight;
}

// Index 0 is refused along with invalid ones, which keeps the first layer at full weight. Other
// weights are clamped, so 1.4 is stored as 1.
void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex <= 0 || layerIndex >= layerCount()) return;
    layerRuns[static_cast<std::size_t>(layerIndex)].weight = Mathf::Clamp01(weight);
}

// ---- Parameters ----

Animator::ParameterValue* Animator::WritableParameter(int id, AnimatorControllerParameterType type) {
    if (!isInitialized()) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return nullptr;
    }
    // The cast is sound because this method is not const, so values is writable here. Sharing the
    // lookup gives reads and writes the same type check, so SetBool also accepts a trigger.
    return const_cast<ParameterValue*>(ReadableParameter(id, type));
}

// Finds the value by way of the controller's parameter list. Each failure logs a warning and gives
// null, which the getters turn into 0 or false and the setters into no change.
const Animator::ParameterValue* Animator::ReadableParameter(int id, AnimatorControllerParameterType type) const {
    const RuntimeAnimatorController* c = controller.Get();
    if (!c) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return nullptr;
    }
    const int index = c->FindParameter(id);
    if (index < 0) {
        Debug::LogWarning("Parameter with hash " + std::to_string(id) + " does not exist.", this);
        return nullptr;
    }
    const AnimatorControllerParameter& p = c->parameters()[static_cast<std::size_t>(index)];
    // A trigger reads as a bool.
    const bool fits = p.type == type || (type == AnimatorControllerParameterType::Bool && p.type == AnimatorControllerParameterType::Trigger);
    if (!fits) {
        Debug::LogWarning("Parameter type mismatch: '" + p.name + "' is a " + TypeName(p.type) + ", not a " + TypeName(type) + ".", this);
        return nullptr;
    }
    // The controller's index fits here because ResetStateMachine fills values in the order of the
    // parameters.
    return &values[static_cast<std::size_t>(index)];
}

void Animator::SetFloat(int id, float value) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Float)) p->floatValue = value;
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Float)) {
        // The damping velocity is stored with the parameter, so successive calls continue one
        // smooth motion. The value moves only when this is called, so a caller has to repeat the
        // call each frame until the target is reached.
        p->floatValue = Mathf::SmoothDamp(p->floatValue, value, p->dampVelocity, dampTime, Mathf::Infinity, deltaTime);
    }
}

float Animator::GetFloat(int id) const {
    const ParameterValue* p = ReadableParameter(id, AnimatorControllerParameterType::Float);
    return p ? p->floatValue : 0;
}

void Animator::SetInteger(int id, int value) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(int id) const {
    const ParameterValue* p = ReadableParameter(id, AnimatorControllerParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetBool(int id, bool value) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(int id) const {
    const ParameterValue* p = ReadableParameter(id, AnimatorControllerParameterType::Bool);
    return p && p->boolValue;
}

// Stays set until a transition that has it as a condition is taken, or until ResetTrigger. It is
// not cleared at the end of a frame, so a trigger set early waits for its transition.
void Animator::SetTrigger(int id) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(int id) {
    if (ParameterValue* p = WritableParameter(id, AnimatorControllerParameterType::Trigger)) p->boolValue = false;
}

// ---- Requests ----

int Animator::RequestState(int stateNameHash, int layer, const char* caller) const {
    // Checks a request and turns the hash into a state index within the layer, or -1 after a
    // warning. A negative layer is refused, not taken to mean a search of every layer.
    if (!isInitialized()) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return -1;
    }
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogWarning(std::string(caller) + ": invalid layer index " + std::to_string(layer), this);
        return -1;
    }
    const auto& states = controller->layers()[static_cast<std::size_t>(layer)].stateByHash;
    auto it = states.find(stateNameHash);
    if (it == states.end()) {
        Debug::LogWarning(std::string(caller) + ": State could not be found", this);
        return -1;
    }
    return it->second;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

// Only stores the request; StepLayer applies it in the next evaluation. Until then queries still
// report the old state, and a second Play or CrossFade on the same layer replaces this one.
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    const int state = RequestState(stateNameHash, layer, "Animator.Play");
    if (state < 0) return;
    LayerRun& r = layerRuns[static_cast<std::size_t>(layer)];
    r.requestState = state;
    r.requestTime = normalizedTime;
    // A negative duration marks a direct switch for ApplyRequest.
    r.requestDuration = -1;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
}

void Animator::CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    const int state = RequestState(stateNameHash, layer, "Animator.CrossFade");
    if (state < 0) return;
    LayerRun& r = layerRuns[static_cast<std::size_t>(layer)];
    r.requestState = state;
    r.requestTime = normalizedTimeOffset;
    // Clamped at 0 so that a negative argument is not taken for Play's mark. The unit is the
    // current clip's length, and ApplyRequest turns it into seconds when the request is applied.
    r.requestDuration = Mathf::Max(normalizedTransitionDuration, 0.0f);
}

// Holds for one step only, as StepLayer clears the flag, so a caller that steers the playhead must
// set it before each evaluation. In a transition it steers the current state, not the next.
void Animator::ScriptNormalizedTime(float normalizedTime, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    LayerRun& r = layerRuns[static_cast<std::size_t>(layer)];
    r.scripted = true;
    r.scriptedTime = normalizedTime;
}

// Replaces the clips' root motion in MoveRoot. Unlike a scripted time, it is not cleared after
// use, so the last velocity keeps moving the body until another is given.
void Animator::ScriptRootMotion(const Vector3& velocity, float angularSpeed) {
    scriptedRoot = true;
    scriptedVelocity = velocity;
    scriptedTurnRate = angularSpeed;
}

// ---- Queries ----

const AnimatorState& Animator::StateOf(int layerIndex, const Playhead& playhead) const {
    // Nothing is checked here: the caller must have a controller, a valid layer and a playhead
    // with a state. InfoOf tests for state -1 before it comes here.
    return controller->layers()[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(playhead.state)];
}

// The parameter multiplies the state's own speed: a speed of 2 with a parameter at 0.5 gives 1. An
// index below 0 means no parameter and a factor of 1.
float Animator::StateRate(const AnimatorState& state) const {
    const float multiplier = state.speedParameter >= 0 ? values[static_cast<std::size_t>(state.speedParameter)].floatValue : 1;
    return state.speed * multiplier;
}

AnimatorStateInfo Animator::InfoOf(int layerIndex, const Playhead& playhead) const {
    AnimatorStateInfo info;
    if (playhead.state < 0) return info;
    const AnimatorState& s = StateOf(layerIndex, playhead);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    // Not wrapped: on a looping state 2.25 means two full loops and a quarter of the third.
    info.normalizedTime = playhead.time;
    info.length = s.clip.length();
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? values[static_cast<std::size_t>(s.speedParameter)].floatValue : 1;
    info.loop = s.clip.isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (!hasController() || layerIndex < 0 || layerIndex >= layerCount()) return {};
    return InfoOf(layerIndex, layerRuns[static_cast<std::size_t>(layerIndex)].current);
}

// Outside a transition the result is a default info, the same as for an invalid layer.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    if (!IsInTransition(layerIndex)) return {};
    return InfoOf(layerIndex, layerRuns[static_cast<std::size_t>(layerIndex)].next);
}

bool Animator::IsInTransition(int layerIndex) const {
    if (!hasController() || layerIndex < 0 || layerIndex >= layerCount()) return false;
    return layerRuns[static_cast<std::size_t>(layerIndex)].inTransition;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
    if (!hasController() || layerIndex < 0 || layerIndex >= layerCount()) return {};
    const LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    const float blend = r.inTransition && r.duration > 0 ? Mathf::Clamp01(r.elapsed / r.duration) : 0;
    // The layer's weight is shared out between the two states. With weight 0.8 and 0.1 of 0.4
    // seconds elapsed, blend is 0.25: this clip gets 0.6 and the next gets 0.2.
    return {{&StateOf(layerIndex, r.current).clip, r.weight * (1 - blend)}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    if (!IsInTransition(layerIndex)) return {};
    const LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    const float blend = r.duration > 0 ? Mathf::Clamp01(r.elapsed / r.duration) : 1;
    return {{&StateOf(layerIndex, r.next).clip, r.weight * blend}};
}

// While OnAnimatorMove runs, the animator has not yet moved the body itself, so this and
// rootRotation give the pose that the step asks for.
Vector3 Animator::rootPosition() const { return transform()->position() + rootDeltaPosition; }
Quaternion Animator::rootRotation() const { return transform()->rotation() * rootDeltaRotation; }

// ---- IK records ----

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Mathf::Clamp01(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Mathf::Clamp01(weight); }

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
    hints[static_cast<std::size_t>(hint)].position = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    hints[static_cast<std::size_t>(hint)].positionWeight = Mathf::Clamp01(weight);
}

// Each of the five weights is clamped to 0..1 on its own; they are not scaled to add up to 1.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    lookAtWeight = {Mathf::Clamp01(weight), Mathf::Clamp01(bodyWeight), Mathf::Clamp01(headWeight), Mathf::Clamp01(eyesWeight),
                    Mathf::Clamp01(clampWeight)};
}

}  // namespace engine
