#pragma once
// The off-screen picture a frame is drawn into: colour and depth at the window's drawable size, optionally
// multisampled and resolved. Drawing off screen keeps the finished frame readable for screenshots
// whatever the window system does with a window's own pixels (hidden, covered, larger than the screen),
// and the window gets it by one blit. Needs a current context.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changed; false after one error line when the
    // driver refuses them. Sizes below 1 are taken as 1.
    bool Resize(glm::ivec2 size, int32_t samples);
    glm::ivec2 Size() const { return size; }

    // Binds the framebuffer that drawing goes to.
    void BindForDrawing() const;
    // Resolves multisampling into the readable picture (a no-op without it).
    void Resolve() const;
    // Copies the resolved picture to the window's framebuffer, filling `windowSize`.
    void BlitToWindow(glm::ivec2 windowSize) const;
    // The resolved picture as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    void Free();

    glm::ivec2 size{0};
    int32_t samples = 0;
    uint32_t drawFramebuffer = 0;  // multisampled when samples > 1, else the same as readFramebuffer
    uint32_t readFramebuffer = 0;
    uint32_t colorBuffers[2] = {0, 0};
    uint32_t depthBuffer = 0;
};

}  // namespace engine
