#pragma once
// The panel a broken level edit leaves on screen: what the level check found, one line each, over the
// game that plays on with the last good level. It lives in the scene, so the next good reload clears it.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class FontSet;
}

namespace app {

class ReloadNotice : public engine::Component {
    ENGINE_COMPONENT("ReloadNotice")
public:
    static constexpr float kTextPixels = 20.0f;

    std::string title;
    std::vector<std::string> lines;
    engine::FontSet* fonts = nullptr;

    void OnGuiPass() override;
};

}  // namespace app
