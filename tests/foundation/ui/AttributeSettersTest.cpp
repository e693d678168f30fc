#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIDeviceTFDevice.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/core/Device.h"
#include "platform/graphics/TextLayout.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::graphics::Font;
using platform::testing::EnvironmentTest;

using AttributeSettersTest = EnvironmentTest;

TEST_F(AttributeSettersTest, LabelSettersTakeWholePointsAndNamedFonts)
{
    auto label = View::make<Label>();
    const Color blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    labelText(*label, "开服表", blue, static_cast<int>(JOVToolClass::sizeWithPX(48)), "PingFang-SC-Bold");
    EXPECT_EQ(label->text(), "开服表");
    EXPECT_EQ(label->textColor(), blue);
    EXPECT_EQ(label->font(), Font::named("PingFang-SC-Bold", 16));

    labelText(*label, "礼包", 14);
    EXPECT_EQ(label->font(), Font::system(14));
    EXPECT_EQ(label->textColor(), blue);
}

TEST_F(AttributeSettersTest, RadiusSettersClipExceptTheTwoShadowSetters)
{
    auto label = View::make<Label>();
    labelRadiusPT(*label, static_cast<int>(10.9), Color::black(), 1);
    EXPECT_EQ(label->layer().cornerRadius, 10);
    EXPECT_TRUE(label->clipsToBounds());
    EXPECT_EQ(label->layer().borderWidth, 1);

    auto field = View::make<TextField>();
    textFieldRadiusPT(*field, 4);
    auto image = View::make<ImageView>();
    imageViewRadiusPT(*image, 6);
    auto plain = View::make();
    viewRadiusPT(*plain, 8, Color::white());
    EXPECT_TRUE(field->clipsToBounds() && image->clipsToBounds() && plain->clipsToBounds());

    auto shadowed = View::make();
    viewRadiusPT(*shadowed, 8, Color::white(), Color::black());
    EXPECT_FALSE(shadowed->clipsToBounds());
    EXPECT_DOUBLE_EQ(shadowed->layer().shadowOpacity, 0.68);
    EXPECT_EQ(shadowed->layer().shadowOffset, (Size { 0, 0 }));

    auto button = View::make<Button>();
    buttonRadiusPT(*button, 8, Color::white(), Color::black());
    EXPECT_FALSE(button->clipsToBounds());
    EXPECT_EQ(button->layer().shadowOffset, (Size { 2, 5 }));
    EXPECT_DOUBLE_EQ(button->layer().shadowOpacity, 0.5);
    EXPECT_DOUBLE_EQ(button->layer().shadowRadius, 5);
}

TEST_F(AttributeSettersTest, ButtonAndTextFieldSetters)
{
    auto button = View::make<Button>();
    buttonTitle(*button, "关注", 14, Color::black(), Color::white());
    EXPECT_EQ(button->title(ControlState::normal), "关注");
    EXPECT_EQ(button->titleColor(ControlState::selected), Color::white());
    EXPECT_EQ(button->titleFont(), Font::system(14));
    buttonNormalImg(*button, "missing_normal", "missing_selected");
    EXPECT_FALSE(button->adjustsImageWhenHighlighted());

    auto field = View::make<TextField>();
    textFieldTextColor(*field, Color::black(), 15, "请输入手机号", Color::fromRGB(0x999999), 13);
    EXPECT_EQ(field->placeholder(), "请输入手机号");
    EXPECT_EQ(field->font(), Font::system(15));
    EXPECT_EQ(field->placeholderColor(), Color::fromRGB(0x999999));
    EXPECT_EQ(field->placeholderFont(), Font::system(13));
}

TEST_F(AttributeSettersTest, JustifyingSpreadsTheTextOverTheWidth)
{
    auto label = View::make<Label>();
    labelText(*label, "真实姓名", Color::black(), 14);
    changeAlignmentRightandLeftWithW(*label, 100);
    ASSERT_TRUE(label->attributedText().has_value());
    const auto& spread = *label->attributedText();
    const double before = platform::graphics::TextLayout::measure("真实姓名", Font::system(14), {}).width;
    const auto kern = spread.attributesAt(0).kerning;
    ASSERT_TRUE(kern.has_value());
    EXPECT_NEAR(*kern, (100 - before) / 3, 1e-4);
    EXPECT_FALSE(spread.attributesAt(3).kerning.has_value());

    // Fewer than two characters: nothing to spread.
    labelText(*label, "名", Color::black(), 14);
    changeAlignmentRightandLeftWithW(*label, 100);
    EXPECT_FALSE(label->attributedText().has_value());
}

TEST_F(AttributeSettersTest, OrientationIsSetToNothingFirst)
{
    UIDeviceTFDevice::switchNewOrientation(3);
    EXPECT_THAT(platform::core::Device::current().orientationChanges(), ::testing::ElementsAre(0, 3));
}
