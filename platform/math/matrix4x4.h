// A 4x4 transform matrix, column-major: element (row, col) is m[col * 4 + row], and a point is
// a column vector multiplied on the right.
//
// Perspective and Ortho produce the GL clip convention: view space looks down -Z and depth maps
// to -1..1. So a camera's view matrix is TRS(zero, identity, (1, 1, -1)) * inverse(camera TRS).
#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // The zero matrix when this one cannot be inverted.
    Matrix4x4 inverse() const;

    // A full projective transform, dividing by w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // An affine transform: rotation, scale and translation only.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction: no translation.
    Vector3 MultiplyVector(Vector3 vector) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, Vector4 v);

}  // namespace engine
