#pragma once

#include <optional>
#include <string>

namespace platform::graphics {
class Image;
}

// The encodings of an image that the avatar upload needs: its PNG form when it has one, else its
// JPEG form at full quality. A plain value, so the upload does not depend on how images are drawn.
struct UploadImage {
    std::optional<std::string> png;
    // Only read when there is no PNG form.
    std::string jpeg;

    // The encodings of a decoded image; the JPEG form is made only when the PNG form cannot be.
    static UploadImage from(const platform::graphics::Image& image);
};
