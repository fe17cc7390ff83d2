#include "hero/rope.h"

using namespace engine;

namespace RopeNamespace {

namespace {

int ProgressId() {
    static const int id = Shader::PropertyToID("_Progress");
    return id;
}

// A phase of no length is over at once.
float Progress(float elapsed, float duration) {
    return duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1;
}

}  // namespace

void Rope::Awake() {
    state = State::disabled;
    lr = GetComponent<LineRenderer>();
    if (!lr) {
        Debug::LogError("Rope " + name() + ": no LineRenderer on its object", this);
        return;
    }
    mat = lr->sharedMaterial();
    // The points are in the rope's own space, its z axis towards the target.
    lr->useWorldSpace = false;
    // The line holds the longest curve from the start, so no shot or frame grows it.
    lr->SetPositionCount(maker.MaxPointCount());
    lr->SetPositionCount(0);
    ShowLine(false);
}

Vector3 Rope::Target() const {
    return movingTarget ? movingTarget->position() + offset : staticTarget;
}

void Rope::MoveToHook() {
    if (HookPlaceholder) transform()->SetPosition(HookPlaceholder->position());
}

void Rope::ShowLine(bool shown) {
    if (lr) lr->SetEnabled(shown);
}

void Rope::Shoot(float d, float increasing, float straightening) {
    increasingTime = increasing;
    straighteningTime = straightening;
    const std::vector<Vector3>& curve = maker.CreateCurve(d);
    if (lr) lr->SetPositions(curve);
    startTime = Time::time();
    state = State::increasing;
    ShowLine(true);
}

void Rope::ShootTarget(Vector3 target, float increasing, float straightening, bool) {
    // Too close to shoot: the rope stays as it was, whatever it was doing.
    const Vector3 from = HookPlaceholder ? HookPlaceholder->position() : transform()->position();
    const float d = Vector3::Distance(from, target);
    if (d <= 1) return;
    MoveToHook();
    transform()->LookAt(target);
    movingTarget = nullptr;
    failShoot = false;
    staticTarget = target;
    Shoot(d, increasing, straightening);
}

void Rope::ShootMovingTarget(Transform* target, Vector3 targetOffset, float increasing, float straightening, bool) {
    if (!target) return;
    MoveToHook();
    failShoot = false;
    movingTarget = target;
    offset = targetOffset;
    transform()->LookAt(Target());
    Shoot(Vector3::Distance(transform()->position(), Target()), increasing, straightening);
}

void Rope::ShootFail(Vector3 direction, float maxDistance, float increasing, float straightening, bool) {
    failShoot = true;
    MoveToHook();
    transform()->SetRotation(Quaternion::LookRotation(direction));
    // The end rides along with the rope itself, always the same way out.
    movingTarget = transform();
    offset = direction * maxDistance;
    Shoot(Vector3::Distance(transform()->position(), Target()), increasing, straightening);
}

void Rope::Disable() {
    state = State::disabled;
    ShowLine(false);
}

void Rope::Decrease() {
    startTime = Time::time();
    state = State::dragDecreasing;
}

bool Rope::RopeEnabled() const { return lr && lr->enabled(); }

void Rope::SetRopeExpandProgress(float value) {
    if (mat) mat->SetFloat(ProgressId(), value);
}

void Rope::LateUpdate() {
    if (state == State::disabled || state == State::fail || !lr) return;
    MoveToHook();
    transform()->LookAt(Target());
    const float now = Time::time();
    switch (state) {
    case State::increasing:
        t = Progress(now - startTime, increasingTime);
        SetRopeExpandProgress(t);
        if (t >= 1) state = State::straightening;
        break;
    case State::straightening:
        t = Progress(now - startTime - increasingTime, straighteningTime);
        lr->SetPositions(maker.straighteningPoints(t));
        if (t >= 1) {
            if (failShoot) {
                // The retraction runs its own time from here, not from the shot.
                state = State::dragDecreasing;
                startTime = now;
            } else {
                state = State::decreasing;
            }
            // Straight from the hand to the end, which a missed rope keeps while it retracts.
            lr->SetPositionCount(2);
            lr->SetPosition(0, Vector3::zero);
            lr->SetPosition(1, transform()->InverseTransformPoint(Target()));
        }
        break;
    case State::decreasing:
        lr->SetPosition(1, transform()->InverseTransformPoint(Target()));
        break;
    case State::dragDecreasing:
        t = Progress(now - startTime, dragDecreasingTime);
        SetRopeExpandProgress(1 - t);
        if (t >= 1) Disable();
        break;
    case State::disabled:
    case State::fail:
        break;
    }
}

void Rope::Describe(TypeBuilder<Rope>& type) {
    type.Field("HookPlaceholder", &Rope::HookPlaceholder);
    type.Field("increasingTime", &Rope::increasingTime);
    type.Field("straighteningTime", &Rope::straighteningTime);
    type.Field("dragDecreasingTime", &Rope::dragDecreasingTime);
}

}  // namespace RopeNamespace

ENGINE_TYPE(RopeNamespace::Rope, engine::Behaviour)
