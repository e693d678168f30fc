/*
 * Puts web images into image views and buttons. The setters wrap the matching view call in an
 * Apply function and hand it to load(), which uses it for the placeholder and again for the image
 * that arrives. A request is identified by the view and a slot number, so a button's image and
 * background load separately for each control state. cancel() rebuilds the same slot numbers, so
 * the two must stay in step.
 */
#include "platform/ui/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <functional>

namespace platform::ui {

namespace {

using graphics::WebImageLoader;
using Apply = std::function<void(View&, std::shared_ptr<graphics::Image>)>;

constexpr int imageViewSlot = 0;
constexpr int buttonImageSlot = 1;
// Backgrounds start after four image slots: with states numbered 0 to 3, images take slots 1 to 4
// and backgrounds 5 to 8.
constexpr int buttonBackgroundSlot = 1 + 4;
// cancel() reaches only the states listed here.
constexpr ControlState allStates[] = { ControlState::normal, ControlState::highlighted, ControlState::selected,
    ControlState::disabled };

// A state with value 2 gives slot 3 for the image and slot 7 for the background.
int slotFor(int first, ControlState state)
{
    return first + static_cast<int>(state);
}

void load(View& view, int slot, const std::string& url, const Apply& apply, WebImage::Completion completion,
    std::shared_ptr<graphics::Image> placeholder)
{
    auto& loader = WebImageLoader::shared();
    if (WebImageLoader::isLoadableURL(url) && !loader.memoryCachedImage(url))
        apply(view, std::move(placeholder));
    // The callback holds the view weakly, so a pending load does not keep it alive, and copies
    // `apply`, which is only a reference here.
    loader.load(url, WebImageLoader::Target { &view, slot },
        [weak = view.weak_from_this(), apply, completion = std::move(completion)](auto image, int error) {
            auto target = weak.lock();
            if (!target)
                return;
            if (image)
                apply(*target, image);
            // Runs after the image is applied, so the completion finds the view already updated.
            if (completion)
                completion(std::move(image), error);
        });
}

} // namespace

void WebImage::setImage(ImageView& view, const std::string& url, Completion completion,
    std::shared_ptr<graphics::Image> placeholder)
{
    // The cast holds because load() passes back the same view it was given.
    const Apply apply = [](View& target, std::shared_ptr<graphics::Image> image) {
        static_cast<ImageView&>(target).setImage(std::move(image));
    };
    // Recorded before loading, since a memory hit can run the completion inside load().
    view.setImageURL(url);
    load(view, imageViewSlot, url, apply, std::move(completion), std::move(placeholder));
}

void WebImage::setImage(Button& button, const std::string& url, ControlState state, Completion completion,
    std::shared_ptr<graphics::Image> placeholder)
{
    const Apply apply = [state](View& target, std::shared_ptr<graphics::Image> image) {
        static_cast<Button&>(target).setImage(std::move(image), state);
    };
    button.setImageURL(url, state);
    load(button, slotFor(buttonImageSlot, state), url, apply, std::move(completion), std::move(placeholder));
}

// Unlike setImage(), this records no address on the button.
void WebImage::setBackgroundImage(Button& button, const std::string& url, ControlState state, Completion completion,
    std::shared_ptr<graphics::Image> placeholder)
{
    const Apply apply = [state](View& target, std::shared_ptr<graphics::Image> image) {
        static_cast<Button&>(target).setBackgroundImage(std::move(image), state);
    };
    load(button, slotFor(buttonBackgroundSlot, state), url, apply, std::move(completion), std::move(placeholder));
}

// The kind of view is not checked, so it goes through slot 0 and both button slots of the four
// states, nine in all.
void WebImage::cancel(View& view)
{
    auto& loader = WebImageLoader::shared();
    loader.cancel(WebImageLoader::Target { &view, imageViewSlot });
    for (ControlState state : allStates) {
        loader.cancel(WebImageLoader::Target { &view, slotFor(buttonImageSlot, state) });
        loader.cancel(WebImageLoader::Target { &view, slotFor(buttonBackgroundSlot, state) });
    }
}

} // namespace platform::ui
