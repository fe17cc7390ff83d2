// Loads a scene in the background while a progress bar and a turning spinner are shown.
//
// The wait before the load and the spinner run in real time, so a load asked for while play
// is stopped (time scale 0) still starts.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <string>

class AsyncSceneLoader : public engine::Behaviour {
public:
    // The source images; `SetTexturesFromAtlas` cuts the drawn textures out of them.
    engine::Ref<engine::Sprite> Spinner;
    engine::Ref<engine::Sprite> Back;
    engine::Ref<engine::Sprite> Bar;
    // The drawn images. Scene files carry no images, so any left unset when the loader wakes
    // becomes a plain one-pixel texture.
    engine::Ref<engine::Texture2D> spinner;
    engine::Ref<engine::Texture2D> back;
    engine::Ref<engine::Texture2D> bar;

    void Awake() override;
    void OnGUI() override;

    void LoadScene(const std::string& scene);
    void SetTexturesFromAtlas();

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
