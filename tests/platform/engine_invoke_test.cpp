/*
 * Exercises calling methods by name, either later through Invoke and InvokeRepeating or at once
 * through SendMessage. Caller lists its callable methods in Describe and records what reached it
 * in pings and heard. Delays run on game time, which the tests advance with Step, and failed calls
 * are checked through LogCapture instead of exceptions.
 */
#include "engine_test_support.h"

namespace engine::testing {
namespace {

class Caller : public Behaviour {
public:
    int pings = 0;
    std::vector<std::string> heard;
    void Ping() { ++pings; }
    void Hear(std::string text) { heard.push_back(text); }
    // The cast to int makes 7 read "7"; to_string on a float would give "7.000000".
    void HearNumber(float value) { heard.push_back(std::to_string(static_cast<int>(value))); }

    static void Describe(TypeBuilder<Caller>& t) {
        t.Method("Ping", &Caller::Ping);
        t.Method("Hear", &Caller::Hear);
        t.Method("HearNumber", &Caller::HearNumber);
    }
};
ENGINE_TYPE(Caller, Behaviour)

class Invokes : public EngineTest {
protected:
    // Built after the EngineTest base, so the base's setup comes before the object is created.
    Caller* caller = GameObject::Create("Caller")->AddComponent<Caller>();
};

TEST_F(Invokes, FiresOnceAfterTheDelayInGameTime) {
    caller->Invoke("Ping", 0.1f);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    // Four steps fall short of 0.1 s and the fifth reaches it, while a 0.02 s delay below needs
    // just one step.
    Step(4);
    EXPECT_EQ(caller->pings, 0);
    Step(1);
    EXPECT_EQ(caller->pings, 1);
    Step(10);
    EXPECT_EQ(caller->pings, 1);
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(Invokes, FreezesAtTimeScaleZero) {
    caller->Invoke("Ping", 0.02f);
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(caller->pings, 0);
    Time::SetTimeScale(1);
    Step(1);
    EXPECT_EQ(caller->pings, 1);
}

TEST_F(Invokes, RepeatingWithTimeZeroFirstFiresInThisFramesPhaseNotAtOnce) {
    caller->InvokeRepeating("Ping", 0, 0.1f);
    EXPECT_EQ(caller->pings, 0);
    Step(1);
    EXPECT_EQ(caller->pings, 1);
    // Five steps make one period, so the calls land on steps 1, 6 and 11, giving 3 after eleven
    // steps.
    Step(10);
    EXPECT_EQ(caller->pings, 3);
    caller->CancelInvoke("Ping");
    Step(10);
    EXPECT_EQ(caller->pings, 3);
}

// Deactivating the object does not cancel a pending Invoke, whereas it does stop coroutines.
TEST_F(Invokes, KeepFiringWhileDeactivated) {
    caller->Invoke("Ping", 0.02f);
    caller->gameObject()->SetActive(false);
    Step(1);
    EXPECT_EQ(caller->pings, 1);
}

TEST_F(Invokes, UnknownMethodIsAnError) {
    LogCapture log;
    caller->Invoke("Missing", 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Trying to Invoke method: Caller.Missing couldn't be called."));
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(Invokes, SendMessageCallsEveryReceiverWithItsArgument) {
    Caller* second = caller->gameObject()->AddComponent<Caller>();
    caller->gameObject()->SendMessage("Hear", std::string("hi"));
    // The int 7 is converted for the float parameter. An int sent to the string parameter of Hear
    // is refused instead, as the last test shows.
    caller->gameObject()->SendMessage("HearNumber", 7);
    EXPECT_EQ(caller->heard, (std::vector<std::string>{"hi", "7"}));
    EXPECT_EQ(second->heard, (std::vector<std::string>{"hi", "7"}));
}

TEST_F(Invokes, SendMessageWithoutReceiver) {
    LogCapture log;
    caller->gameObject()->SendMessage("Nobody", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // With no options given, a missing receiver is an error.
    caller->gameObject()->SendMessage("Nobody");
    EXPECT_TRUE(log.Contains(LogType::Error, "SendMessage Nobody has no receiver!"));
}

TEST_F(Invokes, SendMessageWithAWrongArgumentIsContained) {
    LogCapture log;
    caller->gameObject()->SendMessage("Hear", 3);
    EXPECT_TRUE(log.Contains(LogType::Exception, "method Hear called with an argument of the wrong kind"));
    EXPECT_TRUE(caller->heard.empty());
}

}  // namespace
}  // namespace engine::testing
