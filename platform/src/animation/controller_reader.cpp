// Reads controller and avatar descriptions. Every error names the place in the file, so a
// typo in content stops the load with a message rather than a state machine that never moves.
#include "platform/animation.h"
#include "platform/json.h"

#include <algorithm>
#include <initializer_list>

namespace engine {
namespace {

// The position of a name here is the index Avatar::Parse writes to in the avatar's bones, so the
// order has to follow HumanBodyBones. The array's size comes from LastBone: one name too many does
// not compile, while one too few leaves a null pointer at the end that the name search would then
// compare against.
constexpr std::array<const char*, static_cast<std::size_t>(HumanBodyBones::LastBone)> kBoneNames = {
    "Hips", "Spine", "Chest", "Neck", "Head",
    "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes", "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes",
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

// Rejects a member that is not in the allowed list, which is how a misspelt key such as "lop" for
// "loop" becomes an error and not a silently used default. A member added to the format must be
// added to the matching list as well.
void CheckObject(const Json& value, const std::string& where, std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) Fail(where, "expected an object");
    for (const auto& [key, member] : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(where, "unknown member '" + key + "'");
    }
}

// Null means the key is absent. A key written with a JSON null still yields a pointer, so the
// helpers below treat it as a value of the wrong kind and not as a request for the default.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Without a fallback the member is required. The fallback replaces only a missing member: an empty
// string written in the file is still an error.
std::string Text(const Json& object, const char* key, const std::string& where, const std::string* fallback = nullptr) {
    const Json* v = Member(object, key);
    if (!v) {
        if (fallback) return *fallback;
        Fail(where, "'" + std::string(key) + "' is missing");
    }
    if (!v->is_string() || v->get<std::string>().empty()) Fail(where + "." + key, "expected a non-empty text");
    return v->get<std::string>();
}

float Number(const Json& object, const char* key, const std::string& where, float fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(where + "." + key, "expected a number");
    return v->get<float>();
}

bool Flag(const Json& object, const char* key, const std::string& where, bool fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(where + "." + key, "expected true or false");
    return v->get<bool>();
}

// A missing list reads the same as an empty one. The empty array is static because the result is a
// reference that has to stay valid after the call returns.
const Json& List(const Json& object, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    const Json* v = Member(object, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(where + "." + key, "expected a list");
    return *v;
}

// Turns a name into the enum value with the same index, so each name table has to list its names
// in enum order, starting at 0. The match is case-sensitive. A missing member gives the fallback,
// while a value that is not a string drops through to the error that lists the choices.
template <class E, std::size_t N>
E Choice(const Json& object, const char* key, const std::string& where, const std::array<const char*, N>& names, E fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (v->is_string()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (v->get<std::string>() == names[i]) return static_cast<E>(i);
        }
    }
    std::string expected;
    for (const char* name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
    Fail(where + "." + key, "expected one of " + expected);
}

// These tables are read both ways: Choice maps text to a value, and the condition error in
// ReadTransition maps the value back to text. Reordering one without its enum changes the meaning
// of content without any error.
constexpr std::array<const char*, 4> kParameterTypes = {"Float", "Int", "Bool", "Trigger"};
constexpr std::array<const char*, 6> kConditionModes = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
constexpr std::array<const char*, 5> kInterruptions = {"None", "Source", "Destination", "SourceThenDestination",
                                                       "DestinationThenSource"};

// Decides which comparisons make sense for a parameter type. Since a condition without "mode"
// reads as If, a condition on a Float or Int parameter has to spell out its mode or it is refused
// here.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
        case T::Float: return mode == M::Greater || mode == M::Less;
        case T::Int: return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Bool: return mode == M::If || mode == M::IfNot;
        case T::Trigger: return mode == M::If;
    }
    return false;
}

}  // namespace

// Fills one controller in a fixed order: parameters, then the states of every layer, then the
// transitions. Names are resolved to indices along the way, so whatever is named must already be
// stored. A failure leaves the controller half filled, and the caller has to discard it.
class ControllerReader {
public:
    explicit ControllerReader(RuntimeAnimatorController& c) : c(c) {}

    void Read(const Json& root) {
        CheckObject(root, "controller", {"parameters", "layers"});
        // Parameters come first because a state's speedParameter and a transition's conditions
        // look them up by name through ParameterIndex.
        const Json& parameters = List(root, "parameters", "controller");
        for (std::size_t i = 0; i < parameters.size(); ++i) ReadParameter(parameters[i], "parameters[" + std::to_string(i) + "]");
        const Json& layers = List(root, "layers", "controller");
        if (layers.empty()) Fail("layers", "a controller needs at least one layer");
        // States first, so transitions can name states listed after them.
        c.controllerLayers.resize(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) ReadLayerStates(c.controllerLayers[i], layers[i], "layers[" + std::to_string(i) + "]");
        for (std::size_t i = 0; i < layers.size(); ++i) ReadLayerTransitions(c.controllerLayers[i], layers[i], "layers[" + std::to_string(i) + "]");
    }

private:
    void ReadParameter(const Json& p, const std::string& where) {
        CheckObject(p, where, {"name", "type", "default"});
        AnimatorControllerParameter param;
        param.name = Text(p, "name", where);
        param.nameHash = Animator::StringToHash(param.name);
        param.type = Choice(p, "type", where, kParameterTypes, AnimatorControllerParameterType::Float);
        // Choice quietly turns a missing type into Float, so presence is tested separately. This
        // happens before the default is read, because the type decides what kind of default is
        // accepted.
        if (!Member(p, "type")) Fail(where, "'type' is missing");
        if (const Json* d = Member(p, "default")) {
            switch (param.type) {
                case AnimatorControllerParameterType::Float:
                    if (!d->is_number()) Fail(where + ".default", "expected a number");
                    param.defaultFloat = d->get<float>();
                    break;
                case AnimatorControllerParameterType::Int:
                    // A value such as 2.5 is refused here and not cut down to 2.
                    if (!d->is_number_integer()) Fail(where + ".default", "expected a whole number");
                    param.defaultInt = d->get<int>();
                    break;
                case AnimatorControllerParameterType::Bool:
                    if (!d->is_boolean()) Fail(where + ".default", "expected true or false");
                    param.defaultBool = d->get<bool>();
                    break;
                case AnimatorControllerParameterType::Trigger:
                    Fail(where + ".default", "a trigger has no default");
            }
        }
        // Duplicates are found by hash, so two different names that share a hash would be refused
        // as well.
        if (c.parameterByHash.contains(param.nameHash)) Fail(where, "parameter '" + param.name + "' is listed twice");
        // The index is the size of params before the push below, so the first parameter gets 0 and
        // the second 1. Swapping the two lines would make each index point one past its parameter.
        c.parameterByHash.emplace(param.nameHash, static_cast<int>(c.params.size()));
        c.params.push_back(std::move(param));
    }

    // First pass over a layer: stores its states and their name lookups but leaves the transitions
    // alone. The layer name has to be set before the loop, since ReadState builds each full path
    // from it.
    void ReadLayerStates(AnimatorControllerLayer& layer, const Json& l, const std::string& where) {
        CheckObject(l, where, {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
        layer.name = Text(l, "name", where);
        // An out-of-range weight is pulled into 0 to 1 and is not an error, so 1.4 becomes 1.
        layer.defaultWeight = Mathf::Clamp01(Number(l, "weight", where, 1));
        layer.iKPass = Flag(l, "ikPass", where, false);
        const Json& states = List(l, "states", where);
        if (states.empty()) Fail(where + ".states", "a layer needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string at = where + ".states[" + std::to_string(i) + "]";
            AnimatorState state = ReadState(layer, states[i], at);
            const int index = static_cast<int>(layer.states.size());
            if (layer.stateByHash.contains(state.nameHash)) Fail(at, "state '" + state.name + "' is listed twice");
            // Both hashes lead to the same index, so state "Run" in layer "Base" can be found as
            // "Run" or as "Base.Run".
            layer.stateByHash.emplace(state.nameHash, index);
            layer.stateByHash.emplace(state.fullPathHash, index);
            layer.states.push_back(std::move(state));
        }
        // Resolved after the loop, when all the layer's states are in stateByHash. Without the
        // member, the layer keeps the defaultState it was constructed with.
        if (Member(l, "defaultState")) layer.defaultState = StateIndex(layer, Text(l, "defaultState", where), where + ".defaultState");
    }

    // Builds a state without its transitions. "transitions" is still in the allowed list because
    // the member check for a state happens only here, while ReadLayerTransitions reads that list
    // later.
    AnimatorState ReadState(const AnimatorControllerLayer& layer, const Json& s, const std::string& where) {
        CheckObject(s, where, {"name", "tag", "speed", "speedParameter", "clip", "behaviours", "transitions"});
        AnimatorState state;
        state.name = Text(s, "name", where);
        state.nameHash = Animator::StringToHash(state.name);
        state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
        if (Member(s, "tag")) state.tag = Text(s, "tag", where);
        state.tagHash = state.tag.empty() ? 0 : Animator::StringToHash(state.tag);
        state.speed = Number(s, "speed", where, 1);
        if (Member(s, "speedParameter")) {
            state.speedParameter = ParameterIndex(Text(s, "speedParameter", where), where + ".speedParameter");
            // ParameterIndex throws instead of returning a negative index, so the cast and the
            // lookup stay in range.
            if (c.params[static_cast<std::size_t>(state.speedParameter)].type != AnimatorControllerParameterType::Float) {
                Fail(where + ".speedParameter", "a speed multiplier is a Float parameter");
            }
        }
        const Json* clip = Member(s, "clip");
        if (!clip) Fail(where, "'clip' is missing");
        state.clip = ReadClip(*clip, state.name, where + ".clip");
        const Json& behaviours = List(s, "behaviours", where);
        // Behaviours are numbered across the whole controller, and each state remembers where its
        // run begins. With the count at 0, a state with 2 behaviours starts at 0, the next one
        // with 3 starts at 2, and the count ends at 5.
        state.firstBehaviour = c.behaviours;
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            state.behaviours.push_back(ReadBehaviour(behaviours[i], where + ".behaviours[" + std::to_string(i) + "]"));
        }
        c.behaviours += static_cast<int>(state.behaviours.size());
        return state;
    }

    // Reads a clip, which takes the state's name when it has none of its own. The length is
    // checked before the events because each event time is compared with it.
    AnimationClip ReadClip(const Json& j, const std::string& stateName, const std::string& where) {
        CheckObject(j, where, {"name", "length", "loop", "velocity", "turnRate", "events"});
        AnimationClip clip;
        clip.clipName = Text(j, "name", where, &stateName);
        clip.clipLength = Number(j, "length", where, 0);
        // A missing length reads as 0 and fails here too, which makes the member required.
        if (!(clip.clipLength > 0)) Fail(where + ".length", "a clip needs a length above 0 seconds");
        clip.loop = Flag(j, "loop", where, false);
        if (const Json* v = Member(j, "velocity")) {
            try {
                // ReadFloats gets the address of x and a count of 3, so this relies on Vector3
                // holding x, y and z next to each other. Its error is caught and thrown again to
                // add the place in the file.
                detail::ReadFloats(*v, &clip.velocity.x, 3, "[x, y, z]");
            } catch (const ContentError& e) {
                Fail(where + ".velocity", e.what());
            }
        }
        clip.turnRate = Number(j, "turnRate", where, 0);
        const Json& events = List(j, "events", where);
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string at = where + ".events[" + std::to_string(i) + "]";
            CheckObject(events[i], at, {"time", "function", "argument"});
            AnimationEvent event;
            if (!Member(events[i], "time")) Fail(at, "'time' is missing");
            event.time = Number(events[i], "time", at, 0);
            // Both ends are included: in a clip of 1.5 seconds, events at 0 and at 1.5 pass, and
            // one at 1.6 fails.
            if (event.time < 0 || event.time > clip.clipLength) Fail(at + ".time", "an event lies within its clip");
            event.functionName = Text(events[i], "function", at);
            if (const Json* arg = Member(events[i], "argument")) {
                if (arg->is_string()) {
                    event.argument = arg->get<std::string>();
                } else if (arg->is_number_integer()) {
                    event.argument = arg->get<int>();
                } else if (arg->is_number()) {
                    event.argument = arg->get<float>();
                } else {
                    Fail(at + ".argument", "expected a text or a number");
                }
            }
            clip.clipEvents.push_back(std::move(event));
        }
        // The file may list events in any order; afterwards they are sorted by time. The sort is
        // stable, so events at the same time keep their order from the file.
        std::stable_sort(clip.clipEvents.begin(), clip.clipEvents.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    }

    // Accepts only types derived from StateMachineBehaviour. There is no fixed member list to
    // check against, because the fields depend on the type that is named. The probe object is
    // dropped on return; the entry keeps the type and the description.
    StateBehaviourEntry ReadBehaviour(const Json& b, const std::string& where) {
        if (!b.is_object()) Fail(where, "expected an object");
        const std::string typeName = Text(b, "type", where);
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!type || !type->IsA(TypeInfo::Of<StateMachineBehaviour>())) Fail(where + ".type", "no state behaviour named '" + typeName + "'");
        // Read the fields into a probe now, so a bad field fails the load and not each animator.
        std::unique_ptr<Object> probe(type->CreateObject());
        if (!probe) Fail(where + ".type", "'" + typeName + "' cannot be created");
        try {
            type->ReadFields(*probe, b, nullptr, {"type"});
        } catch (const ContentError& e) {
            Fail(where, e.what());
        }
        // The JSON is copied into shared storage, so the entry does not depend on the parsed
        // document staying alive.
        return {type, std::make_shared<const Json>(b)};
    }

    // Second pass over a layer. It relies on ReadLayerStates having stored exactly one state per
    // JSON entry in the same order, so that states[i] and layer.states[i] are the same state.
    void ReadLayerTransitions(AnimatorControllerLayer& layer, const Json& l, const std::string& where) {
        const Json& states = List(l, "states", where);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string at = where + ".states[" + std::to_string(i) + "]";
            const Json& transitions = List(states[i], "transitions", at);
            for (std::size_t k = 0; k < transitions.size(); ++k) {
                layer.states[i].transitions.push_back(
                    ReadTransition(layer, transitions[k], at + ".transitions[" + std::to_string(k) + "]", false));
            }
        }
        const Json& any = List(l, "anyState", where);
        for (std::size_t k = 0; k < any.size(); ++k) {
            layer.anyStateTransitions.push_back(ReadTransition(layer, any[k], where + ".anyState[" + std::to_string(k) + "]", true));
        }
    }

    // Resolves the destination and the condition parameters to indices. The destination is
    // searched in this layer alone, so a transition cannot lead into another layer.
    AnimatorStateTransition ReadTransition(const AnimatorControllerLayer& layer, const Json& t, const std::string& where,
                                           bool anyState) {
        // A transition from any state may say whether it can re-enter the current state, but it
        // may not have an exit time. By the check at the end of this method it therefore needs at
        // least one condition.
        if (anyState) {
            CheckObject(t, where, {"to", "conditions", "duration", "interruption", "canTransitionToSelf"});
        } else {
            CheckObject(t, where, {"to", "conditions", "exitTime", "duration", "interruption"});
        }
        AnimatorStateTransition transition;
        transition.destination = StateIndex(layer, Text(t, "to", where), where + ".to");
        // Presence decides, not the value: an exitTime of 0 is still an exit time, which the
        // number alone could not tell from a missing one.
        transition.hasExitTime = Member(t, "exitTime") != nullptr;
        transition.exitTime = Number(t, "exitTime", where, 0);
        if (transition.exitTime < 0) Fail(where + ".exitTime", "expected 0 or more");
        transition.duration = Number(t, "duration", where, 0.25f);
        if (transition.duration < 0) Fail(where + ".duration", "expected 0 or more seconds");
        transition.interruptionSource = Choice(t, "interruption", where, kInterruptions, TransitionInterruptionSource::None);
        transition.canTransitionToSelf = Flag(t, "canTransitionToSelf", where, true);
        const Json& conditions = List(t, "conditions", where);
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const std::string at = where + ".conditions[" + std::to_string(i) + "]";
            CheckObject(conditions[i], at, {"parameter", "mode", "threshold"});
            AnimatorCondition condition;
            condition.parameter = ParameterIndex(Text(conditions[i], "parameter", at), at + ".parameter");
            condition.mode = Choice(conditions[i], "mode", at, kConditionModes, AnimatorConditionMode::If);
            condition.threshold = Number(conditions[i], "threshold", at, 0);
            const auto type = c.params[static_cast<std::size_t>(condition.parameter)].type;
            if (!ModeFits(condition.mode, type)) {
                // Both values came through Choice, so they are valid indices into the name tables.
                // An example of the message is "If does not apply to a Float parameter".
                Fail(at + ".mode", std::string(kConditionModes[static_cast<std::size_t>(condition.mode)]) + " does not apply to a " +
                                       kParameterTypes[static_cast<std::size_t>(type)] + " parameter");
            }
            transition.conditions.push_back(condition);
        }
        // With neither a condition nor an exit time, nothing would say when the transition is to
        // be taken.
        if (transition.conditions.empty() && !transition.hasExitTime) Fail(where, "a transition needs conditions or an exit time");
        return transition;
    }

    // Compares hashes, so the name may be the short one or the full path with the layer name in
    // front.
    int StateIndex(const AnimatorControllerLayer& layer, const std::string& name, const std::string& where) const {
        auto it = layer.stateByHash.find(Animator::StringToHash(name));
        if (it == layer.stateByHash.end()) Fail(where, "no state named '" + name + "' in layer '" + layer.name + "'");
        return it->second;
    }

    // Turns the -1 of FindParameter into a load error, so callers can use the result as an index
    // without testing it.
    int ParameterIndex(const std::string& name, const std::string& where) const {
        const int index = c.FindParameter(Animator::StringToHash(name));
        if (index < 0) Fail(where, "no parameter named '" + name + "'");
        return index;
    }

    RuntimeAnimatorController& c;
};

// Puts the source in front of the path that the reader built, giving for instance "<source>:
// layers[0].states[2].clip.length: a clip needs a length above 0 seconds". On an error the
// unique_ptr frees the partly filled controller, so callers get a complete one or an exception.
std::unique_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Parse(const Json& description, std::string name,
                                                                            std::string_view source) {
    auto controller = std::make_unique<RuntimeAnimatorController>();
    controller->controllerName = std::move(name);
    try {
        ControllerReader(*controller).Read(description);
    } catch (const ContentError& e) {
        throw ContentError(std::string(source) + ": " + e.what());
    }
    return controller;
}

// Returns -1 for an unknown hash, so the result has to be tested before it is used as an index.
int RuntimeAnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash.find(nameHash);
    return it == parameterByHash.end() ? -1 : it->second;
}

// Gives one pointer per state, layer by layer, so clips with equal names are not merged. The
// pointers lead into the controller's own states and are valid only while it lives and its state
// lists do not change.
std::vector<const AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<const AnimationClip*> clips;
    for (const auto& layer : controllerLayers) {
        for (const auto& state : layer.states) clips.push_back(&state.clip);
    }
    return clips;
}

// Maps bone names to transform names. Bones that are not listed keep their initial entry and are
// not reported, so a partial or even empty map loads, while an unknown bone name or an empty
// transform name fails.
std::unique_ptr<Avatar> Avatar::Parse(const Json& description, std::string name, std::string_view source) {
    auto avatar = std::make_unique<Avatar>();
    avatar->avatarName = std::move(name);
    const std::string where = std::string(source) + ": bones";
    CheckObject(description, std::string(source), {"bones"});
    const Json* bones = Member(description, "bones");
    if (!bones || !bones->is_object()) Fail(where, "expected an object of bone names");
    for (const auto& [bone, transformName] : bones->items()) {
        auto it = std::find_if(kBoneNames.begin(), kBoneNames.end(), [&key = bone](const char* n) { return key == n; });
        if (it == kBoneNames.end()) Fail(where, "unknown bone '" + bone + "'");
        if (!transformName.is_string() || transformName.get<std::string>().empty()) Fail(where + "." + bone, "expected a transform name");
        // The distance from the start of kBoneNames is the bone's index, so "Hips" fills entry 0
        // and "Chest" entry 2.
        avatar->bones[static_cast<std::size_t>(it - kBoneNames.begin())] = transformName.get<std::string>();
    }
    return avatar;
}

}  // namespace engine
