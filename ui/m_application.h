// Application state that lives for the whole run: the level being played and the menu page to
// open when play returns to the menu.
#pragma once

#include "core/constants.h"

class MApplication {
public:
    static int CurrentLevel() { return currentLevel; }
    static void SetCurrentLevel(int value) { currentLevel = value; }
    // Set by a scene-change button, consumed once by the menu.
    static Constants::MenuState MenuState() { return menuState; }
    static void SetMenuState(Constants::MenuState value) { menuState = value; }

private:
    static inline int currentLevel = 1;
    static inline Constants::MenuState menuState = Constants::MenuState::None;
};
