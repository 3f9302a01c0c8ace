// Routines and operations registered by name: the most derived registration of a name wins, also for calls
// the base makes itself, and a direct call of an operation must fit what it takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class BaseMover : public Component {
    ENGINE_COMPONENT("BaseMover")
public:
    std::vector<std::string> trace;

    BaseMover() {
        RegisterRoutine("MoveRoutine", [this] { return MoveRoutine("base"); });
        RegisterOperation("Stop", [this] { trace.push_back("base Stop"); });
        RegisterOperation("Boost", [this] { trace.push_back("base Boost"); });
        RegisterOperation("Honk", [this] { trace.push_back("base Honk"); });
    }
    // The base starting and calling its own names, as a shared racer behaviour would.
    void Go() {
        StartRoutine("MoveRoutine");
        InvokeOperation("Stop");
    }

protected:
    Routine MoveRoutine(std::string who) {
        trace.push_back(who + " MoveRoutine");
        co_await Wait::NextFrame();
        trace.push_back(who + " MoveRoutine resumed");
    }
};

class DerivedMover : public BaseMover {
    ENGINE_COMPONENT("DerivedMover")
public:
    DerivedMover() {
        RegisterRoutine("MoveRoutine", [this] { return MoveRoutine("derived"); });
        RegisterOperation("Stop", [this] { trace.push_back("derived Stop"); });
        // The same name with a different parameter replaces the base's outright.
        RegisterOperation(
            "Boost", [this](float amount) { trace.push_back("derived Boost " + std::to_string(amount)); });
    }
};

class ComponentNamesTest : public ::testing::Test {
protected:
    Harness harness;
    template <class T>
    T* Add(const std::string& name) {
        return harness.GetScene().CreateObject(name).AddComponent<T>();
    }
};

TEST_F(ComponentNamesTest, DerivedRegistrationOfANameWins) {
    auto* derived = Add<DerivedMover>("Derived");
    auto* base = Add<BaseMover>("Base");

    derived->Go();
    EXPECT_TRUE(derived->IsRoutineRunning("MoveRoutine"));
    EXPECT_TRUE(derived->InvokeOperation("Honk"));  // not overridden: the base's stays
    harness.Advance();
    EXPECT_EQ(derived->trace, (std::vector<std::string>{"derived MoveRoutine", "derived Stop", "base Honk",
                                                        "derived MoveRoutine resumed"}));

    base->Go();
    harness.Advance();
    EXPECT_EQ(base->trace,
              (std::vector<std::string>{"base MoveRoutine", "base Stop", "base MoveRoutine resumed"}));
}

TEST_F(ComponentNamesTest, ReplacedOperationTakesTheDerivedParameter) {
    auto* derived = Add<DerivedMover>("Derived");
    auto* base = Add<BaseMover>("Base");
    EXPECT_EQ(base->OperationArgumentKind("Boost"), ArgumentKind::None);
    EXPECT_EQ(derived->OperationArgumentKind("Boost"), ArgumentKind::Float);
    EXPECT_EQ(derived->OperationArgumentKind("Kick"), std::nullopt);

    LogCapture log;
    EXPECT_TRUE(derived->InvokeOperation("Boost", 2.5f));
    EXPECT_FALSE(derived->InvokeOperation("Boost"));
    EXPECT_FALSE(derived->InvokeOperation("Boost", int32_t{2}));
    EXPECT_FALSE(derived->InvokeOperation("Kick"));
    // An operation taking nothing ignores a value it is handed.
    EXPECT_TRUE(base->InvokeOperation("Boost", 2.5f));
    EXPECT_EQ(derived->trace, (std::vector<std::string>{"derived Boost 2.500000"}));
    EXPECT_EQ(base->trace, (std::vector<std::string>{"base Boost"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Operation 'Boost' of DerivedMover takes a number, got nothing",
                                "Operation 'Boost' of DerivedMover takes a number, got an integer",
                                "Operation 'Kick' is not registered on DerivedMover",
                            }));
}

}  // namespace
}  // namespace engine
