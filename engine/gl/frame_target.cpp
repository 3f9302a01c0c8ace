/*
 * Draws go to one framebuffer and reads come from another, which are the same object when there is
 * one sample per pixel. Resize builds both and has to succeed before the other methods have
 * anything to work on. A frame then runs through BindForDrawing, the draw calls, Resolve and
 * BlitToWindow. ReadPixels takes its copy from the resolved side, so it needs Resolve to have run
 * first.
 */
#include "engine/gl/frame_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {

FrameTarget::~FrameTarget() {
    Free();
}

// Leaves every id at 0, so a second call does nothing and the next Resize builds from scratch.
void FrameTarget::Free() {
    // Without multisampling both ids name one framebuffer, which the next test deletes; this one
    // skips it so that it isn't deleted twice.
    if (readFramebuffer != drawFramebuffer && drawFramebuffer != 0)
        glDeleteFramebuffers(1, &drawFramebuffer);
    if (readFramebuffer != 0)
        glDeleteFramebuffers(1, &readFramebuffer);
    // GL ignores zero names here, so this holds before the first Resize too.
    glDeleteRenderbuffers(2, colorBuffers);
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
    drawFramebuffer = readFramebuffer = depthBuffer = 0;
    colorBuffers[0] = colorBuffers[1] = 0;
}

bool FrameTarget::Resize(glm::ivec2 newSize, int32_t newSamples) {
    newSize = glm::max(newSize, glm::ivec2(1));
    newSamples = std::max(newSamples, 1);
    // The id test matters after a refusal: size and samples then already hold the refused values,
    // and only the zero id makes the same request try again.
    if (newSize == size && newSamples == samples && readFramebuffer != 0)
        return true;
    Free();
    size = newSize;
    samples = newSamples;
    // Both names are made in either case, but the second gets storage only when multisampling.
    glGenRenderbuffers(2, colorBuffers);
    glGenRenderbuffers(1, &depthBuffer);
    glGenFramebuffers(1, &readFramebuffer);

    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffers[0]);
    if (samples > 1) {
        glGenFramebuffers(1, &drawFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffers[1]);
    } else {
        drawFramebuffer = readFramebuffer;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    // Attaches to whichever framebuffer was bound last, which is the drawing one in both branches.
    // The resolved side needs no depth, as only colour is copied to it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);

    // The drawing framebuffer is still bound here, so it is checked first.
    const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer);
    const GLenum readStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (drawStatus != GL_FRAMEBUFFER_COMPLETE || readStatus != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("The frame's off-screen buffers (" + std::to_string(size.x) + " x " +
                   std::to_string(size.y) + ", " + std::to_string(samples) +
                   " samples) are refused by the driver");
        Free();
        return false;
    }
    return true;
}

void FrameTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    glViewport(0, 0, size.x, size.y);
}

void FrameTarget::Resolve() const {
    if (drawFramebuffer == readFramebuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFramebuffer);
    // A multisample resolve needs equal source and target rectangles, so any scaling has to wait
    // for BlitToWindow.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::BlitToWindow(glm::ivec2 windowSize) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes the pixels are copied exactly; filtering is only for a window of another
    // size.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      size == windowSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::ReadPixels() const {
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int32_t row = 0; row < size.y; ++row) {
        // GL returns the bottom row first, so rows are mirrored: with a height of 3, row 0 is
        // copied from row 2 and row 1 from itself.
        std::memcpy(&topDown[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(size.y - 1 - row) * rowBytes], rowBytes);
    }
    return topDown;
}

}  // namespace engine
