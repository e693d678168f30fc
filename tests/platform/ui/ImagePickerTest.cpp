#include "platform/graphics/Image.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/ImagePickerController.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform::ui;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::testing::EnvironmentTest;

using ImagePickerTest = EnvironmentTest;

TEST_F(ImagePickerTest, NoSourceIsAvailableUntilSaidAndEachEnvironmentStartsAfresh)
{
    for (auto source : { ImagePickerSourceType::photoLibrary, ImagePickerSourceType::savedPhotosAlbum, ImagePickerSourceType::camera })
        EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(source));
    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::camera, true);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::photoLibrary));
    {
        platform::testing::TestEnvironment other;
        EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
    }
    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::camera, false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
}

TEST_F(ImagePickerTest, APickGivesTheOriginalAndWithEditingItsLargestCentredSquare)
{
    auto wide = Image::filled(90, 30, Color::fromRGB(0xFF0000));
    for (bool editing : { false, true }) {
        SCOPED_TRACE(editing);
        auto picker = std::make_shared<ImagePickerController>();
        picker->setAllowsEditing(editing);
        std::optional<ImagePickerResult> answer;
        picker->onFinishPicking = [&](ImagePickerController&, const ImagePickerResult& result) { answer = result; };
        picker->finishPicking(nullptr);
        EXPECT_FALSE(answer);
        picker->finishPicking(wide);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->originalImage, wide);
        if (!editing) {
            EXPECT_EQ(answer->editedImage, nullptr);
            continue;
        }
        ASSERT_NE(answer->editedImage, nullptr);
        EXPECT_EQ(answer->editedImage->pixelWidth(), 30);
        EXPECT_EQ(answer->editedImage->pixelHeight(), 30);
    }
    auto tall = Image::filled(20, 50, Color::fromRGB(0x00FF00), 2);
    auto picker = std::make_shared<ImagePickerController>();
    picker->setAllowsEditing(true);
    std::shared_ptr<Image> edited;
    picker->onFinishPicking = [&](ImagePickerController&, const ImagePickerResult& result) { edited = result.editedImage; };
    picker->finishPicking(tall);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->pixelWidth(), 20);
    EXPECT_EQ(edited->pixelHeight(), 20);
    EXPECT_DOUBLE_EQ(edited->scale(), 2);
}

TEST_F(ImagePickerTest, ItsCancelButtonAnswersCancelAndLeavesTheDismissalToItsOwner)
{
    auto presenter = std::make_shared<ViewController>();
    auto picker = std::make_shared<ImagePickerController>();
    int cancels = 0;
    picker->onCancel = [&](ImagePickerController& shown) {
        ++cancels;
        shown.dismissViewController(false);
    };
    presenter->view();
    presenter->presentViewController(picker, false);
    EXPECT_EQ(picker->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
    picker->cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}
