// Scene events: what each kind of event hands to the operations a file binds, arguments authored with a
// call, listeners by token with their call-order rules, and one clear load error for a call whose
// argument does not fit.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

// Builds small scenes as JSON text, loads them through a harness, raises an event and compares
// what the target component wrote down. One component holds an event for each kind of argument,
// the other registers operations that append a line to a list, so order and values are checked
// together. A test loads first, which fills the fixture's two component pointers, and then invokes
// the event or adds calls and listeners to it. Refusals are checked by the exact error lines in a
// log capture, which has to exist before the step that is expected to fail.
enum class Mood : int32_t { Calm = 0, Angry = 1 };

// Streams the value instead of using std::to_string, which would pad it: 0.5 becomes "0.5" and not
// "0.500000", and 3 becomes "3".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Every kind of operation a scene may bind, writing down what it was handed.
class Receiver : public Component {
    ENGINE_COMPONENT("Receiver")
public:
    std::vector<std::string> heard;
    // Optional hook that lets a test act from inside a running operation; empty unless a test sets
    // it.
    std::function<void()> onNothing;

    // The names given here are what a call's "operation" key refers to. Each lambda captures this,
    // so a call writes into the list of the very component it is bound to.
    Receiver() {
        RegisterOperation("Nothing", [this] {
            // Written before the hook runs, so the line is there even when the hook destroys the
            // event that made the call.
            heard.push_back("nothing");
            if (onNothing)
                onNothing();
        });
        RegisterOperation("Number", [this](float value) { heard.push_back("number " + Number(value)); });
        // Takes int32_t, so it fits an integer event or an authored integer, but not a number
        // event: there is no silent conversion from float.
        RegisterOperation("Count",
                          [this](int32_t value) { heard.push_back("count " + std::to_string(value)); });
        RegisterOperation("Flag",
                          [this](bool value) { heard.push_back(value ? "flag true" : "flag false"); });
        RegisterOperation("Say", [this](const std::string& value) { heard.push_back("say " + value); });
        RegisterOperation("Aim", [this](glm::vec2 value) {
            heard.push_back("aim " + Number(value.x) + "," + Number(value.y));
        });
        // The argument type that cannot be authored in a file; it has to come from an event that
        // hands a pointer record.
        RegisterOperation("Touch", [this](const PointerEventData& data) {
            heard.push_back("touch " + std::to_string(data.pointerId) + " at " + Number(data.position.x) +
                            "," + Number(data.position.y));
        });
        // An enumeration travels as an integer, so an integer event can drive this one;
        // Mood::Angry is written as "feel 1".
        RegisterOperation("Feel",
                          [this](Mood mood) { heard.push_back("feel " + std::to_string(int(mood))); });
    }
};

// One event of every kind.
class Raiser : public Component {
    ENGINE_COMPONENT("Raiser")
public:
    // Built without a kind, so it hands nothing; calls bound to it need an authored argument
    // unless their operation takes none.
    SceneEvent onNothing;
    SceneEvent onNumber{ArgumentKind::Float};
    SceneEvent onCount{ArgumentKind::Int};
    SceneEvent onFlag{ArgumentKind::Bool};
    SceneEvent onText{ArgumentKind::Text};
    SceneEvent onPosition{ArgumentKind::Vector2};
    SceneEvent onPointer{ArgumentKind::PointerEvent};

    // These names are the keys under which a scene file lists the calls. They must match the
    // strings compared in Event(), because a test case uses one name for both.
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("onNothing", onNothing);
        visitor.Field("onNumber", onNumber);
        visitor.Field("onCount", onCount);
        visitor.Field("onFlag", onFlag);
        visitor.Field("onText", onText);
        visitor.Field("onPosition", onPosition);
        visitor.Field("onPointer", onPointer);
    }
    // Returns the live member, so invoking the result runs the calls loaded from the file. A name
    // that matches none of the others falls through to onNothing, so a typo in a test case raises
    // that event instead of failing here.
    SceneEvent& Event(const std::string& name) {
        if (name == "onNumber")
            return onNumber;
        if (name == "onCount")
            return onCount;
        if (name == "onFlag")
            return onFlag;
        if (name == "onText")
            return onText;
        if (name == "onPosition")
            return onPosition;
        if (name == "onPointer")
            return onPointer;
        return onNothing;
    }
};

// A scene with a raiser whose event `field` holds the calls `calls` (JSON text), and a receiver.
std::string SceneWith(const std::string& field, const std::string& calls) {
    // The field name lands between quotes, but the calls are spliced in bare and must be a
    // complete JSON value. With "onNothing" and "[]" the component reads {"type": "Raiser",
    // "onNothing": []}.
    return R"({"objects": [ {"name": "Raiser", "components": [ {"type": "Raiser", ")" + field + R"(": )" +
           calls + R"(} ]}, {"name": "Receiver", "components": [ {"type": "Receiver"} ]} ]})";
}

// Makes a list with one call. The extra text follows the operation's closing quote directly, so it
// has to begin with a comma: Call("Count", R"(, "argument": 4)") ends in "operation": "Count",
// "argument": 4}].
std::string Call(const std::string& operation, const std::string& extra = "") {
    return R"([{"target": "Receiver", "component": "Receiver", "operation": ")" + operation + "\"" + extra +
           "}]";
}

// The numbers differ from one another, so a swapped field would show in the expected line "touch 2
// at 3,4.5".
PointerEventData SecondFinger() {
    PointerEventData data;
    data.pointerId = 2;
    data.position = {3.0f, 4.5f};
    return data;
}

class SceneEventTest : public ::testing::Test {
protected:
    Harness harness;
    // Both pointers are borrowed from the loaded scene and set by Load(). They go stale when that
    // scene is destroyed, until the next successful Load().
    Raiser* raiser = nullptr;
    Receiver* receiver = nullptr;

    // The types have to be registered before any scene text names them, or the load would fail on
    // an unknown component type.
    void SetUp() override {
        harness.Components().Register<Raiser>();
        harness.Components().Register<Receiver>();
    }
    // Returns false when the load fails, leaving the two pointers as they were. The name
    // "levels/bad.json" is a label for the text, and it opens every error line the tests expect.
    bool Load(const std::string& field, const std::string& calls) {
        if (!harness.LoadSceneText(SceneWith(field, calls), "levels/bad.json"))
            return false;
        raiser = harness.Find<Raiser>("Raiser");
        receiver = harness.Find<Receiver>("Receiver");
        return raiser != nullptr && receiver != nullptr;
    }
};

// One row: the event's name, the calls bound to it, what it is raised with ({} for nothing) and
// the lines the receiver must hold afterwards, in order.
struct BoundCase {
    const char* name;
    const char* event;
    std::string calls;
    EventArgument raised;
    std::vector<std::string> heard;
};

TEST_F(SceneEventTest, EachKindReachesTheOperationsBoundToIt) {
    // Raised values are spelled with exact types, such as 0.5f and int32_t{-3}, so that each
    // carries the kind its event was declared with. The rows with an authored argument on
    // onNothing show that the value then comes from the file.
    const std::vector<BoundCase> cases = {
        {"nothing", "onNothing", Call("Nothing"), {}, {"nothing"}},
        {"number handed on", "onNumber", Call("Number"), 0.5f, {"number 0.5"}},
        {"an operation taking nothing ignores the value", "onNumber", Call("Nothing"), 0.5f, {"nothing"}},
        {"integer handed on", "onCount", Call("Count"), int32_t{-3}, {"count -3"}},
        {"integer as an enumeration", "onCount", Call("Feel"), int32_t{1}, {"feel 1"}},
        {"flag handed on", "onFlag", Call("Flag"), true, {"flag true"}},
        {"text handed on", "onText", Call("Say"), std::string("go"), {"say go"}},
        {"position handed on", "onPosition", Call("Aim"), glm::vec2(768.0f, 1365.5f), {"aim 768,1365.5"}},
        {"pointer record handed on", "onPointer", Call("Touch"), SecondFinger(), {"touch 2 at 3,4.5"}},
        {"authored number", "onNothing", Call("Number", R"(, "argument": 3)"), {}, {"number 3"}},
        {"authored integer", "onNothing", Call("Count", R"(, "argument": -7)"), {}, {"count -7"}},
        {"authored flag", "onNothing", Call("Flag", R"(, "argument": false)"), {}, {"flag false"}},
        {"authored text", "onNothing", Call("Say", R"(, "argument": "hi")"), {}, {"say hi"}},
        {"authored vector", "onNothing", Call("Aim", R"(, "argument": [1, 2.5])"), {}, {"aim 1,2.5"}},
        {"authored enumeration", "onNothing", Call("Feel", R"(, "argument": 1)"), {}, {"feel 1"}},
        {"authored value wins over the raised one",
         "onNumber",
         Call("Number", R"(, "argument": 0.25)"),
         9.0f,
         {"number 0.25"}},
        {"calls run in file order",
         "onNumber",
         R"([{"target": "Receiver", "component": "Receiver", "operation": "Number"},
             {"target": "Receiver", "component": "Receiver", "operation": "Count", "argument": 4},
             {"target": "Receiver", "component": "Receiver", "operation": "Nothing"}])",
         1.5f,
         {"number 1.5", "count 4", "nothing"}},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The harness is shared by all rows of the table, so the previous row's objects are
        // dropped; otherwise the lookups by name could meet an old Raiser.
        harness.GetScene().DestroyAll();
        // Created anew for each row and before the load, so that errors from both loading and
        // raising are caught and none carry over.
        LogCapture log;
        ASSERT_TRUE(Load(c.event, c.calls));
        raiser->Event(c.event).Invoke(c.raised);
        EXPECT_EQ(receiver->heard, c.heard);
        // The text after << is evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

// The last member holds just the end of the error line; the test puts the file, object and
// component in front of it.
struct BadCall {
    const char* name;
    const char* event;
    std::string calls;
    std::string problem;
};

TEST_F(SceneEventTest, ArgumentThatDoesNotFitIsOneLoadError) {
    // Two sorts of misfit are listed: an authored argument of the wrong type, and a missing one
    // where the event hands another kind. The [0] is the call's place in the list. 3000000000 is
    // an integer but above the int32_t limit of 2147483647, hence its own message. The pointer
    // record row gives no advice to add an "argument", because that type cannot be authored.
    const std::vector<BadCall> cases = {
        {"argument for an operation taking nothing", "onNothing", Call("Nothing", R"(, "argument": 3)"),
         "field 'onNothing[0]': operation 'Nothing' of Receiver takes no argument, got an integer"},
        {"fraction for an integer", "onNothing", Call("Count", R"(, "argument": 2.5)"),
         "field 'onNothing[0]': operation 'Count' of Receiver takes an integer, got a number"},
        {"integer out of range", "onNothing", Call("Count", R"(, "argument": 3000000000)"),
         "field 'onNothing[0]': operation 'Count' of Receiver: integer argument out of range"},
        {"text for a number", "onNothing", Call("Number", R"(, "argument": "fast")"),
         "field 'onNothing[0]': operation 'Number' of Receiver takes a number, got a text"},
        {"number for a flag", "onNothing", Call("Flag", R"(, "argument": 1)"),
         "field 'onNothing[0]': operation 'Flag' of Receiver takes a flag (true or false), got an integer"},
        {"three numbers for a 2D vector", "onNothing", Call("Aim", R"(, "argument": [1, 2, 3])"),
         "field 'onNothing[0]': operation 'Aim' of Receiver takes a 2D vector [x, y], got a list"},
        {"authored pointer record", "onPointer", Call("Touch", R"(, "argument": {})"),
         "field 'onPointer[0]': operation 'Touch' of Receiver takes a pointer record, which only the event "
         "can hand it: remove \"argument\""},
        {"value the event does not hand", "onNothing", Call("Number"),
         "field 'onNothing[0]': operation 'Number' of Receiver takes a number and this event hands nothing: "
         "give the call an \"argument\""},
        {"value of another kind than the event hands", "onNumber", Call("Count"),
         "field 'onNumber[0]': operation 'Count' of Receiver takes an integer and this event hands a number: "
         "give the call an \"argument\""},
        {"pointer record from a position event", "onPosition", Call("Touch"),
         "field 'onPosition[0]': operation 'Touch' of Receiver takes a pointer record and this event hands a "
         "2D vector"},
        {"misspelt key", "onNothing", Call("Number", R"(, "arg": 3)"),
         "field 'onNothing[0]': unknown key 'arg' in a call"},
        {"missing operation", "onNothing", Call("Kick"),
         "field 'onNothing[0]': Receiver has no operation 'Kick'"},
    };
    for (const BadCall& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Load(c.event, c.calls));
        // Comparing the whole list also proves that a bad call is reported once, with no follow-up
        // errors.
        EXPECT_EQ(
            log.Errors(),
            (std::vector<std::string>{"levels/bad.json: object 'Raiser': component 'Raiser': " + c.problem}));
        // A bad call fails the whole load: the object holding it is not left in the scene. This is
        // also why the loop needs no clean-up between rows.
        EXPECT_EQ(harness.GetScene().Find("Raiser"), nullptr);
    }
}

TEST_F(SceneEventTest, AuthoredArgumentsSurviveSavingAndCloning) {
    ASSERT_TRUE(Load("onNothing", R"([
        {"target": "Receiver", "component": "Receiver", "operation": "Number", "argument": 0.25},
        {"target": "Receiver", "component": "Receiver", "operation": "Count", "argument": 7},
        {"target": "Receiver", "component": "Receiver", "operation": "Flag", "argument": true},
        {"target": "Receiver", "component": "Receiver", "operation": "Say", "argument": "hi"},
        {"target": "Receiver", "component": "Receiver", "operation": "Aim", "argument": [1, 2]},
        {"target": "Receiver", "component": "Receiver", "operation": "Nothing"}])"));
    // The order of the list matters: the raiser is passed first, so it is objects[0], and its sole
    // component is components[0].
    const nlohmann::json saved = SceneFile::Save(
        {&raiser->GetGameObject(), &receiver->GetGameObject()})["objects"][0]["components"][0];
    // The target is written as "#1" and not by name: the receiver is the second of the two saved
    // objects, counted from 0. The value 0.25 is exact in a float, so it can be compared with the
    // JSON number directly.
    EXPECT_EQ(saved["onNothing"][0],
              (nlohmann::json{
                  {"target", "#1"}, {"component", "Receiver"}, {"operation", "Number"}, {"argument", 0.25}}));
    EXPECT_EQ(saved["onNothing"][4]["argument"], nlohmann::json::array({1.0, 2.0}));
    // A call without an argument must be saved without the key; an argument written for "Nothing"
    // would be refused on the next load.
    EXPECT_FALSE(saved["onNothing"][5].contains("argument"));

    // The raiser alone is cloned, so the copied calls still point at the original receiver, and
    // that is where the lines turn up.
    GameObject* copy = harness.GetRuntime().Clone(raiser->GetGameObject());
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Raiser>()->onNothing.Invoke();
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"number 0.25", "count 7", "flag true", "say hi",
                                                         "aim 1,2", "nothing"}));
}

TEST_F(SceneEventTest, ListenersComeAfterTheCallsAndLeaveByToken) {
    ASSERT_TRUE(Load("onNumber", Call("Number")));
    // An alias of the receiver's list, so that bound calls and listeners write into one sequence
    // and their order can be compared.
    std::vector<std::string>& trace = receiver->heard;
    SceneEvent& event = raiser->onNumber;
    // Declared ahead of the lambdas, which capture them by reference: the tokens are filled in
    // after AddListener returns but before the event is raised.
    ListenerToken self;
    ListenerToken later;
    // Removes itself while it is running; the listeners behind it must still get their turn.
    self = event.AddListener([&](float value) {
        trace.push_back("self-removing " + Number(value));
        event.RemoveListener(self);
    });
    // Takes no parameter, which is allowed on an event that hands a number. It changes the list in
    // both directions in the middle of a raise.
    event.AddListener([&] {
        trace.push_back("remover");
        event.RemoveListener(later);
        event.AddListener([&] { trace.push_back("added during invoke"); });
    });
    later = event.AddListener([&] { trace.push_back("removed before its turn"); });
    // Three listeners; the call bound by the file is not counted.
    EXPECT_EQ(event.ListenerCount(), 3u);

    event.Invoke(0.5f);
    // The listener removed before its turn is skipped, and the one added during this raise has to
    // wait for the next.
    EXPECT_EQ(trace, (std::vector<std::string>{"number 0.5", "self-removing 0.5", "remover"}));
    EXPECT_FALSE(event.HasListener(self));
    EXPECT_FALSE(event.RemoveListener(later));
    trace.clear();
    event.Invoke(1.0f);
    // The remover runs again and adds a second late listener, but that one waits too, so its line
    // appears once and not twice.
    EXPECT_EQ(trace, (std::vector<std::string>{"number 1", "remover", "added during invoke"}));

    event.RemoveAllListeners();
    trace.clear();
    event.Invoke(2.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"number 2"}));  // the bound call stays
}

TEST_F(SceneEventTest, MismatchedListenersCallsAndRaisesAreRefused) {
    ASSERT_TRUE(Load("onNumber", Call("Number")));
    LogCapture log;
    SceneEvent& event = raiser->onNumber;
    // A refused listener yields an unset token and is not stored, as the count below confirms.
    EXPECT_FALSE(event.AddListener([](int32_t) {}).IsSet());
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_FALSE(event.AddCall({&receiver->GetGameObject(), "Receiver", "Count"}));
    EXPECT_FALSE(event.AddCall({&receiver->GetGameObject(), "Receiver", "Number", std::string("x")}));
    EXPECT_FALSE(event.AddCall({nullptr, "Receiver", "Number"}));
    // The same operation that was refused above is accepted once the call brings its own integer,
    // since the event's number is then not needed.
    EXPECT_TRUE(event.AddCall({&receiver->GetGameObject(), "Receiver", "Count", int32_t{5}}));
    event.Invoke();  // a number event raised with nothing: nobody is called
    // Even the Count call, which carries its own 5, is not run when the event is raised with the
    // wrong kind.
    EXPECT_TRUE(receiver->heard.empty());
    event.Invoke(1.0f);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"number 1", "count 5"}));
    // Five refusals give five lines, in the order in which they were made; the accepted call and
    // the proper raise add none.
    EXPECT_EQ(
        log.Errors(),
        (std::vector<std::string>{
            "A listener taking an integer cannot listen to a scene event that hands a number",
            "Cannot bind Receiver.Count to a scene event: operation 'Count' of Receiver takes an integer "
            "and this event hands a number: give the call an \"argument\"",
            "Cannot bind Receiver.Number to a scene event: operation 'Number' of Receiver takes a number, "
            "got a text",
            "Cannot bind Receiver.Number to a scene event: the call has no target object",
            "A scene event that hands a number was raised with nothing",
        }));
}

TEST_F(SceneEventTest, CallMayDestroyTheEventItRunsFrom) {
    // The raiser gets an empty list of calls; the scene is loaded for its receiver, and the event
    // under test is made by hand below.
    ASSERT_TRUE(Load("onNothing", "[]"));
    auto event = std::make_unique<SceneEvent>();
    int after = 0;
    ASSERT_TRUE(event->AddCall({&receiver->GetGameObject(), "Receiver", "Nothing"}));
    ASSERT_TRUE(event->AddCall({&receiver->GetGameObject(), "Receiver", "Nothing"}));
    event->AddListener([&] { ++after; });
    // The first call destroys the event while its Invoke() is still running, with a second call
    // and a listener yet to come.
    receiver->onNothing = [&] { event.reset(); };
    // Invoke() is entered through a plain pointer because the owner is emptied during the call.
    // The pointer dangles afterwards and must not be used again.
    SceneEvent* raw = event.get();
    raw->Invoke();
    EXPECT_EQ(event, nullptr);
    // What followed went with the event; nothing touched freed memory.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"nothing"}));
    EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace engine
