// The world's view of the components' private state.
#pragma once

#include "platform/physics.h"
#include "platform/src/physics/proxies.h"

namespace engine::detail {

struct PhysicsAccess {
    static ColliderProxy* Proxy(const Collider& c) { return c.proxy; }
    static BodyProxy* Proxy(const Rigidbody& r) { return r.proxy; }
    static JointProxy* Proxy(const Joint& j) { return j.proxy; }
    static WheelProxy* Proxy(const WheelCollider& w) { return w.proxy; }
};

}  // namespace engine::detail
