// A drop-down list in the overlay: a press on its button opens the list under the button, and
// the release ends it, choosing the item it lands on (press, drag to the item, release); a
// release off the list chooses nothing.
#pragma once

#include "platform/gui.h"

#include <functional>
#include <string>
#include <vector>

class Popup {
public:
    using ListCallBack = std::function<void()>;

    // Height of one item of the open list.
    static constexpr float ItemHeight = 20.0f;

    // True in the pass that ends the list (showList then goes false), after `callBack`.
    static bool List(engine::Rect position, bool& showList, int& listEntry, const std::string& buttonContent,
                     const std::vector<std::string>& list, const ListCallBack& callBack = {},
                     const engine::GUIStyle& buttonStyle = {}, const engine::GUIStyle& boxStyle = {},
                     const engine::GUIStyle& listStyle = {});
};
