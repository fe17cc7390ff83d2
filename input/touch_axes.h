// What the on-screen sticks and pads share: which of their two axes they use, how a pad turns a
// finger's movement into a delta, and the pair of registry axes they write. A stick's axes exist
// in the virtual registry exactly while it is enabled.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

#include <cstdint>
#include <string>

enum class AxisOption : std::int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

enum class ControlStyle : std::int32_t { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

// A registry axis a control writes. It registers the name when nothing has, and then removes it
// when it lets go; a name registered already (the desktop controls' stand-ins) is shared and
// left in place.
class SharedAxis {
public:
    void Take(const std::string& name);
    void Let(const std::string& name);
    void Set(float value) const { axis.Set(value); }
    float value() const { return axis.value(); }
    bool owned() const { return owns; }
    // Hands the removal of the name over to `other`, which still writes it.
    void PassTo(SharedAxis& other);

private:
    engine::VirtualAxisRef axis;
    bool owns = false;
};

// The used axes of a stick: registered, written and removed together.
class TouchAxes {
public:
    void Register(AxisOption axes, const std::string& horizontalName, const std::string& verticalName);
    // Writes the used axes.
    void Write(engine::Vector2 value) const;
    void Remove(const std::string& horizontalName, const std::string& verticalName);
    bool useX() const { return x; }
    bool useY() const { return y; }

private:
    bool x = false;
    bool y = false;
    SharedAxis horizontal;
    SharedAxis vertical;
};

// A pad's delta for this frame from the finger at `finger`: Look, the movement since the last
// frame over the larger screen side; Swipe, the unit direction of that movement; Absolute and
// Relative, the unit direction from where the finger came down. A movement shorter than 1e-5
// gives zero. `previousTouchPos` becomes the finger; Look and Swipe also move `onDownPosition`.
engine::Vector3 PadDelta(ControlStyle style, engine::Vector3 finger, engine::Vector3& previousTouchPos,
                         engine::Vector3& onDownPosition, float maxScreenSide);

// The larger side of the screen in pixels.
float MaxScreenSide();

// Where the pointer `pointerId` of the interface's events is now: the touch with that finger id,
// or the mouse for the mouse pointer (−1). False, leaving `position` alone, when it is gone.
bool FindPointer(int pointerId, engine::Vector3& position);

inline engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }
