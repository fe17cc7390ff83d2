/*
 * Checks when an NPC's voice plays a phrase, how long it then keeps silent, and when it may greet.
 * A scripted generator replaces the random draws, and its counter shows whether a call got past
 * the silence. The tests fill the phrase list with blank clips of known length, let time pass in
 * fixed steps and ask again. Silence carries over from one call to the next, so the order of calls
 * and waits matters.
 */
#include "smart_body_world.h"

#include "combat/talking_object.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace smart_body_test;
using Game::Enemy::TalkingObject;
using Phrase = TalkingObject::Phrase;
using PhraseType = TalkingObject::PhraseType;

// Draws that answer what the test sets, and counts how many were asked for.
class Draws : public RandomGenerator {
public:
    // Answers both the clip's draw and the chance's. The phrases that speak here hold one clip
    // each, so only the chance can change the outcome.
    std::uint32_t word = 0;
    int taken = 0;
    std::uint32_t NextUInt() override {
        ++taken;
        return word;
    }
};

// A word for Random::value: 0 gives 0, this one 1.
constexpr std::uint32_t kHighest = 0x7FFFFFu;

class TalkingNpc : public SmartBodyWorld {
protected:
    TalkingNpc() : scoped(draws) {
        npc = MakeNpc("Gangster", Vector3::zero);
        source = npc->gameObject()->AddComponent<AudioSource>();
        voice = npc->gameObject()->AddComponent<TalkingObject>();
        Step();
    }

    // A mono 16-bit clip of `seconds` at 1000 frames a second.
    AudioClip* Clip(float seconds) {
        // Two bytes a frame: 1.5 s gives 1500 frames and 3000 zero bytes. The list owns each clip
        // through its own pointer, so growing it leaves the addresses in the phrases valid.
        clips.push_back(std::make_unique<AudioClip>("voice", 1, 1000, 16,
                                                    std::vector<std::uint8_t>(static_cast<std::size_t>(seconds * 1000) * 2)));
        return clips.back().get();
    }

    static Phrase Of(PhraseType type, AudioClip* clip, float chance) {
        Phrase phrase;
        phrase.Type = type;
        phrase.Clips.emplace_back(clip);
        phrase.ChanceToProc = chance;
        return phrase;
    }

    // Whether the NPC would speak now: a call that passes the silence draws the clip and the chance.
    bool Speaks(PhraseType type) {
        // Not a mere query: a call that gets through starts a new silence.
        const int before = draws.taken;
        voice->TalkPhraseOfType(type);
        return draws.taken > before;
    }

    // Rounds to whole steps of 0.02 s: 0.6 s is 30 steps, even if the division comes out slightly
    // below 30.
    void Wait(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

    // Declared before scoped, so that it is destroyed after the scope that uses it.
    Draws draws;
    Random::ScopedGenerator scoped;
    BaseNPC* npc = nullptr;
    AudioSource* source = nullptr;
    TalkingObject* voice = nullptr;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(TalkingNpc, APlayedPhraseSilencesForTwiceItsLengthAndOneNotPlayedForItsLength) {
    struct Case {
        const char* what;
        float chance;
        std::uint32_t chanceWord;
        bool played;
        float silence;
    };
    // The clip lasts 1.5 s, hence a silence of 3 s when it is played and 1.5 s when the chance
    // fails.
    const Case cases[] = {
        {"a sure phrase, even on the highest draw", 1, kHighest, true, 3},
        {"a draw above the chance", 0.5f, kHighest, false, 1.5f},
        {"a draw at the chance", 0.5f, kHighest / 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        voice->Phrases = {Of(PhraseType::Alarm, Clip(1.5f), c.chance)};
        Wait(4);  // past any earlier silence
        source->Stop();
        draws.word = c.chanceWord;
        ASSERT_TRUE(Speaks(PhraseType::Alarm));
        EXPECT_EQ(source->isPlaying(), c.played);
        // Probes 0.1 s before and 0.1 s after the end, at 2.9 s and 3.1 s for a silence of 3 s. A
        // refused call must not prolong the silence, or the last check would fail.
        Wait(c.silence - 0.1f);
        EXPECT_FALSE(Speaks(PhraseType::Alarm)) << "still silent";
        Wait(0.2f);
        EXPECT_TRUE(Speaks(PhraseType::Alarm)) << "free to speak again";
    }
}

TEST_F(TalkingNpc, OnlyTheFirstPhraseOfAKindSpeaksAndAKindWithoutClipsIsSilent) {
    voice->Phrases = {Of(PhraseType::Greeting, Clip(0.5f), 1), Of(PhraseType::Attack, Clip(0.5f), 0.5f),
                      Of(PhraseType::Attack, Clip(2), 1)};
    voice->Phrases.push_back(Phrase{});
    voice->Phrases.back().Type = PhraseType::RunOut;
    draws.word = kHighest;
    // Neither of these calls may start a silence, or the Attack call right after them would be
    // refused.
    EXPECT_FALSE(Speaks(PhraseType::RunOut)) << "no clips";
    EXPECT_FALSE(Speaks(PhraseType::Alarm)) << "no such phrase";
    ASSERT_TRUE(Speaks(PhraseType::Attack));
    EXPECT_FALSE(source->isPlaying()) << "the first Attack entry's chance of 0.5 decides, not the second's 1";
    Wait(0.6f);
    EXPECT_TRUE(Speaks(PhraseType::Greeting)) << "its 0.5 s clip was the one chosen, not the second entry's 2 s";
}

TEST_F(TalkingNpc, GreetsOnlyUnderTheSimpleController) {
    EXPECT_FALSE(voice->IsGreetingAvaible()) << "no controller yet";
    npc->ChangeController(BaseNPC::NPCControllerType::Simple);
    EXPECT_TRUE(voice->IsGreetingAvaible());
    npc->ChangeController(BaseNPC::NPCControllerType::Smart);
    EXPECT_FALSE(voice->IsGreetingAvaible());
}

}  // namespace
