// Worked example: a platform service, modelled on the haptics (engine/platform/haptics.h).
//
// A device service the game calls, here a short system notice ("a toast") such as a phone shows over the
// game. The pattern has four pieces, in this order in the file:
// 1. the interface: only the calls the game makes, in the game's words;
// 2. the headless implementation: does nothing visible and keeps what it was asked, for tests, the
//    headless races and the benchmarks;
// 3. where components find it: a System on the runtime that holds the service in force, headless unless
//    the app swaps in the device one at start-up (as app/ does for haptics and analytics);
// 4. a component that calls it, skipping silently when the runtime has no such service.
// A device implementation (the SDL build's rumble is engine/platform/sdl/) lives in the layer that may
// touch the device; here a stand-in writes log lines instead.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/testing/harness.h"

namespace example {

// 1. What the game asks of the device.
class Toasts {
public:
    virtual ~Toasts() = default;
    virtual void Show(std::string_view text) = 0;
};

// 2. Shows nothing and keeps every notice in order.
class HeadlessToasts : public Toasts {
public:
    void Show(std::string_view text) override { shown.emplace_back(text); }
    const std::vector<std::string>& Shown() const { return shown; }

private:
    std::vector<std::string> shown;
};

// 3. The service in force on one runtime. Swap it at start-up, before any frame: a component that kept a
// reference to the old one would otherwise call a service that is gone.
class ToastService : public engine::System {
public:
    ToastService() : toasts(std::make_unique<HeadlessToasts>()) {}

    Toasts& GetToasts() { return *toasts; }

    template <class T, class... Args>
    T& UseToasts(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *made;
        toasts = std::move(made);
        return raw;
    }

private:
    std::unique_ptr<Toasts> toasts;
};

// 4. Tells the player a level is saved. It asks for the service at each use instead of keeping it, so a
// runtime without one (a tool, a test of something else) simply shows nothing.
class SavedNotice : public engine::Component {
    ENGINE_COMPONENT("SavedNotice")
public:
    void OnLevelSaved(int32_t level) {
        if (auto* service = GetRuntime().GetSystem<ToastService>())
            service->GetToasts().Show("Level " + std::to_string(level) + " saved");
    }
};

// A stand-in for a device implementation: what a windowed build would hand to the phone.
class LoggedToasts : public Toasts {
public:
    void Show(std::string_view text) override { engine::Log::Info("toast: " + std::string(text)); }
};

class PlatformServiceExample : public ::testing::Test {
protected:
    engine::Harness harness;
    SavedNotice* notice = harness.GetScene().CreateObject("Notice").AddComponent<SavedNotice>();
};

TEST_F(PlatformServiceExample, TheHeadlessServiceKeepsWhatTheGameShowed) {
    auto& service = harness.GetRuntime().AddSystem<ToastService>();
    auto& toasts = dynamic_cast<HeadlessToasts&>(service.GetToasts());

    notice->OnLevelSaved(3);
    notice->OnLevelSaved(4);

    EXPECT_EQ(toasts.Shown(), (std::vector<std::string>{"Level 3 saved", "Level 4 saved"}));
}

TEST_F(PlatformServiceExample, AnAppSwapsInTheDeviceServiceAtStartUp) {
    harness.GetRuntime().AddSystem<ToastService>().UseToasts<LoggedToasts>();
    engine::LogCapture log;

    notice->OnLevelSaved(1);

    EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, "toast: Level 1 saved"}}));
}

TEST_F(PlatformServiceExample, WithoutTheServiceTheComponentStaysSilent) {
    engine::LogCapture log;
    notice->OnLevelSaved(1);
    EXPECT_TRUE(log.Lines().empty()) << "no error line: a missing service is not a fault of the game";
}

}  // namespace example
