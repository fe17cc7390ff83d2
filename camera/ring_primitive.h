// A flat elliptic ring for debug display: the camera modes show one around the target.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

class RingPrimitive {
public:
    // A new "DebugRing" object with its own mesh and a "VertexLit" material in the colour,
    // turned 180 degrees about the world right axis.
    static engine::GameObject* Create(float radiusA, float radiusB, float thickness, int segments, engine::Color color);
    // Rebuilds the ring on the object's mesh.
    static void Generate(engine::GameObject* object, float radiusA, float radiusB, float thickness, int segments);
    // Radii and thickness are clamped to 0..100, segments to 3..100. The outer edge lies at the
    // radii, the inner one `thickness` inside; the faces look down.
    static void GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness, int segments);
};
