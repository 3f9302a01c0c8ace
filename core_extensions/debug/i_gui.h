#pragma once
// One row of the debug overlay.

namespace engine {
class ImmediateGui;
}

namespace CoreExtensions {

class IGUI {
public:
    virtual ~IGUI() = default;
    // Draws the row in the GUI's current pass.
    virtual void DrawRow(engine::ImmediateGui& gui) = 0;
};

}  // namespace CoreExtensions
