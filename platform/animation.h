// The animator: one state machine per layer, read from a controller file, driving clip
// playheads, animation events, state behaviours, root motion and the IK pass of a body.
//
// A controller is content (content/resources/<path>.controller.json, format in
// content/README.md). Its parameters are addressed by `Animator::StringToHash(name)`. Clips
// carry no curves: a clip is a length, a loop flag, a root-motion velocity and turn rate, and
// events at times. Bones are named child transforms of the body, mapped by an avatar
// (<path>.avatar.json); each evaluation writes their rest pose, the stand-in for a clip's pose.
//
// Calls that steer the state machine (parameters, Play, CrossFade) take effect at the next
// evaluation, so right after SetTrigger the current state is still the one being left.
// An animator evaluates once per frame after Update and the tweens (Normal, UnscaledTime), or
// once per physics step after FixedUpdate and before the simulation (AnimatePhysics). One
// evaluation: playheads and transitions, then animation events, state-behaviour calls, root
// motion (OnAnimatorMove receivers, or applied to the transform), and OnAnimatorIK.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/engine/resources.h"
#include "platform/math.h"
#include "platform/reflect.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Animator;
class Transform;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
// Which transitions may cut into a running transition: those leaving its source state, its
// destination state, or both in the order given.
enum class TransitionInterruptionSource { None, Source, Destination, SourceThenDestination, DestinationThenSource };

enum class HumanBodyBones {
    Hips, Spine, Chest, Neck, Head,
    LeftUpperArm, LeftLowerArm, LeftHand, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes, RightUpperLeg, RightLowerLeg, RightFoot, RightToes,
    LastBone
};
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    MessageArg argument;
};

class AnimationClip {
public:
    const std::string& name() const { return clipName; }
    float length() const { return clipLength; }
    bool isLooping() const { return loop; }
    // Root motion at speed 1, in the body's own space: metres per second, degrees per second about up.
    Vector3 averageSpeed() const { return velocity; }
    float averageAngularSpeed() const { return turnRate; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return clipEvents; }

private:
    friend class ControllerReader;
    std::string clipName;
    float clipLength = 1;
    bool loop = false;
    Vector3 velocity = Vector3::zero;
    float turnRate = 0;
    std::vector<AnimationEvent> clipEvents;
};

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destination = 0;  // index into the layer's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;    // normalised time of the source state
    float duration = 0;    // seconds
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    bool canTransitionToSelf = true;  // Any State transitions only
};

struct StateBehaviourEntry {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const Json> fields;  // the controller's object for it, "type" included
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // StringToHash("<layer>.<state>")
    std::string tag;
    int tagHash = 0;
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    AnimationClip clip;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<StateBehaviourEntry> behaviours;
    int firstBehaviour = 0;  // index of its first behaviour among the controller's behaviours
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    bool iKPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    // Short and full-path hashes to state indices.
    std::unordered_map<int, int> stateByHash;
};

// A controller: shared, read-only data; each animator keeps its own playheads and parameters.
class RuntimeAnimatorController final : public Object {
public:
    // Reads a controller description; throws ContentError naming `source` and the place.
    static std::unique_ptr<RuntimeAnimatorController> Parse(const Json& description, std::string name,
                                                            std::string_view source);

    const std::string& name() const override { return controllerName; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return params; }
    const std::vector<AnimatorControllerLayer>& layers() const { return controllerLayers; }
    std::vector<const AnimationClip*> animationClips() const;
    // The parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;

private:
    friend class ControllerReader;
    std::string controllerName;
    std::vector<AnimatorControllerParameter> params;
    std::unordered_map<int, int> parameterByHash;
    std::vector<AnimatorControllerLayer> controllerLayers;
    int behaviours = 0;
};

// A humanoid bone map: each bone is the name of a transform under the body.
class Avatar final : public Object {
public:
    static std::unique_ptr<Avatar> Parse(const Json& description, std::string name, std::string_view source);

    const std::string& name() const override { return avatarName; }
    // Empty when the bone is not mapped.
    const std::string& BoneName(HumanBodyBones bone) const { return bones[static_cast<std::size_t>(bone)]; }

private:
    std::string avatarName;
    std::array<std::string, static_cast<std::size_t>(HumanBodyBones::LastBone)> bones;
};

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    // Grows without bound: the integer part counts the loops played, for clips that do not loop too.
    float normalizedTime = 0;
    float length = 0;  // the clip's length in seconds
    float speed = 0;
    float speedMultiplier = 1;
    bool loop = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;
};

struct LookAtWeights {
    float weight = 0;
    float bodyWeight = 0;
    float headWeight = 1;
    float eyesWeight = 0;
    float clampWeight = 0.5f;
};

// Code run by a state: one instance per animator per state. Register types with ENGINE_TYPE
// (base StateMachineBehaviour); a controller names them, and may set their fields.
class StateMachineBehaviour : public Object {
public:
    const std::string& name() const override;
    const TypeInfo& type() const { return *typeInfo; }

    virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}

private:
    friend class Animator;
    const TypeInfo* typeInfo = nullptr;
};

class Animator final : public Behaviour {
public:
    // CRC-32 of the name: stable across runs and builds.
    static int StringToHash(std::string_view name);

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller.Get(); }
    // Restarts the state machine on the new controller with new state behaviours; null removes it.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* value);
    bool hasController() const { return controller.Get() != nullptr; }
    // A controller on an active object: only then are parameter writes kept.
    bool isInitialized() const;
    Avatar* avatar() const { return avatarAsset.Get(); }
    // Finds the bones of the new avatar.
    void SetAvatar(Avatar* value);

    float speed() const { return playbackSpeed; }
    void SetSpeed(float value) { playbackSpeed = value; }
    bool applyRootMotion() const { return applyRoot; }
    void SetApplyRootMotion(bool value) { applyRoot = value; }
    AnimatorUpdateMode updateMode() const { return mode; }
    void SetUpdateMode(AnimatorUpdateMode value) { mode = value; }

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    // The base layer's weight is always 1.
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);
    int parameterCount() const;

    // Parameters. An unknown id or a type mismatch logs a warning and changes nothing.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // Moves toward `value` by a smooth damp of `dampTime` over `deltaTime`.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    // A trigger stays set until a transition takes it or ResetTrigger clears it.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // Jumps to a state at the next evaluation; the state is entered again if it is the current one.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0);
    // Blends to a state at the next evaluation over a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = 0,
                   float normalizedTimeOffset = 0);
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = 0, float normalizedTimeOffset = 0);
    // Finds the bones again, keeps their current pose as the rest pose, and restarts every layer
    // at its default state with the default parameters. No OnStateExit is called.
    void Rebind();

    // During a transition the current state is its source and the next state its destination.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // All zero when not in transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;

    // Null when the avatar does not map the bone or no transform has that name.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // Root motion of the last evaluation, in world space.
    Vector3 deltaPosition() const { return rootDeltaPosition; }
    Quaternion deltaRotation() const { return rootDeltaRotation; }
    // deltaPosition over the evaluation's time step; zero when no time passed.
    Vector3 velocity() const { return rootVelocity; }
    // The body's pose with the last evaluation's root motion applied.
    Vector3 rootPosition() const;
    Quaternion rootRotation() const;

    // IK goals, hints and look-at, recorded for OnAnimatorIK; weights are clamped to 0..1.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hints[static_cast<std::size_t>(hint)].position; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints[static_cast<std::size_t>(hint)].positionWeight; }
    void SetLookAtPosition(const Vector3& position) { lookAt = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    Vector3 lookAtPosition() const { return lookAt; }
    const LookAtWeights& lookAtWeights() const { return lookAtWeight; }

    // The first state behaviour of type T, or null.
    template <class T> T* GetBehaviour() const;

    // Test hooks, standing in for authored clips.
    // At the next evaluation the layer's current playhead moves to `normalizedTime` instead of
    // advancing: events it passes fire and exit times see it.
    void ScriptNormalizedTime(float normalizedTime, int layer = 0);
    // Replaces the base layer's root motion until cleared: body-space metres and degrees per second.
    void ScriptRootMotion(const Vector3& velocity, float angularSpeed);
    void ClearScriptedRootMotion() { scriptedRoot = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Animator>& t);

private:
    friend class AnimationSystem;
    struct Playhead {
        int state = -1;
        float time = 0;      // normalised, unbounded
        float previous = 0;  // before the last advance
        bool fresh = false;  // not advanced since it entered: an event at its start time still fires
        bool enteredNow = false;
    };
    struct LayerRun {
        Playhead current;
        Playhead next;
        bool started = false;  // the default state's OnStateEnter has been queued
        bool inTransition = false;
        const AnimatorStateTransition* transition = nullptr;  // null for CrossFade
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
        // Play (requestDuration < 0) or CrossFade, applied at the next evaluation.
        int requestState = -1;
        float requestTime = 0;
        float requestDuration = -1;
        bool scripted = false;
        float scriptedTime = 0;
    };
    struct StateCall {
        int layer = 0;
        int state = 0;
        float time = 0;
        bool enter = false;
    };
    struct FiredEvent {
        const AnimationEvent* event = nullptr;
        const AnimationClip* clip = nullptr;
    };
    struct ParameterValue {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;
        float dampVelocity = 0;
    };
    struct IKGoalRecord {
        Vector3 position = Vector3::zero;
        Quaternion rotation = Quaternion::identity;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    struct IKHintRecord {
        Vector3 position = Vector3::zero;
        float positionWeight = 0;
    };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
    };

    // One evaluation over `deltaTime` seconds of the animator's clock.
    void Evaluate(float deltaTime);
    void StepLayer(int layerIndex, float deltaTime);
    void Advance(int layerIndex, Playhead& playhead, float seconds, bool scripted, float scriptedTime);
    const AnimatorStateTransition* FindTransition(int layerIndex, const std::vector<AnimatorStateTransition>& list,
                                                  const Playhead& source, bool anyState,
                                                  const AnimatorStateTransition* skip = nullptr) const;
    bool ConditionsHold(const AnimatorStateTransition& transition) const;
    void StartTransition(int layerIndex, const AnimatorStateTransition* transition, int destination, float duration,
                         float offset);
    void FinishTransition(int layerIndex);
    void TakeTriggers(const AnimatorStateTransition& transition);
    void Enter(int layerIndex, Playhead& playhead, int state, float normalizedTime);
    void Exit(int layerIndex, const Playhead& playhead);
    void ApplyRequest(int layerIndex);
    void RunCallbacks();
    void FireEvent(const AnimationEvent& event, const AnimationClip& clip);
    void MoveRoot(float clockDelta);
    Vector3 LayerZeroMotion(float& turn) const;

    void ResetStateMachine();
    void CreateBehaviours();
    void FindBones();
    void WritePose();
    float StateRate(const AnimatorState& state) const;
    AnimatorStateInfo InfoOf(int layerIndex, const Playhead& playhead) const;
    const AnimatorState& StateOf(int layerIndex, const Playhead& playhead) const;
    int RequestState(int stateNameHash, int layer, const char* caller) const;
    ParameterValue* WritableParameter(int id, AnimatorControllerParameterType type);
    const ParameterValue* ReadableParameter(int id, AnimatorControllerParameterType type) const;
    const IKGoalRecord& Goal(AvatarIKGoal goal) const { return goals[static_cast<std::size_t>(goal)]; }
    IKGoalRecord& Goal(AvatarIKGoal goal) { return goals[static_cast<std::size_t>(goal)]; }

    Ref<RuntimeAnimatorController> controller;
    Ref<Avatar> avatarAsset;
    float playbackSpeed = 1;
    bool applyRoot = false;
    AnimatorUpdateMode mode = AnimatorUpdateMode::Normal;

    std::vector<ParameterValue> values;
    std::vector<LayerRun> layerRuns;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    std::vector<StateCall> stateCalls;
    std::vector<FiredEvent> firedEvents;
    // Moves on with every controller swap and Rebind; callbacks of an older binding are dropped.
    unsigned binding = 0;

    std::vector<Bone> bones;
    std::array<int, static_cast<std::size_t>(HumanBodyBones::LastBone)> boneIndex{};

    Vector3 rootDeltaPosition = Vector3::zero;
    Quaternion rootDeltaRotation = Quaternion::identity;
    Vector3 rootVelocity = Vector3::zero;
    bool scriptedRoot = false;
    Vector3 scriptedVelocity = Vector3::zero;
    float scriptedTurnRate = 0;

    std::array<IKGoalRecord, 4> goals{};
    std::array<IKHintRecord, 4> hints{};
    Vector3 lookAt = Vector3::zero;
    LookAtWeights lookAtWeight;

    class AnimationSystem* system = nullptr;
    int systemSlot = -1;
};

template <class T>
T* Animator::GetBehaviour() const {
    for (const auto& b : behaviours) {
        if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
    }
    return nullptr;
}

// Controllers and avatars by path from content/resources/ (<path>.controller.json,
// <path>.avatar.json); kept once loaded. A missing or malformed file logs an error and gives none.
template <> RuntimeAnimatorController* Resources::Load<RuntimeAnimatorController>(std::string_view path);
template <> Avatar* Resources::Load<Avatar>(std::string_view path);

// Scene files name controllers and avatars by path.
template <>
struct FieldCodec<RuntimeAnimatorController*> {
    static void Read(const Json& v, RuntimeAnimatorController*& out, ReferenceResolver*);
    static void Write(const RuntimeAnimatorController* v, Json& out) { detail::WriteName(v, out); }
    static void Copy(RuntimeAnimatorController*& d, RuntimeAnimatorController* s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Avatar*> {
    static void Read(const Json& v, Avatar*& out, ReferenceResolver*);
    static void Write(const Avatar* v, Json& out) { detail::WriteName(v, out); }
    static void Copy(Avatar*& d, Avatar* s, const CloneMap&) { d = s; }
};

}  // namespace engine
