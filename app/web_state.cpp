#include "app/web_state.h"

#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "app/race_report.h"
#include "app/screen_view.h"
#include "app/web_game.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/platform/web/web_platform.h"
#include "engine/ui/joystick.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/racers/player.h"
#include "tools/developer_tools.h"

namespace app::web_state {
namespace {

WebGame* attached = nullptr;

// The labels that tell which screen shows: TapToPlay with its sound button, the race's stone prompt, the
// win and loss panels, and the developer's DBG button.
constexpr const char* kLabels[] = {"TAP TO PLAY", "SOUND ON", "SOUND OFF", "Tap to break free!", "AMAZING!",
                                   "GREAT!", "COOL!", "So close!", "Nice try!", "Keep running!", "NEXT", "RETRY",
                                   "DBG"};

nlohmann::json StateOf(WebGame& game) {
    engine::Runtime& runtime = game.GetRuntime();
    engine::RuntimeScope scope(runtime);
    nlohmann::json state;
    state["frame"] = engine::Time::FrameCount();
    state["timeScale"] = engine::Time::TimeScale();
    state["paused"] = game.Platform().IsPaused();
    state["level"] = runtime.Settings().GetInt(game::LevelManager::PrefsLevelKey, 0);
    state["developerTools"] = tools::DeveloperTools::AreShown(runtime);
    const ScreenView screen(runtime);
    const engine::WebPlatform& platform = game.Platform();
    // Where each shown label's centre is on the page (CSS pixels from the canvas's top-left corner).
    nlohmann::json labels = nlohmann::json::object();
    for (const char* label : kLabels) {
        if (const auto rect = screen.FindLabel(label)) {
            const glm::vec2 centre = platform.ToPage(rect->Center());
            labels[label] = {centre.x, centre.y};
        }
    }
    state["labels"] = labels;
    state["canvas"] = {platform.DrawableSize().x, platform.DrawableSize().y};
    if (const auto joystick = screen.FindJoystick()) {
        const glm::vec2 centre = platform.ToPage(joystick->Center());
        const float reach = platform.ToPage(joystick->Center()).y - platform.ToPage(glm::vec2(joystick->max)).y;
        state["joystick"] = {centre.x, centre.y, reach};
    }
    // Whether a finger holds the joystick and how far it leans: a thumb that went down but whose pushes the
    // game never heard shows as held and centred.
    if (const auto* stick = runtime.GetScene().FindFirst<engine::Joystick>()) {
        state["stick"] = {{"held", stick->HoldingPointer().has_value()},
                          {"direction", {stick->Horizontal(), stick->Vertical()}}};
    }
    if (const auto* manager = runtime.GetScene().FindFirst<game::GameManager>(); manager && manager->player) {
        const game::Player& player = *manager->player.Get();
        const glm::vec3 position = player.GetGameObject().GetTransform().Position();
        state["player"] = {position.x, position.y, position.z};
        // The race took the finger: the player's racer heard the press.
        state["playerHasInput"] = player.HasInput();
    }
    if (const auto watcher = screen.FindWatcher())
        state["watcher"] = {{"turnedDegrees", watcher->turnedDegrees}, {"isWarningShown", watcher->isWarningShown}};
    nlohmann::json races = nlohmann::json::array();
    for (const RaceResult& race : game.Races())
        races.push_back(nlohmann::json::parse(RaceLine(race, game.RaceTimeLimit(), true)));
    state["races"] = races;
    return state;
}

}  // namespace

void Attach(WebGame* game) {
    attached = game;
}

}  // namespace app::web_state

extern "C" EMSCRIPTEN_KEEPALIVE const char* stonesprint_state() {
    static std::string text;
    using app::web_state::attached;
    text = attached == nullptr ? std::string("{}")
                               : app::web_state::StateOf(*attached).dump();
    return text.c_str();
}
