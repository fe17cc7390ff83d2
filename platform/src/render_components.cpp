// Renderers, particles and lights.
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

RenderSystem& Store() { return Runtime::Current().System<RenderSystem>(); }

// Turns a local box into a world box around all eight transformed corners, because under rotation
// two opposite corners alone would give too small a box. The bits of i choose the corner: 5 is
// (hi.x, lo.y, hi.z). Corner 0 is lo, which seeds the box, so the loop starts at 1.
Bounds WorldBounds(const Transform& t, const Bounds& local) {
    const Vector3 lo = local.min(), hi = local.max();
    Bounds out(t.TransformPoint(lo), Vector3::zero);
    for (int i = 1; i < 8; ++i) {
        out.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    }
    return out;
}

}  // namespace

// ---- Renderer ----

ENGINE_TYPE(Renderer, Behaviour)

void Renderer::OnEnable() { Store().Add(*this); }
void Renderer::OnDisable() { Store().Remove(*this); }

Material* Renderer::sharedMaterial() const { return slots.empty() ? nullptr : slots.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    if (slots.empty()) slots.emplace_back();
    slots.front() = material;
    // The slot now holds a material shared with others, so the next material() call has to copy
    // again.
    ownsFirst = false;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& m : slots) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    slots.assign(materials.begin(), materials.end());
    ownsFirst = false;
}

// Gives this renderer its own copy of the first material, so changes to it leave other users of
// the original alone. Later calls return the same copy until a setter replaces it or the copy is
// gone. With no material set, the default one is copied instead of handed out.
Material* Renderer::material() {
    if (!ownsFirst || !sharedMaterial()) {
        const Material* source = sharedMaterial() ? sharedMaterial() : Store().defaultMaterial();
        Material* copy = Material::Create(*source);
        copy->SetName(source->name() + " (Instance)");
        SetSharedMaterial(copy);
        // Has to follow SetSharedMaterial, which clears the flag.
        ownsFirst = true;
    }
    return sharedMaterial();
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    // The entry called "color" carries the first slot's Material* and goes through the setter, so
    // loading it also resets ownsFirst.
    t.Property<Material*>("color", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial);
}
ENGINE_TYPE(MeshRenderer, Renderer)

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh the box has no size but still sits at the object, so callers need no null
    // case.
    return m ? WorldBounds(*transform(), m->bounds()) : Bounds(transform()->position(), Vector3::zero);
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
    t.Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh);
}
ENGINE_TYPE(MeshFilter, Component)

ENGINE_TYPE(SpriteRenderer, Renderer)

Bounds SpriteRenderer::bounds() const {
    return sprite ? WorldBounds(*transform(), sprite->bounds()) : Bounds(transform()->position(), Vector3::zero);
}

// ---- LineRenderer ----

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("positions", &LineRenderer::points);
}
ENGINE_TYPE(LineRenderer, Renderer)

void LineRenderer::SetPositionCount(int count) { points.resize(static_cast<std::size_t>(std::max(0, count))); }

// Does not grow the list: SetPositionCount has to make room first. With a count of 3 the valid
// indices are 0..2; others are logged and ignored.
void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer " + name() + ": position " + std::to_string(index) + " is outside 0.." +
                        std::to_string(positionCount() - 1), this);
        return;
    }
    points[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is answered with zero and no log entry.
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return points[static_cast<std::size_t>(index)];
}

// Points are stored exactly as given; useWorldSpace decides at read time whether the transform
// applies, so switching it reinterprets the existing points.
Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (points.empty()) return {transform()->position(), Vector3::zero};
    // Starts from the first point instead of an empty box at the origin, which would wrongly pull
    // the origin in.
    Bounds out(WorldPoint(0), Vector3::zero);
    for (int i = 1; i < positionCount(); ++i) out.Encapsulate(WorldPoint(i));
    return out;
}

// ---- TrailRenderer ----

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("emitting", &TrailRenderer::emitting);
}
ENGINE_TYPE(TrailRenderer, Renderer)

void TrailRenderer::Advance(float now) {
    // Old points expire even when emitting is off, so a trail that stops emitting shortens until
    // it is gone.
    std::erase_if(trail, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const Vector3 at = transform()->position();
    // A resting object adds no points, so its trail drains away as well.
    if (trail.empty() || trail.back().position != at) trail.push_back({at, now});
}

Bounds TrailRenderer::bounds() const {
    if (trail.empty()) return {transform()->position(), Vector3::zero};
    // Trail points are already in world space, since Advance stores the transform's position, so
    // no transform is applied here.
    Bounds out(trail.front().position, Vector3::zero);
    for (const auto& p : trail) out.Encapsulate(p.position);
    return out;
}

// ---- ParticleSystem ----

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
}
ENGINE_TYPE(ParticleSystem, Behaviour)

void ParticleSystem::Awake() {
    seed = static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1;
    // Reserves once for the expected peak, so that emitting does not normally reallocate during
    // play. Raising the rate or lifetime later can still make the list grow.
    live.reserve(static_cast<std::size_t>(MostAlive()));
}

void ParticleSystem::OnEnable() {
    Store().Add(*this);
    // Runs on every enabling, so switching the system off and on restarts its elapsed time.
    if (playOnAwake) Play();
}

int ParticleSystem::MostAlive() const {
    // One play emits for its duration (for ever when looping); a particle lives its lifetime and
    // up to one more frame (a tenth of a second at the slowest), and a carried fraction adds one.
    constexpr float kSlowestFrame = 0.1f;
    const float lifetime = std::max(0.0f, startLifetime);
    // Particles older than a lifetime are gone, so a longer duration adds nothing to the peak.
    // With rate 3 and lifetime 5, looping gives ceil(3 * 5.1) + 1 = 17; a single play of duration
    // 1 gives ceil(3 * 1.1) + 1 = 5.
    const float emitting = loop ? lifetime : std::min(std::max(0.0f, duration), lifetime);
    const float alive = std::ceil(std::max(0.0f, emissionRate) * (emitting + kSlowestFrame)) + 1;
    // The cap is applied before the cast, so a huge rate cannot overflow the int.
    return static_cast<int>(std::min(alive, static_cast<float>(QualitySettings::current().particleBudget)));
}
void ParticleSystem::OnDisable() { Store().Remove(*this); }

void ParticleSystem::Play() {
    playing = true;
    elapsed = 0;
}

// Ends emission but leaves live particles alone; Simulate keeps moving them until they expire.
void ParticleSystem::Stop() { playing = false; }

// Adds up to count particles at the object's world position and drops those beyond the quality
// level's budget, which is counted per system. Each particle keeps the speed, size and colour of
// this moment, so later changes to the fields or the transform do not reach it.
void ParticleSystem::Emit(int count) {
    const int budget = QualitySettings::current().particleBudget;
    const Vector3 origin = transform()->position();
    const float scale = transform()->lossyScale().x;
    for (int i = 0; i < count && particleCount() < budget; ++i) {
        // A cheap generator of its own keeps effects apart from the game's Random sequence.
        auto next = [this] {
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly. The result runs from
            // -1 up to but not including 1: 0 gives -1 and 2^23 gives 0.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        };
        // The absolute value keeps y from going negative, so particles leave sideways or upward
        // along world axes, whatever the object's rotation.
        const Vector3 direction = Vector3(next(), std::abs(next()), next()).normalized();
        live.push_back({origin, direction * startSpeed * scale, 0, startLifetime, startSize * scale, startColor});
    }
}

// Ages and moves existing particles before emitting, so new ones begin the frame at age 0 in their
// starting place.
void ParticleSystem::Simulate(float dt) {
    for (auto& p : live) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;
    elapsed += dt;
    // Carries the fraction of a particle between frames so that low rates still emit. At rate 30
    // and dt 0.02 each frame owes 0.6: the first emits none, the second reaches 1.2, emits one and
    // keeps 0.2.
    owed += emissionRate * dt;
    const int due = static_cast<int>(owed);
    owed -= static_cast<float>(due);
    Emit(due);
    // Checked after Emit, so the frame that crosses the duration still emits its share.
    if (!loop && elapsed >= duration) playing = false;
}

// ---- Light ----

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
}
ENGINE_TYPE(Light, Behaviour)

void Light::OnEnable() { Store().Add(*this); }
void Light::OnDisable() { Store().Remove(*this); }

}  // namespace engine
