#pragma once

#include "platform/graphics/WebImageLoader.h"
#include "platform/ui/Control.h"

#include <memory>
#include <string>

namespace platform::ui {

class Button;
class ImageView;

// Web images into views, through the environment's WebImageLoader. Each view (and each of a button's
// images per state) shows the image of the last address it was given, which an image view and a
// button's image remember (imageURL): an earlier load still under way is dropped, its completion
// never runs, so a reused cell never shows the previous row's picture.
//
// An empty or invalid address loads nothing and leaves the view as it is; its completion reports
// WebImageError::invalidURL on the next turn. A valid address not in memory first shows the
// placeholder (none clears the image) until the image comes. A memory hit shows the image and runs the
// completion at once. On failure the view keeps the placeholder and the completion gets the error.
// Nothing runs for a view that is gone by then. Main thread only.
class WebImage {
public:
    using Completion = graphics::WebImageLoader::Completion;

    WebImage() = delete;

    static void setImage(ImageView& view, const std::string& url, Completion completion = {},
        std::shared_ptr<graphics::Image> placeholder = nullptr);
    static void setImage(Button& button, const std::string& url, ControlState state, Completion completion = {},
        std::shared_ptr<graphics::Image> placeholder = nullptr);
    static void setBackgroundImage(Button& button, const std::string& url, ControlState state,
        Completion completion = {}, std::shared_ptr<graphics::Image> placeholder = nullptr);

    // Drops the loads under way for the view (all of a button's states).
    static void cancel(View& view);
};

} // namespace platform::ui
