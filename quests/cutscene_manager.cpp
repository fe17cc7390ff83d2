#include "quests/cutscene_manager.h"

#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"
#include "quests/cutscene_panel.h"

#include <algorithm>
#include <stdexcept>

using namespace engine;
using Game::Character::CharacterController::PlayerDieManager;
using Game::Character::PlayerInteractionsManager;

ENGINE_TYPE(CutsceneManager, Behaviour)
using Frame = CutsceneManager::Frame;
ENGINE_TYPE(Frame, void)

void CutsceneManager::Frame::Describe(TypeBuilder<Frame>& t) {
    t.Field("Name", &Frame::Name);
    t.Field("Scenes", &Frame::Scenes);
    t.Field("Time", &Frame::Time);
    t.Field("EndMainAction", &Frame::EndMainAction);
}

void CutsceneManager::Describe(TypeBuilder<CutsceneManager>& t) { t.Field("Scenes", &CutsceneManager::Scenes); }

namespace {

void SetPanelOpen(bool open) {
    if (CutscenePanel* panel = CutscenePanel::Instance()) open ? panel->Open() : panel->Close();
}

}  // namespace

void CutsceneManager::Init(Callback cb, Callback forcedCallback) {
    if (!cb || !forcedCallback) throw std::invalid_argument("CutsceneManager.Init needs both callbacks");
    // A start over a playing cutscene begins afresh; its old binding must not stay.
    UnbindDeath();
    player = PlayerInteractionsManager::Player();
    SetPanelOpen(true);
    callback = std::move(cb);
    fCallback = std::move(forcedCallback);
    sceneIndex = 0;
    init = true;
    BindDeath();
    StartMove();
}

void CutsceneManager::BindDeath() {
    PlayerDieManager* deaths = PlayerDieManager::Instance();
    if (!deaths) return;
    deathSource = deaths;
    deathToken = deaths->PlayerDiedEvent.Subscribe([this](float) { StopAllFrame(); }, this);
}

void CutsceneManager::UnbindDeath() {
    if (PlayerDieManager* deaths = deathSource.Get()) deaths->PlayerDiedEvent.Unsubscribe(deathToken);
    deathSource = nullptr;
    deathToken = 0;
}

void CutsceneManager::StartMove() {
    if (static_cast<std::size_t>(sceneIndex) >= Scenes.size()) {
        // No frames: nothing to play, so it ends at once.
        sceneIndex = std::max(0, static_cast<int>(Scenes.size()) - 1);
        StopScene();
        return;
    }
    starting = true;
    checkedWhileStarting = mainEndedWhileStarting = false;
    // By index: an action may end the cutscene while the frame starts, and another may be restarted.
    const Frame& frame = Scenes[static_cast<std::size_t>(sceneIndex)];
    for (std::size_t i = 0; i < frame.Scenes.size() && init; ++i) {
        if (Cutscene* scene = frame.Scenes[i].Get()) {
            scene->Init(this);
            scene->StartScene();
        }
    }
    timer = frame.Time;
    starting = false;
    // A frame with nothing left playing (none to play, or all ended at their start) is over.
    const bool anyPlaying = std::ranges::any_of(frame.Scenes, [](const Ref<Cutscene>& s) { return s && s->IsPlaying; });
    if (init && (checkedWhileStarting || !anyPlaying)) Check(mainEndedWhileStarting);
}

void CutsceneManager::CheckFrame(Cutscene* scene) {
    if (!init || !scene) return;
    const Frame& frame = Scenes[static_cast<std::size_t>(sceneIndex)];
    // An action of another frame has nothing to say about this one.
    if (std::ranges::none_of(frame.Scenes, [&](const Ref<Cutscene>& s) { return s.Get() == scene; })) return;
    if (starting) {
        checkedWhileStarting = true;
        mainEndedWhileStarting = mainEndedWhileStarting || scene->IsMainAction;
        return;
    }
    Check(scene->IsMainAction);
}

void CutsceneManager::Check(bool mainEnded) {
    if (mainEnded && Scenes[static_cast<std::size_t>(sceneIndex)].EndMainAction) StopFrame();
    if (!init || starting) return;
    const Frame& frame = Scenes[static_cast<std::size_t>(sceneIndex)];
    if (std::ranges::none_of(frame.Scenes, [](const Ref<Cutscene>& s) { return s && s->IsPlaying; })) StopFrame();
}

void CutsceneManager::StopFrame() {
    const Frame& frame = Scenes[static_cast<std::size_t>(sceneIndex)];
    for (std::size_t i = 0; i < frame.Scenes.size(); ++i) {
        if (Cutscene* scene = frame.Scenes[i].Get()) scene->EndScene(false);
    }
    if (!init) return;
    ++sceneIndex;
    if (static_cast<std::size_t>(sceneIndex) < Scenes.size()) {
        StartMove();
        return;
    }
    sceneIndex = static_cast<int>(Scenes.size()) - 1;
    StopScene();
}

void CutsceneManager::StopScene() {
    if (!init) return;
    init = false;
    UnbindDeath();
    SetPanelOpen(false);
    // A copy: the callback may start this cutscene again, which replaces it.
    const Callback done = callback;
    done();
}

void CutsceneManager::StopAllFrame() {
    const bool playing = init;
    if (playing) SetPanelOpen(false);
    init = false;
    UnbindDeath();
    for (const Frame& frame : Scenes) {
        for (const Ref<Cutscene>& scene : frame.Scenes) {
            if (scene) scene->EndScene(false);
        }
    }
    // Only a cutscene cut short has anyone to tell.
    if (!playing) return;
    const Callback forced = fCallback;
    forced();
}

void CutsceneManager::Update() {
    if (!init) return;
    timer -= Time::deltaTime();
    if (timer <= 0) StopAllFrame();
}

void CutsceneManager::OnDestroy() {
    UnbindDeath();
}
