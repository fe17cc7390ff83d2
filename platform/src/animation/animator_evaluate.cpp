// One evaluation of an animator. The state machine steps first and only queues what it
// passed (events, state enters and exits); the queued calls run after, so no callback ever
// sees the state machine half stepped.
#include "platform/animation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

#include <cmath>

namespace engine {

// Steps all layers, resets the bones, runs the queued callbacks, moves the root and last calls the
// IK receivers. The binding count is compared after callbacks, since they may replace the
// controller and the layers under this method.
void Animator::Evaluate(float deltaTime) {
    if (!controller.Get()) return;
    // Cleared here and not after use, because RunCallbacks may return early and leave entries from
    // a controller that has since been replaced.
    stateCalls.clear();
    firedEvents.clear();
    const float step = deltaTime * playbackSpeed;
    for (int i = 0; i < layerCount(); ++i) StepLayer(i, step);
    WritePose();
    const unsigned bound = binding;
    RunCallbacks();
    // A callback that swapped the controller or rebound the body ends this evaluation.
    if (binding != bound) return;
    // Gets the unscaled time: clip motion already holds the playback speed through the playheads,
    // and rootVelocity has to be per second of the caller's clock.
    MoveRoot(deltaTime);
    // The binding test comes before the body uses the controller, so a rebind by an IK receiver
    // stops the loop before the next layer is looked up.
    for (int i = 0; i < layerCount() && binding == bound; ++i) {
        if (!controller->layers()[static_cast<std::size_t>(i)].iKPass) continue;
        GameObject* object = gameObject();
        for (int c = 0; c < object->componentCount(); ++c) {
            Component* component = object->GetComponentAt(c);
            if (!(component->type().messages() & kOnAnimatorIKMessage)) continue;
            // The cast relies on types that carry this message deriving from Behaviour.
            auto* receiver = static_cast<Behaviour*>(component);
            if (receiver->isActiveAndEnabled()) Contain(receiver, [&] { receiver->OnAnimatorIK(i); });
        }
    }
}

// Order matters: a waiting request first, then the playheads, then the running transition, and
// last a new transition. A layer whose transition has just ended can thus leave its new state in
// the same step.
void Animator::StepLayer(int layerIndex, float step) {
    LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    const AnimatorControllerLayer& layer = controller->layers()[static_cast<std::size_t>(layerIndex)];
    // The default state was set without Enter, so its enter call is queued here, ahead of a
    // request that may replace it in this very step.
    if (!r.started) {
        r.started = true;
        r.current.enteredNow = true;
        stateCalls.push_back({layerIndex, r.current.state, r.current.time, true});
    }
    if (r.requestState >= 0) ApplyRequest(layerIndex);

    const bool scripted = r.scripted;
    // Cleared at once, so a scripted time serves one step and the state then runs on from there at
    // its own rate.
    r.scripted = false;
    Advance(layerIndex, r.current, step, scripted, r.scriptedTime);
    if (r.inTransition) {
        Advance(layerIndex, r.next, step, false, 0);
        // In seconds, scaled by the animator's playback speed but not by the speed of either
        // state.
        r.elapsed += step;
        const AnimatorStateTransition* cut = nullptr;
        bool fromDestination = false;
        // The running transition never cuts itself.
        const auto fromSource = [&] {
            return FindTransition(layerIndex, StateOf(layerIndex, r.current).transitions, r.current, false, r.transition);
        };
        const auto fromNext = [&] {
            return FindTransition(layerIndex, StateOf(layerIndex, r.next).transitions, r.next, false, r.transition);
        };
        // A cross-fade has no transition object, so it counts as None: conditions cannot cut it,
        // only another request can. Any-state transitions are not looked at here either.
        switch (r.transition ? r.transition->interruptionSource : TransitionInterruptionSource::None) {
            case TransitionInterruptionSource::None: break;
            case TransitionInterruptionSource::Source: cut = fromSource(); break;
            case TransitionInterruptionSource::Destination:
                cut = fromNext();
                fromDestination = cut != nullptr;
                break;
            case TransitionInterruptionSource::SourceThenDestination:
                cut = fromSource();
                if (!cut) fromDestination = (cut = fromNext()) != nullptr;
                break;
            case TransitionInterruptionSource::DestinationThenSource:
                fromDestination = (cut = fromNext()) != nullptr;
                if (!cut) cut = fromSource();
                break;
        }
        if (cut) {
            // A cut from the source drops the destination; a cut from the destination finishes
            // the running transition and starts the new one from there.
            if (fromDestination) {
                // The next state becomes the current one with its time kept, so it plays on
                // without a jump. This must come before StartTransition, which overwrites r.next.
                Exit(layerIndex, r.current);
                r.current = r.next;
            } else {
                Exit(layerIndex, r.next);
            }
            // Done only for the transition that is taken, so triggers of those merely tested stay
            // set. Layers step in order, so a trigger taken by layer 0 is already gone when layer
            // 1 looks for it.
            TakeTriggers(*cut);
            StartTransition(layerIndex, cut, cut->destination, cut->duration, 0);
        } else if (r.elapsed >= r.duration) {
            FinishTransition(layerIndex);
        }
    }
    if (!r.inTransition) {
        // Any-state transitions go before the state's own, and both wait until no transition is
        // running.
        const AnimatorStateTransition* t = FindTransition(layerIndex, layer.anyStateTransitions, r.current, true);
        if (!t) t = FindTransition(layerIndex, StateOf(layerIndex, r.current).transitions, r.current, false);
        if (t) {
            TakeTriggers(*t);
            StartTransition(layerIndex, t, t->destination, t->duration, 0);
        }
    }
}

// Takes the request off the layer and carries it out. A transition under way is dropped in favour
// of its source: with A fading to B, Play of C queues exit B, exit A, enter C.
void Animator::ApplyRequest(int layerIndex) {
    LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    const int state = r.requestState;
    r.requestState = -1;
    if (r.inTransition) {
        Exit(layerIndex, r.next);
        r.next = {};
        r.inTransition = false;
        r.transition = nullptr;
    }
    if (r.requestDuration < 0) {
        Exit(layerIndex, r.current);
        Enter(layerIndex, r.current, state, r.requestTime);
        return;
    }
    // The fraction refers to the state being left, not the target: 0.25 on a clip of 2 seconds
    // gives half a second. No transition object is passed, so no condition can interrupt the fade.
    const float seconds = r.requestDuration * StateOf(layerIndex, r.current).clip.length();
    StartTransition(layerIndex, nullptr, state, seconds, r.requestTime);
}

void Animator::Advance(int layerIndex, Playhead& playhead, float seconds, bool scripted, float scriptedTime) {
    const AnimatorState& state = StateOf(layerIndex, playhead);
    const AnimationClip& clip = state.clip;
    const float from = playhead.time;
    const float to = scripted ? scriptedTime : from + seconds * StateRate(state) / clip.length();
    const bool fresh = playhead.fresh;
    // Kept for two readers: FindTransition sees from it whether an exit time was crossed, and
    // LayerZeroMotion takes the distance played from it.
    playhead.previous = from;
    playhead.time = to;
    playhead.fresh = false;
    // A layer above the first with no weight still runs, so its states and transitions stay up to
    // date, but it fires no events.
    if (layerIndex > 0 && layerRuns[static_cast<std::size_t>(layerIndex)].weight <= 0) return;
    // Backward play fires nothing. A playhead that stands still can fire only just after entry,
    // for an event at its start time.
    if (clip.events().empty() || to < from || (to == from && !fresh)) return;
    // Every loop the playhead passed, in order, so a long frame loses no event.
    const int lastLoop = clip.isLooping() ? static_cast<int>(std::floor(to)) : 0;
    // From 0.9 to 2.1 on a looping clip this visits loops 0, 1 and 2. An event halfway through
    // lies at 0.5, 1.5 and 2.5, so only the one at 1.5 fires.
    for (int loop = std::max(0, static_cast<int>(std::floor(from))); loop <= lastLoop; ++loop) {
        for (const AnimationEvent& event : clip.events()) {
            const float at = static_cast<float>(loop) + event.time / clip.length();
            // The start is left out and the end included, so an event exactly on a frame boundary
            // fires in one frame, not two. A fresh playhead has no earlier frame, so there the
            // start counts too.
            const bool passed = at > from || (fresh && at == from);
            if (passed && at <= to) firedEvents.push_back({&event, &clip});
        }
    }
}

// Returns the first transition in the list that may be taken, so list order is priority. Null
// means none holds.
const AnimatorStateTransition* Animator::FindTransition(int layerIndex, const std::vector<AnimatorStateTransition>& list,
                                                        const Playhead& source, bool anyState,
                                                        const AnimatorStateTransition* skip) const {
    for (const AnimatorStateTransition& t : list) {
        if (&t == skip) continue;
        // Without this, an any-state transition whose condition stays true would enter its own
        // destination again and again.
        if (anyState && !t.canTransitionToSelf && t.destination == source.state) continue;
        if (t.hasExitTime) {
            // Also holds back an exit time of 1 or more until that many loops are done. From then
            // on it stays met: with 2.5 it holds at any later time.
            if (source.time < t.exitTime) continue;
            // Below 1 on a looping state the exit time comes round every loop; it holds from
            // there to the end of that loop.
            const bool everyLoop = t.exitTime < 1 && StateOf(layerIndex, source).clip.isLooping();
            if (everyLoop) {
                const bool pastInLoop = source.time - std::floor(source.time) >= t.exitTime;
                // Catches a long frame that jumps over the end of the loop. With exit time 0.75
                // and time going from 0.7 to 1.1, the loop position 0.1 is too early, but
                // floor(0.35) = 0 exceeds floor(-0.05) = -1.
                const bool crossed = std::floor(source.time - t.exitTime) > std::floor(source.previous - t.exitTime);
                if (!pastInLoop && !crossed) continue;
            }
        }
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// All conditions must hold, so an empty list holds at once; such a transition depends on its exit
// time alone, if it has one.
bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    const auto& params = controller->parameters();
    for (const AnimatorCondition& c : transition.conditions) {
        const ParameterValue& v = values[static_cast<std::size_t>(c.parameter)];
        const bool isFloat = params[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Float;
        // Integers are compared as floats, which is exact up to 16777216. Bools and triggers are
        // read from boolValue by If and IfNot instead.
        const float number = isFloat ? v.floatValue : static_cast<float>(v.intValue);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.boolValue; break;
            case AnimatorConditionMode::IfNot: holds = !v.boolValue; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Resets the triggers named in the conditions of the transition being taken, so one SetTrigger
// does not drive a second transition later. Bools keep their value.
void Animator::TakeTriggers(const AnimatorStateTransition& transition) {
    const auto& params = controller->parameters();
    for (const AnimatorCondition& c : transition.conditions) {
        if (params[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger) {
            values[static_cast<std::size_t>(c.parameter)].boolValue = false;
        }
    }
}

// Enters the destination at once, while the source is left only when the transition finishes, so
// both states are active in between. The duration is in seconds and the offset in clip lengths.
void Animator::StartTransition(int layerIndex, const AnimatorStateTransition* transition, int destination, float duration,
                               float offset) {
    LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    Enter(layerIndex, r.next, destination, offset);
    r.inTransition = true;
    r.transition = transition;
    r.elapsed = 0;
    r.duration = duration;
    // With no duration the switch is complete within this call, and the queue then holds the
    // destination's enter before the source's exit. Play queues them the other way round.
    if (duration <= 0) FinishTransition(layerIndex);
}

// The destination's playhead moves over whole, so its time, its last step and its enteredNow mark
// carry on under the current state.
void Animator::FinishTransition(int layerIndex) {
    LayerRun& r = layerRuns[static_cast<std::size_t>(layerIndex)];
    Exit(layerIndex, r.current);
    r.current = r.next;
    r.next = {};
    r.inTransition = false;
    r.transition = nullptr;
}

// Setting previous equal to time makes the jump itself count as no distance, so entering at an
// offset of 0.5 does not push the body by half a clip.
void Animator::Enter(int layerIndex, Playhead& playhead, int state, float normalizedTime) {
    playhead.state = state;
    playhead.time = normalizedTime;
    playhead.previous = normalizedTime;
    playhead.fresh = true;
    playhead.enteredNow = true;
    stateCalls.push_back({layerIndex, state, normalizedTime, true});
}

// Copies the state and time into the queue and leaves the playhead alone, so it must be called
// before the playhead is overwritten.
void Animator::Exit(int layerIndex, const Playhead& playhead) {
    stateCalls.push_back({layerIndex, playhead.state, playhead.time, false});
}

// Puts local position and rotation back to rest before callbacks run, so offsets they add to these
// bones do not pile up from frame to frame. Scale is not touched, and bones that no longer exist
// are skipped.
void Animator::WritePose() {
    for (const Bone& bone : bones) {
        if (Transform* t = bone.transform.Get()) {
            t->SetLocalPosition(bone.restPosition);
            t->SetLocalRotation(bone.restRotation);
        }
    }
}

// Runs clip events first, then state enters and exits in the order queued, then updates. Nothing
// here steps the state machine; a Play from a callback waits for the next evaluation.
void Animator::RunCallbacks() {
    const unsigned bound = binding;
    for (const FiredEvent& fired : firedEvents) {
        FireEvent(*fired.event, *fired.clip);
        // After a rebind the rest of the queue belongs to the earlier binding, so its entries are
        // dropped.
        if (binding != bound) return;
    }
    const auto& layers = controller->layers();
    for (const StateCall& call : stateCalls) {
        const AnimatorState& state = layers[static_cast<std::size_t>(call.layer)].states[static_cast<std::size_t>(call.state)];
        Playhead at;
        at.state = call.state;
        at.time = call.time;
        // Built from the time stored with the call, so an exit reports where the state was left,
        // although the layer may already be playing another.
        const AnimatorStateInfo info = InfoOf(call.layer, at);
        for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
            StateMachineBehaviour* b = behaviours[static_cast<std::size_t>(state.firstBehaviour) + i].get();
            Contain(this, [&] {
                if (call.enter) {
                    b->OnStateEnter(this, info, call.layer);
                } else {
                    b->OnStateExit(this, info, call.layer);
                }
            });
            // Tested after each call, since a swapped controller also replaces the behaviours and
            // layers that the next pass would index.
            if (binding != bound) return;
        }
    }
    // States entered in this evaluation get their first update in the next.
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& r = layerRuns[static_cast<std::size_t>(li)];
        // In a transition both states get an update, the source first. Outside one, next is
        // skipped.
        for (Playhead* p : {&r.current, &r.next}) {
            if (p->state < 0 || (p == &r.next && !r.inTransition)) continue;
            if (p->enteredNow) {
                p->enteredNow = false;
                continue;
            }
            const AnimatorState& state = layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(p->state)];
            if (state.behaviours.empty()) continue;
            const AnimatorStateInfo info = InfoOf(li, *p);
            for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
                StateMachineBehaviour* b = behaviours[static_cast<std::size_t>(state.firstBehaviour) + i].get();
                Contain(this, [&] { b->OnStateUpdate(this, info, li); });
                if (binding != bound) return;
            }
        }
    }
}

// Calls the named method on every component that has it. Unlike OnAnimatorMove, this does not ask
// whether the component is enabled, and one without the method is an error only if no other has
// it.
void Animator::FireEvent(const AnimationEvent& event, const AnimationClip& clip) {
    GameObject* object = gameObject();
    bool received = false;
    // By index: a receiver may add components.
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        const MethodInfo* method = component->type().FindMethod(event.functionName);
        if (!method) continue;
        received = true;
        Contain(component, [&] { method->call(*component, event.argument); });
    }
    if (!received) {
        Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" + clip.name() +
                            "' has no receiver! Are you missing a component?",
                        this);
    }
}

// Root motion comes from the first layer alone, in the body's own axes. In a transition both
// states add their share: clips moving at 2 and 6, each played for 0.1 seconds at blend 0.25, give
// 0.15 + 0.15 = 0.3.
Vector3 Animator::LayerZeroMotion(float& turn) const {
    turn = 0;
    Vector3 motion = Vector3::zero;
    const LayerRun& r = layerRuns.front();
    const auto add = [&](const Playhead& p, float weight) {
        const AnimationClip& clip = StateOf(0, p).clip;
        // Time actually played, from the unwrapped playhead, so passing the end of a loop needs no
        // special case. The states' and the animator's speeds are already in it.
        const float seconds = (p.time - p.previous) * clip.length() * weight;
        motion += clip.averageSpeed() * seconds;
        turn += clip.averageAngularSpeed() * seconds;
    };
    if (r.inTransition) {
        const float blend = r.duration > 0 ? Mathf::Clamp01(r.elapsed / r.duration) : 1;
        add(r.current, 1 - blend);
        add(r.next, blend);
    } else {
        add(r.current, 1);
    }
    return motion;
}

// Works out this step's root motion, publishes it in the root fields, then lets receivers apply it
// or moves the body itself. The fields must be set first, because receivers read them.
void Animator::MoveRoot(float clockDelta) {
    float turn = 0;
    Vector3 local;
    if (scriptedRoot) {
        // Scripted motion does not pass through a playhead, so the playback speed is applied here.
        // A velocity of 2 at speed 1.5 over 0.02 seconds moves 0.06, and rootVelocity becomes 3.
        const float seconds = clockDelta * playbackSpeed;
        local = scriptedVelocity * seconds;
        turn = scriptedTurnRate * seconds;
    } else {
        local = LayerZeroMotion(turn);
    }
    Transform* body = transform();
    rootDeltaRotation = Quaternion::AngleAxis(turn, Vector3::up);
    // Turned into world axes by the rotation the body has before this step's turn.
    rootDeltaPosition = body->rotation() * local;
    // A step of zero time gives zero velocity instead of a division by zero.
    rootVelocity = clockDelta > 0 ? rootDeltaPosition / clockDelta : Vector3::zero;

    bool received = false;
    GameObject* object = gameObject();
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!(component->type().messages() & kOnAnimatorMoveMessage)) continue;
        auto* receiver = static_cast<Behaviour*>(component);
        // A disabled receiver does not count, so the animator goes back to moving the body itself.
        // Active ones are called even when applyRoot is off.
        if (!receiver->isActiveAndEnabled()) continue;
        received = true;
        Contain(receiver, [&] { receiver->OnAnimatorMove(); });
    }
    // A receiver takes the motion over; otherwise the animator moves the body itself.
    if (received || !applyRoot || (local == Vector3::zero && turn == 0)) return;
    // The position offset is already in world axes and is simply added, while the turn is
    // multiplied on the right because it is about the body's own up axis.
    body->SetPositionAndRotation(body->position() + rootDeltaPosition, body->rotation() * rootDeltaRotation);
}

}  // namespace engine
