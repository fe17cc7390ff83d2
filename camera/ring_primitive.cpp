/*
 * Builds a flat ring in the local XZ plane from pairs of outer and inner vertices, joined by two
 * triangles per segment. Create sets up the object, its material and a mesh, then fills that mesh;
 * Generate refills the mesh of an existing object. Both hand over to GenerateGeometry, which
 * replaces the whole content of the mesh, so a ring can be resized without making a new object.
 */
#include "camera/ring_primitive.h"

#include <cmath>

using namespace engine;

GameObject* RingPrimitive::Create(float radiusA, float radiusB, float thickness, int segments, Color color) {
    GameObject* ring = GameObject::Create("DebugRing");
    auto* filter = ring->AddComponent<MeshFilter>();
    Material* material = Material::Create(Shader::Find("VertexLit"));
    material->SetColor(color);
    ring->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    if (!filter->sharedMesh()) filter->SetSharedMesh(Mesh::Create());
    GenerateGeometry(*filter->sharedMesh(), radiusA, radiusB, thickness, segments);
    // The normals are built pointing along -Y, and half a turn about X points them up. The turn is
    // made once here, so Generate can rebuild the mesh without touching the transform.
    ring->transform()->Rotate(Vector3::right, 180.0f, Space::World);
    return ring;
}

// Does nothing for a null object or one without a filter or a mesh.
void RingPrimitive::Generate(GameObject* object, float radiusA, float radiusB, float thickness, int segments) {
    auto* filter = object ? object->GetComponent<MeshFilter>() : nullptr;
    if (filter && filter->sharedMesh()) GenerateGeometry(*filter->sharedMesh(), radiusA, radiusB, thickness, segments);
}

void RingPrimitive::GenerateGeometry(Mesh& mesh, float radiusA, float radiusB, float thickness, int segments) {
    radiusA = Mathf::Clamp(radiusA, 0.0f, 100.0f);
    radiusB = Mathf::Clamp(radiusB, 0.0f, 100.0f);
    thickness = Mathf::Clamp(thickness, 0.0f, 100.0f);
    const int n = Mathf::Clamp(segments, 3, 100);
    mesh.Clear();
    const std::size_t count = static_cast<std::size_t>(2 * n);
    mesh.vertices.resize(count);
    mesh.normals.assign(count, Vector3(0, -1, 0));
    mesh.uv.resize(count);
    mesh.triangles.resize(static_cast<std::size_t>(6 * n));
    const float k = 0.5f * radiusA / radiusB;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        const float s = std::sin(a);
        const float c = std::cos(a);
        const std::size_t outer = static_cast<std::size_t>(2 * i);
        mesh.vertices[outer] = {radiusA * s, 0, radiusB * c};
        mesh.vertices[outer + 1] = {(radiusA - thickness) * s, 0, (radiusB - thickness) * c};
        mesh.uv[outer] = {0.5f + k * s, 0.5f + k * c};
        mesh.uv[outer + 1] = {0.5f + 0.5f * s, 0.5f + 0.5f * c};
        // The last segment closes on the first pair.
        const int nextOuter = i + 1 < n ? 2 * i + 2 : 0;
        // With 4 segments the last one, i = 3, joins vertices 6 and 7 to 0 and 1, giving the
        // triangles 7, 6, 1 and 6, 0, 1.
        const int nextInner = i + 1 < n ? 2 * i + 3 : 1;
        int* tri = &mesh.triangles[static_cast<std::size_t>(6 * i)];
        tri[0] = 2 * i + 1, tri[1] = 2 * i, tri[2] = nextInner;
        tri[3] = 2 * i, tri[4] = nextOuter, tri[5] = nextInner;
    }
    mesh.RecalculateBounds();
    mesh.MarkModified();
}
