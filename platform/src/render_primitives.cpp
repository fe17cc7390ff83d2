// The primitive shapes' meshes, built once per runtime.
#include "platform/json.h"
#include "platform/render.h"

#include <cmath>

namespace engine {

namespace {

// In the order of PrimitiveType.
constexpr const char* kPrimitiveNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};

// Adds a rectangle whose right and up vectors are half edges, so its sides are twice their length.
// It gets four vertices of its own, which keeps the normals flat and the edges between
// neighbouring faces hard.
void AddQuad(Mesh& m, Vector3 center, Vector3 right, Vector3 up) {
    // Taken before the pushes, since the triangle indices count from the mesh's existing vertices.
    const int base = static_cast<int>(m.vertices.size());
    // This order makes right = +X and up = +Y face -Z. The triangle order below winds to match, so
    // swapping the arguments would turn the normals against the faces.
    const Vector3 normal = Vector3::Cross(up, right).normalized();
    const Vector3 corners[] = {center - right - up, center - right + up, center + right + up, center + right - up};
    const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uv.push_back(uvs[i]);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

// Each face's right and up are chosen so that AddQuad's normal points outward. Six faces give 24
// vertices and 36 indices.
void BuildCube(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0});
    AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0});
    AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h});
}

// A surface of revolution around Y: `profile(t)` gives (radius, height) for t in 0..1.
template <class F>
void BuildRevolved(Mesh& m, int rings, int segments, F profile) {
    // Each row has segments + 1 vertices: the last repeats the first position with u = 1, so a
    // texture closes without running backwards across the seam. A 16 by 24 sphere has 17 * 25 =
    // 425 vertices. Normals are left to the caller, which has to add one per vertex.
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const Vector2 p = profile(t);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 v{p.x * std::cos(a), p.y, p.x * std::sin(a)};
            m.vertices.push_back(v);
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments), t});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // b is the vertex above a in the next row. The winding faces outward as long as the
            // profile's height rises with t; a falling profile would turn the surface inside out.
            const int a = r * row + s, b = a + row;
            for (int i : {a, b, a + 1, a + 1, b, b + 1}) m.triangles.push_back(i);
        }
    }
}

void BuildSphere(Mesh& m) {
    BuildRevolved(m, 16, 24, [](float t) {
        // Runs from -90 to 90 degrees: t = 0 is the bottom pole, t = 0.5 the equator at radius
        // 0.5. The sphere is centred on the origin, so a normalized position serves as the normal.
        const float angle = Mathf::PI * (t - 0.5f);
        return Vector2{0.5f * std::cos(angle), 0.5f * std::sin(angle)};
    });
    for (const auto& v : m.vertices) m.normals.push_back(v.normalized());
}

// Height 2, radius 0.5: half spheres on a tube.
void BuildCapsule(Mesh& m) {
    BuildRevolved(m, 24, 24, [](float t) {
        // Below 0.5 the angle climbs from -90 degrees towards 0 around the lower centre; from 0.5
        // it climbs from 0 to 90 around the upper one. With 24 rings, the band between rings 11
        // and 12 spans the tube.
        if (t < 0.5f) {
            const float angle = Mathf::PI * (t * 2 - 1) * 0.5f;
            return Vector2{0.5f * std::cos(angle), -0.5f + 0.5f * std::sin(angle)};
        }
        const float angle = Mathf::PI * (t * 2 - 1) * 0.5f;
        return Vector2{0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)};
    });
    for (const auto& v : m.vertices) {
        // The nearest point on the capsule's inner segment. Normals point away from it: level
        // along the tube, and straight up at y = 1, where core is 0.5.
        const float core = Mathf::Clamp(v.y, -0.5f, 0.5f);
        m.normals.push_back((v - Vector3(0, core, 0)).normalized());
    }
}

// Height 2, radius 0.5, with caps.
void BuildCylinder(Mesh& m) {
    BuildRevolved(m, 1, 24, [](float t) { return Vector2{0.5f, t * 2 - 1}; });
    for (const auto& v : m.vertices) m.normals.push_back(Vector3(v.x, 0, v.z).normalized());
    // The caps repeat the rim vertices because their normals point up or down; sharing the side's
    // vertices would shade the edge as if it were round.
    for (float y : {1.0f, -1.0f}) {
        const int center = static_cast<int>(m.vertices.size());
        m.vertices.push_back({0, y, 0});
        m.normals.push_back({0, y, 0});
        m.uv.push_back({0.5f, 0.5f});
        for (int s = 0; s <= 24; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / 24;
            m.vertices.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
            m.normals.push_back({0, y, 0});
            m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The top cap turns the other way round so both caps face outward.
        for (int s = 0; s < 24; ++s) {
            // The rim starts right after the centre vertex. At s = 23, b is the repeated 25th rim
            // vertex, so no wrap to the start is needed.
            const int a = center + 1 + s, b = center + 2 + s;
            for (int i : {center, y > 0 ? b : a, y > 0 ? a : b}) m.triangles.push_back(i);
        }
    }
}

}  // namespace

// Builds the shape on first request and returns the same mesh afterwards. Its users share it, so
// editing the returned mesh changes every object that shows that primitive in this runtime.
Mesh* PrimitiveMesh(PrimitiveType type) {
    RenderSystem& store = Runtime::Current().System<RenderSystem>();
    // A reference into the runtime's table, so assigning slot below also fills the cache.
    Mesh*& slot = store.primitives[static_cast<std::size_t>(type)];
    if (slot) return slot;
    slot = Mesh::Create();
    switch (type) {
    case PrimitiveType::Cube: BuildCube(*slot); break;
    case PrimitiveType::Sphere: BuildSphere(*slot); break;
    case PrimitiveType::Capsule: BuildCapsule(*slot); break;
    case PrimitiveType::Cylinder: BuildCylinder(*slot); break;
    // A single 10 x 10 quad facing up, whereas Quad is 1 x 1 and faces -Z.
    case PrimitiveType::Plane: AddQuad(*slot, Vector3::zero, {5, 0, 0}, {0, 0, 5}); break;
    case PrimitiveType::Quad: AddQuad(*slot, Vector3::zero, {0.5f, 0, 0}, {0, 0.5f, 0}); break;
    }
    slot->SetName(kPrimitiveNames[static_cast<std::size_t>(type)]);
    slot->RecalculateBounds();
    return slot;
}

// Accepts null or an exact, case-sensitive primitive name. An unknown name falls out of the loop
// and ends in the same error as a value of the wrong type.
void FieldCodec<Mesh*>::Read(const Json& v, Mesh*& out, ReferenceResolver*) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (v.is_string()) {
        for (std::size_t i = 0; i < std::size(kPrimitiveNames); ++i) {
            if (v.get<std::string>() == kPrimitiveNames[i]) {
                // The array index becomes the enum value, so kPrimitiveNames has to stay in the
                // order of PrimitiveType.
                out = PrimitiveMesh(static_cast<PrimitiveType>(i));
                return;
            }
        }
    }
    detail::ThrowFieldError("a primitive: \"Sphere\", \"Capsule\", \"Cylinder\", \"Cube\", \"Plane\" or \"Quad\"", v);
}

GameObject* CreatePrimitive(PrimitiveType type) {
    GameObject* object = GameObject::Create(kPrimitiveNames[static_cast<int>(type)]);
    object->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh(type));
    object->AddComponent<MeshRenderer>();
    return object;
}

}  // namespace engine
