// The editors of the configuration's live window. Each draws one row below the last, a label
// column `labelMaxWidth` wide and its control, and says whether the value changed. Rows run down
// from the top of the area `BeginRows` opened, moved up by the scroll; a row that does not lie
// wholly inside the area is neither drawn nor edited.
#pragma once

#include "platform/gui.h"

#include <string>
#include <vector>

class GUIUtils {
public:
    static inline float labelMaxWidth = 130.0f;
    static constexpr float RowHeight = 20.0f;

    static void BeginRows(engine::Rect area, float scroll);
    // The height the rows since `BeginRows` take, scrolled or not.
    static float RowsHeight();

    // The value comes back clamped to min..max; true when that differs from the value before,
    // even when the player did nothing (the clamp moved it).
    static bool SliderEdit(const std::string& label, float min, float max, float& value);
    // The slider's result truncated to a whole number; the label takes its own width.
    static bool SliderEdit(const std::string& label, int min, int max, int& value);
    static bool Toggle(const std::string& label, bool& value);
    static bool String(const std::string& label, std::string& text);
    // One text field per component, parsed x, y, z in turn: a text that is no number ends the
    // parsing, and the components before it keep their new values. True for a move of a squared
    // distance of 1e-10 or more.
    static bool Vector2(const std::string& label, engine::Vector2& value);
    static bool Vector3(const std::string& label, engine::Vector3& value);
    // A box across the whole width, titled with the label.
    static void Separator(const std::string& label, float height);
    // A drop-down list of the labels (Popup::List): the row grows by the open list.
    static bool Selection(const std::string& label, const std::vector<std::string>& labels, int& index);
};
