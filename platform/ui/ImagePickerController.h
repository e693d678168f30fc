#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace platform::graphics {
class Image;
}

namespace platform::ui {

class Button;
class Label;

enum class ImagePickerSourceType { photoLibrary, savedPhotosAlbum, camera };

// What a person picked: the picture as it came and, when editing is allowed, the part of it that the
// editor kept (else none).
struct ImagePickerResult {
    std::shared_ptr<graphics::Image> originalImage;
    std::shared_ptr<graphics::Image> editedImage;
};

// The system's photo picker, presented modally by the app. Whether a source can be used is the
// device's: none is until the host or a test says so (per environment). There is no photo library
// here: the host hands the shown picker a picture file (the tour's "pick FILE"), a test calls
// finishPicking. The editor keeps the largest centred square, as the editor's crop box starts.
//
// The delegate's two answers are the closures below; the picker does not dismiss itself, its owner
// does. Main thread only.
class ImagePickerController : public ViewController {
public:
    ImagePickerController();

    std::string className() const override { return "ImagePickerController"; }

    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    static void setSourceTypeAvailable(ImagePickerSourceType source, bool available);

    ImagePickerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(ImagePickerSourceType source) { m_sourceType = source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }

    std::function<void(ImagePickerController&, const ImagePickerResult&)> onFinishPicking;
    std::function<void(ImagePickerController&)> onCancel;

    // A person chose this picture (and, when editing is allowed, confirmed the crop). A null image
    // chooses nothing.
    void finishPicking(std::shared_ptr<graphics::Image> image);
    // A person tapped the cancel button.
    void cancel();

    void viewDidLoad() override;

private:
    ImagePickerSourceType m_sourceType { ImagePickerSourceType::photoLibrary };
    bool m_allowsEditing { false };
    std::shared_ptr<Button> m_cancelButton;
    std::shared_ptr<Label> m_hint;
};

} // namespace platform::ui
