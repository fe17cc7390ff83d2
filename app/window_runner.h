// The game in a window: the first scene, real time, keyboard and mouse.
#pragma once

#include <string>

struct WindowOptions {
    int width = 1280;
    int height = 720;
    // The scene to load first; empty keeps the empty start-up scene.
    std::string scene;
    // Where scenes and settings are read; empty for the build's content folder.
    std::string contentDir;
    // With `frames` > 0: run that many frames at a fixed 60 per second, then stop.
    int frames = 0;
    // Written as a PNG after the last frame (needs `frames`).
    std::string screenshot;
};

// The process exit code: 0, or 1 when no window could be opened or the screenshot failed.
int RunWindow(const WindowOptions& options);
