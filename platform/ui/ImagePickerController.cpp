#include "platform/ui/ImagePickerController.h"

#include "platform/core/Environment.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <set>

namespace platform::ui {

namespace {

// The sources this environment's device offers; none until someone says.
struct PickerSources {
    std::set<ImagePickerSourceType> available;
};

std::shared_ptr<graphics::Image> centredSquareOf(const graphics::Image& image)
{
    const int side = std::min(image.pixelWidth(), image.pixelHeight());
    return image.cropped((image.pixelWidth() - side) / 2, (image.pixelHeight() - side) / 2, side, side);
}

} // namespace

ImagePickerController::ImagePickerController()
{
    setModalPresentationStyle(ModalPresentationStyle::fullScreen);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source)
{
    return core::Environment::current().shared<PickerSources>()->available.contains(source);
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType source, bool available)
{
    auto& sources = core::Environment::current().shared<PickerSources>()->available;
    if (available)
        sources.insert(source);
    else
        sources.erase(source);
}

void ImagePickerController::finishPicking(std::shared_ptr<graphics::Image> image)
{
    if (!image)
        return;
    ImagePickerResult result;
    result.originalImage = image;
    if (m_allowsEditing)
        result.editedImage = centredSquareOf(*image);
    // The answer may dismiss and drop the picker.
    auto keep = shared_from_this();
    if (onFinishPicking)
        onFinishPicking(*this, result);
}

void ImagePickerController::cancel()
{
    auto keep = shared_from_this();
    if (onCancel)
        onCancel(*this);
}

void ImagePickerController::viewDidLoad()
{
    view()->setBackgroundColor(Color::fromRGB(0xf2f2f7));
    m_cancelButton = View::make<Button>();
    m_cancelButton->setTitle("取消");
    m_cancelButton->setTitleColor(Color::fromRGB(0x007aff));
    m_cancelButton->setTitleFont(graphics::Font::system(17));
    m_cancelButton->addAction([weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            self->cancel();
    });
    view()->addSubview(m_cancelButton);
    m_cancelButton->anchors().left(parent().left(), 8).top(parentSafeArea().top()).width(64).height(44);

    m_hint = View::make<Label>();
    m_hint->setText(m_sourceType == ImagePickerSourceType::camera ? "相机" : "照片");
    setTitle(m_hint->text());
    m_hint->setFont(graphics::Font::system(17, graphics::Font::Weight::semibold));
    m_hint->setTextAlignment(graphics::TextAlignment::center);
    view()->addSubview(m_hint);
    m_hint->anchors().left(parent().left(), 80).right(parent().right(), -80).top(parentSafeArea().top()).height(44);
}

} // namespace platform::ui
