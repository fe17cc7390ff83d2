/*
 * Runs once per GUI event pass and keeps its state in the caller's showList and listEntry. Each
 * pass reads the mouse event, draws the button, then draws the list if it is open. The choice is
 * stored before the items are drawn, so the closing pass already highlights it.
 */
#include "camera/popup.h"

#include <algorithm>

using namespace engine;

bool Popup::List(Rect position, bool& showList, int& listEntry, const std::string& buttonContent,
                 const std::vector<std::string>& list, const ListCallBack& callBack, const GUIStyle& buttonStyle,
                 const GUIStyle& boxStyle, const GUIStyle& listStyle) {
    GuiSystem& gui = Runtime::Current().System<GuiSystem>();
    const int id = GUIUtility::GetControlID();
    bool done = false;
    if (gui.event.type == GuiEventType::MouseDown && gui.MouseOver(position)) {
        gui.hot = id;
        showList = true;
    } else if (gui.event.type == GuiEventType::MouseUp && showList) {
        done = true;
    }
    // The button shows the choice; it is drawn as a framed box, the overlay's button look.
    GUI::Box(position, buttonContent, buttonStyle);
    if (showList) {
        const Rect box(position.x, position.yMax(), position.width, ItemHeight * static_cast<float>(list.size()));
        // A one-column choice: the release picks the item under it.
        if (done && gui.MouseOver(box)) {
            // A release 45 units below the top of the list gives 45 / 20, item 2.
            const int under = static_cast<int>((gui.LocalMouse().y - box.y) / ItemHeight);
            // The lower edge itself would divide to list.size(), one past the last item.
            listEntry = std::min(under, static_cast<int>(list.size()) - 1);
        }
        GUI::Box(box, {}, boxStyle);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Rect item(box.x, box.y + ItemHeight * static_cast<float>(i), box.width, ItemHeight);
            if (static_cast<int>(i) == listEntry) {
                GUI::Box(item, list[i], listStyle);
            } else {
                GUI::Label(item, list[i], listStyle);
            }
        }
    }
    if (done) {
        // Runs after listEntry is set, and also when the release chose nothing. showList is
        // cleared afterwards, so the callback cannot keep the list open.
        if (callBack) callBack();
        showList = false;
    }
    return done;
}
