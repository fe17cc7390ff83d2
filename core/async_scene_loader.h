// Loads a scene in the background while a progress bar and a turning spinner are shown.
//
// The wait before the load and the spinner run in real time, so a load asked for while play
// is stopped (time scale 0) still starts.
#pragma once

#include "platform/engine.h"

#include <string>
#include <string_view>

class AsyncSceneLoader : public engine::Behaviour {
public:
    void LoadScene(const std::string& scene);

    float progress() const { return progressValue; }
    bool loading() const { return loadingFlag; }
    // The spinner's rotation in degrees.
    float angle() const { return angleValue; }

    static void Describe(engine::TypeBuilder<AsyncSceneLoader>& t);

private:
    engine::Routine Load(std::string scene);
    engine::Routine Spin();

    float progressValue = 0;
    bool loadingFlag = false;
    float angleValue = 0;
};
