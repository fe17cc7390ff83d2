/*
 * Checks how sounds are chosen and played at a point: by type, by name or by a given clip, at a
 * volume made of several factors. Each sound takes an object with an audio source from a pool, and
 * the tests read that source to see the clip, volume and place. The object goes back after the
 * clip's length, and a request that cannot be met logs an error or does nothing, leaving the pool
 * as it was. The callers are covered too: animation states, the explosion effect and the slam
 * sounds, which use one fixed source in place of the pool.
 */
#include "combat/explosion_sfx.h"
#include "core/brontel_sound_manager.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "core/sound_on_animation.h"

#include "profile_fixture.h"

#include "platform/engine_test_support.h"
#include "platform/json.h"
#include "platform/silent_clip.h"

#include <cstdint>
#include <set>
#include <string>

using namespace engine;
using Game::GlobalComponent::AudioClipConfig;
using Game::GlobalComponent::BrontelSoundManager;
using Game::GlobalComponent::PlaySoundOnAnimation;
using Game::GlobalComponent::PlaySoundTypeOnAnimation;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;

namespace {

AudioClip* Clip(const std::string& name, float seconds) { return engine::testing::SilentClip(name, seconds); }

class PointSoundTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The runtime has to exist before the pool manager and the template, since both are made
        // inside it.
        runtime = std::make_unique<Runtime>();
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        pointSound = runtime->CreateTemplate(
            Json::parse(R"({"name":"PointSound","components":[{"type":"AudioSource"}]})"), "test");
    }
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }

    PointSoundManager* MakeManager(std::vector<AudioClipConfig> clips, float volume = 1) {
        GameObject* object = GameObject::Create("PointSoundManager");
        // Kept off while its fields are filled, so that the manager wakes with its clips, volume
        // and sound object in place.
        object->SetActive(false);
        auto* manager = object->AddComponent<PointSoundManager>();
        manager->pointSound = pointSound;
        manager->Volume = volume;
        manager->AudioClips = std::move(clips);
        object->SetActive(true);
        return manager;
    }
    static AudioClipConfig Config(std::string name, AudioClip* clip, TypeOfSound type, float volume = 1) {
        AudioClipConfig config;
        config.name = std::move(name);
        config.clip = clip;
        config.type = type;
        config.volume = volume;
        return config;
    }
    // The source of the sound object taken last.
    AudioSource* Played() const {
        // The pool fills the array in the order the objects were taken, so the last one filled is
        // the newest. The 128 places are more than the 100 objects the pool hands out in the
        // full-pool test. With nothing in use the result is null.
        AudioSource* all[128] = {};
        const int n = pools->GetItemInUse(std::span<AudioSource*>(all));
        return n > 0 ? all[n - 1] : nullptr;
    }

    std::unique_ptr<Runtime> runtime;
    PoolManager* pools = nullptr;
    GameObject* pointSound = nullptr;
};

TEST_F(PointSoundTest, ByTypeOneOfTheMatchingClipsAtRandom) {
    AudioClip* soft = Clip("soft", 0.5f);
    AudioClip* hard = Clip("hard", 0.5f);
    PointSoundManager* manager = MakeManager({Config("a", soft, TypeOfSound::HardLanding),
                                              Config("b", Clip("kick", 0.5f), TypeOfSound::KickObj),
                                              Config("c", hard, TypeOfSound::HardLanding)});
    // A fixed seed makes the draws the same on each run. With two matching clips, twenty fair
    // draws would miss one of them about twice in a million.
    Random::InitState(7);
    std::set<AudioClip*> heard;
    for (int i = 0; i < 20; ++i) {
        manager->PlaySoundAtPoint({1, 2, 3}, TypeOfSound::HardLanding);
        heard.insert(Played()->clip());
        EXPECT_EQ(Played()->transform()->position(), Vector3(1, 2, 3));
        EXPECT_TRUE(Played()->isPlaying());
    }
    // Both landing clips are heard and the kick between them in the list is not, so the draw is
    // among the matches and not over a range of the list.
    EXPECT_EQ(heard, (std::set<AudioClip*>{soft, hard}));

    LogCapture log;
    // An unmatched type has to fail before an object is taken from the pool; otherwise a silent
    // one would stay in use.
    const int inUse = pools->ItemInUseCount;
    manager->PlaySoundAtPoint(Vector3::zero, TypeOfSound::Mech);
    EXPECT_TRUE(log.Contains(LogType::Error, "Wrong type"));
    EXPECT_EQ(pools->ItemInUseCount, inUse);
}

TEST_F(PointSoundTest, AnEmptyListHasNoType) {
    PointSoundManager* manager = MakeManager({});
    LogCapture log;
    manager->PlaySoundAtPoint(Vector3::zero, TypeOfSound::Explosion);
    EXPECT_TRUE(log.Contains(LogType::Error, "Wrong type"));
    EXPECT_EQ(pools->ItemInUseCount, 0);
}

TEST_F(PointSoundTest, ByNameTheLastMatchWins) {
    AudioClip* later = Clip("later", 0.5f);
    PointSoundManager* manager = MakeManager({Config("horn", Clip("earlier", 0.5f), TypeOfSound::Klaxon),
                                              Config("horn", later, TypeOfSound::Klaxon, 0.25f),
                                              Config("silent", nullptr, TypeOfSound::Fail)});
    manager->PlaySoundAtPoint(Vector3::zero, std::string_view("horn"));
    EXPECT_EQ(Played()->clip(), later);
    // The quarter volume belongs to the second entry, so clip and volume come from the same match.
    EXPECT_FLOAT_EQ(Played()->volume(), 0.25f);

    // "Horn" fails because names are compared with their case; "silent" has an entry but no clip,
    // and is reported in the same way as an unknown name.
    for (const char* name : {"Horn", "silent"}) {
        LogCapture log;
        manager->PlaySoundAtPoint(Vector3::zero, std::string_view(name));
        EXPECT_TRUE(log.Contains(LogType::Error, "Wrong sound name")) << name;
    }
    // The one object in use is from the "horn" played above; neither failed name took another.
    EXPECT_EQ(pools->ItemInUseCount, 1);
}

TEST_F(PointSoundTest, ByClipOnTheDefaultOrTheGivenSoundObject) {
    PointSoundManager* manager = MakeManager({}, 0.5f);
    AudioClip* clip = Clip("bang", 0.5f);
    manager->PlaySoundAtPoint({4, 0, 0}, clip, 0.5f);
    EXPECT_EQ(Played()->clip(), clip);
    // The manager's 0.5 times the call's 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(Played()->volume(), 0.25f);

    GameObject* special = runtime->CreateTemplate(
        Json::parse(R"({"name":"Special","components":[{"type":"AudioSource"}]})"), "test");
    manager->PlayCustomClipAtPoint({4, 0, 0}, clip, special);
    EXPECT_EQ(Played()->gameObject()->name(), "Special(Clone)");
    // This call takes no volume of its own, so the manager's 0.5 is left unscaled.
    EXPECT_FLOAT_EQ(Played()->volume(), 0.5f);

    const int inUse = pools->ItemInUseCount;
    // A missing clip is dropped without taking an object from the pool.
    manager->PlaySoundAtPoint({4, 0, 0}, nullptr, 1);
    EXPECT_EQ(pools->ItemInUseCount, inUse);
}

TEST_F(PointSoundTest, TheVolumeFollowsTheGameSoundChannel) {
    SoundManager::instance().SetSoundValue(0.8f);
    PointSoundManager* manager = MakeManager({Config("hit", Clip("hit", 0.5f), TypeOfSound::hit, 0.5f)}, 0.5f);
    struct Phase {
        bool paused;
        float volume;
    };
    // Channel 0.8, manager 0.5 and clip 0.5 multiply to 0.2. Muting makes the product 0, and the
    // third phase shows that the earlier value comes back unharmed.
    for (const Phase& p : {Phase{false, 0.2f}, Phase{true, 0}, Phase{false, 0.2f}}) {
        SoundManager::instance().SetGameSoundMuted(p.paused);
        manager->PlaySoundAtPoint(Vector3::zero, TypeOfSound::hit);
        // Compared with a small tolerance because the product of three floats need not be exactly
        // 0.2.
        EXPECT_NEAR(Played()->volume(), p.volume, 1e-6f) << p.paused;
    }
}

TEST_F(PointSoundTest, ASoundObjectGoesBackAfterTheClipsLength) {
    PointSoundManager* manager = MakeManager({});
    manager->PlaySoundAtPoint(Vector3::zero, Clip("half", 0.5f), 1);
    AudioSource* source = Played();
    // Stopped early on purpose: the return goes by the clip's length, not by whether the source
    // still plays.
    source->Stop();
    // 24 frames of 0.02 s are 0.48 s, just short of the clip's 0.5 s; two more make 0.52 s.
    Step(24);
    EXPECT_TRUE(source->gameObject()->activeSelf());
    Step(2);
    EXPECT_FALSE(source->gameObject()->activeSelf());
}

TEST_F(PointSoundTest, AFullPoolCostsTheSoundNotTheCaller) {
    PointSoundManager* manager = MakeManager({Config("boom", Clip("long", 30), TypeOfSound::Explosion)});
    // No frame runs in this loop, so none of the 100 objects goes back and the pool is full at the
    // end of it.
    for (int i = 0; i < 100; ++i) manager->PlaySoundAtPoint(Vector3::zero, TypeOfSound::Explosion);
    EXPECT_EQ(pools->ItemInUseCount, 100);
    LogCapture log;
    EXPECT_NO_THROW(manager->PlaySoundAtPoint(Vector3::zero, TypeOfSound::Explosion));
    // The refused sound costs one error in the log, and the caller carries on as if it had played.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(pools->ItemInUseCount, 100);
}

TEST_F(PointSoundTest, AnimationStatesPlayTheirSoundAtTheAnimator) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0, 9});
    auto* animator = body->AddComponent<Animator>();
    // The two behaviours are plain objects here and are called directly, so no animation has to
    // run to enter a state.
    PlaySoundOnAnimation byClip;
    byClip.sound = Clip("step", 0.5f);
    PlaySoundTypeOnAnimation byType;
    byType.soundType = TypeOfSound::NormalLanding;

    // Without a manager both only say so.
    {
        LogCapture log;
        byClip.OnStateEnter(animator, {}, 0);
        byType.OnStateEnter(animator, {}, 0);
        EXPECT_EQ(log.Count(LogType::Error), 2);
        EXPECT_TRUE(log.Contains(LogType::Error, "PointSoundManager is no initialized"));
    }

    AudioClip* landing = Clip("landing", 0.5f);
    // Made only now, after the part that needs no manager to exist. The behaviours look the
    // manager up when a state is entered, so the same two objects work from here on.
    MakeManager({Config("land", landing, TypeOfSound::NormalLanding)}, 0.5f);
    byClip.OnStateEnter(animator, {}, 0);
    EXPECT_EQ(Played()->clip(), byClip.sound.Get());
    // The clip has no entry in the list, so only the manager's 0.5 applies.
    EXPECT_FLOAT_EQ(Played()->volume(), 0.5f);
    EXPECT_EQ(Played()->transform()->position(), Vector3(0, 0, 9));
    byType.OnStateEnter(animator, {}, 0);
    EXPECT_EQ(Played()->clip(), landing);
}

TEST_F(PointSoundTest, ABlastSoundsTheConfiguredExplosionOrTheCallersOwn) {
    AudioClip* boom = Clip("boom", 0.5f);
    MakeManager({Config("boom", boom, TypeOfSound::Explosion)});
    auto* sfx = GameObject::Create("ExplosionSFX")->AddComponent<Game::Effects::ExplosionSFX>();
    // Without a clip the blast falls back on the type Explosion, for which the list has a single
    // entry, so the random choice has one outcome.
    sfx->Emit({1, 0, 0}, nullptr);
    EXPECT_EQ(Played()->clip(), boom);
    EXPECT_EQ(Played()->transform()->position(), Vector3(1, 0, 0));
    AudioClip* own = Clip("own", 0.5f);
    sfx->Emit({2, 0, 0}, nullptr, own, 0.3f);
    EXPECT_EQ(Played()->clip(), own);
    // The manager's volume is 1 here, so the caller's 0.3 arrives unchanged.
    EXPECT_FLOAT_EQ(Played()->volume(), 0.3f);
}

TEST_F(PointSoundTest, TheSlamSoundsPlayTheFirstClipOfTheName) {
    GameObject* object = GameObject::Create("Brontel");
    auto* manager = object->AddComponent<BrontelSoundManager>();
    auto* source = object->AddComponent<AudioSource>();
    AudioClip* first = Clip("slam1", 0.5f);
    // Two entries share the name and the first one wins, unlike the point sounds, where the last
    // match does.
    manager->clips = {{"slam", first}, {"slam", Clip("slam2", 0.5f)}};
    manager->audio = source;
    EXPECT_EQ(BrontelSoundManager::Instance(), manager);
    manager->PlayClip("slam");
    EXPECT_EQ(source->clip(), first);
    EXPECT_TRUE(source->isPlaying());
    // An unknown name does not leave the old sound running: the source loses its clip and falls
    // silent.
    manager->PlayClip("none");
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
