// A collider from triangles: the exact surface for static geometry, or the convex hull of the
// vertices (`convex`), which is the only form a dynamic body accepts. Surface rays hit front
// faces only.
#pragma once

#include "platform/physics/collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Triangles as three vertex indices each, wound clockwise seen from the front.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
};

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh; }
    // A mesh with an index out of range, or not a whole number of triangles, is refused with an error.
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> value);
    bool convex() const { return isConvex; }
    void SetConvex(bool value);

    static void Describe(TypeBuilder<MeshCollider>& t);

private:
    std::shared_ptr<const CollisionMesh> mesh;
    bool isConvex = false;
};

}  // namespace engine
