/*
 * Keeps the named axes, the buttons, the keys and the mouse buttons that writers set and the game
 * reads. An axis write is seen by the very next read, while a press or release only marks its
 * Switch until FrameStart latches it for the frame. Writers create a missing name; readers only
 * look it up.
 */
#include "input/virtual_input.h"

void VirtualInput::FrameStart() {
    // A button pressed and released since the last frame reads held, down and up all true for this
    // frame; with no new press, the next Latch turns all three false.
    for (auto& [name, button] : buttons) button.Latch();
    for (Switch& key : keys) key.Latch();
    for (Switch& button : mouseButtons) button.Latch();
}

// Only the button writers come through here, so asking about an unknown button never adds it to
// the map. A std::map node stays put, so the returned reference survives later insertions.
VirtualInput::Switch& VirtualInput::SwitchOf(std::map<std::string, Switch, std::less<>>& map, std::string_view name) {
    auto it = map.find(name);
    if (it == map.end()) it = map.emplace(std::string(name), Switch{}).first;
    return it->second;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    auto it = axes.find(name);
    if (it == axes.end()) {
        axes.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float VirtualInput::GetAxis(std::string_view name) const {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void VirtualInput::SetButtonDown(std::string_view name) { SwitchOf(buttons, name).Press(); }
void VirtualInput::SetButtonUp(std::string_view name) { SwitchOf(buttons, name).Release(); }

bool VirtualInput::GetButton(std::string_view name) const {
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.frameHeld;
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.down;
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
    auto it = buttons.find(name);
    return it != buttons.end() && it->second.up;
}

// The index into keys is unchecked, so the key must be below KeyCode::Count.
void VirtualInput::PressKey(KeyCode key) { keys[static_cast<std::size_t>(key)].Press(); }
void VirtualInput::ReleaseKey(KeyCode key) { keys[static_cast<std::size_t>(key)].Release(); }
bool VirtualInput::GetKey(KeyCode key) const { return keys[static_cast<std::size_t>(key)].frameHeld; }
bool VirtualInput::GetKeyDown(KeyCode key) const { return keys[static_cast<std::size_t>(key)].down; }
bool VirtualInput::GetKeyUp(KeyCode key) const { return keys[static_cast<std::size_t>(key)].up; }

// at() throws std::out_of_range for a button other than 0, 1 or 2.
void VirtualInput::PressMouseButton(int button) { mouseButtons.at(static_cast<std::size_t>(button)).Press(); }
void VirtualInput::ReleaseMouseButton(int button) { mouseButtons.at(static_cast<std::size_t>(button)).Release(); }
bool VirtualInput::GetMouseButton(int button) const { return mouseButtons.at(static_cast<std::size_t>(button)).frameHeld; }
bool VirtualInput::GetMouseButtonDown(int button) const { return mouseButtons.at(static_cast<std::size_t>(button)).down; }
