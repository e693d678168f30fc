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
class Renderer {
public:
    Renderer() = delete;

    // The view and everything in it, at the device's scale (or the one given).
    static std::unique_ptr<graphics::Bitmap> render(const View& view, double scale = 0);
    static bool writePng(const View& view, const std::filesystem::path& path, double scale = 0);
};

} // namespace platform::ui
