#pragma once

#include "platform/graphics/Bitmap.h"

#include <filesystem>
#include <memory>

namespace platform::ui {

class View;

// Draws a view tree as a person would see it: each view's shadow, background, content and border, its
// children clipped where it clips, hidden and transparent views left out, alpha applied to a whole
// subtree. A view that animates is drawn at its presentation frame and alpha (where the animation has
// it now); the view given is placed at its model origin. A key window shows the status bar over its top.
//
// What cannot change a pixel is not drawn: a view (or a clipping view's whole subtree) that lies
// outside what its clips let through, and what an opaque background drawn later covers in whole
// pixels (the five full-screen backgrounds of nested screens make one fill).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame of a screen that is drawn again and again: drawn into a buffer kept from the last
    // frame while the size and scale stay the same, so that a frame costs its drawing and no new
    // memory. The bitmap is this renderer's and stays as drawn until its next frame.
    const graphics::Bitmap& drawFrame(const View& view, double scale = 0);

    // The view and everything in it, at the device's scale (or the one given), in a bitmap of its own.
    static std::unique_ptr<graphics::Bitmap> render(const View& view, double scale = 0);
    static bool writePng(const View& view, const std::filesystem::path& path, double scale = 0);

private:
    std::unique_ptr<graphics::Bitmap> m_frame;
};

} // namespace platform::ui
