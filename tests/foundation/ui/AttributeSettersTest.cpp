/*
 * Checks the free setter functions that style labels, buttons, views, text fields and image views
 * by reading back the properties they leave behind. Most tests make one view, call several
 * overloads on it in turn and check both what a call changes and what it leaves from the call
 * before, so the order of calls within a test matters. The radius setters go through a table
 * instead, where each row builds its own view so that no state carries over. The image test copies
 * files into the environment's bundle folder before it asks for them by name.
 */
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

#include <filesystem>
#include <functional>

using namespace platform::ui;
using platform::graphics::Font;
using platform::testing::EnvironmentTest;

using AttributeSettersTest = EnvironmentTest;

namespace {

// A fresh view of the kind with one setter applied.
template<typename ViewType>
std::function<std::shared_ptr<View>()> made(std::function<void(ViewType&)> setter)
{
    // The setter is captured by copy because the returned function outlives the parameter. The
    // setters passed in by the radius table capture that test's locals by reference, so the result
    // must be called while those locals still exist.
    return [setter] {
        auto view = View::make<ViewType>();
        setter(*view);
        return std::shared_ptr<View>(view);
    };
}

} // namespace

// One label goes through four overloads, and each check depends on the state left by the call
// before.
TEST_F(AttributeSettersTest, LabelSettersTakeWholePointsAndNamedFonts)
{
    auto label = View::make<Label>();
    const Color blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    // The cast drops any fraction of a point in the scaled size, so the font compares equal to one
    // of exactly 16 points.
    labelText(*label, "开服表", blue, static_cast<int>(JOVToolClass::sizeWithPX(48)), "PingFang-SC-Bold");
    EXPECT_EQ(label->text(), "开服表");
    EXPECT_EQ(label->textColor(), blue);
    EXPECT_EQ(label->font(), Font::named("PingFang-SC-Bold", 16));

    // Without a font name the system font replaces the named one, and without a colour the blue of
    // the first call has to survive.
    labelText(*label, "礼包", 14);
    EXPECT_EQ(label->font(), Font::system(14));
    EXPECT_EQ(label->textColor(), blue);

    labelText(*label, "排行", Color::white(), 12);
    EXPECT_EQ(label->font(), Font::system(12));
    EXPECT_EQ(label->textColor(), Color::white());

    // Text and colour only: the font stays.
    labelText(*label, "分类", blue);
    EXPECT_EQ(label->text(), "分类");
    EXPECT_EQ(label->textColor(), blue);
    EXPECT_EQ(label->font(), Font::system(12));
}

TEST_F(AttributeSettersTest, RadiusSettersClipExceptTheTwoShadowSetters)
{
    const Color border = Color::fromRGB(0xE5E5E5);
    const Color background = Color::fromRGB(0xF5F5F5);
    const Color shadow = Color::fromRGB(0x333333);
    struct Case {
        const char* setter;
        std::function<std::shared_ptr<View>()> apply;
        // False for the two shadow rows: a shadow is drawn outside the bounds, so clipping to them
        // would cut it off.
        bool clipped;
        // 0 stands for a setter called without a border, and it also turns off the border colour
        // check below.
        double borderWidth;
    };
    // A radius of 10.9 points computed by the pixel rule arrives as 10.
    const int radius = static_cast<int>(10.9);
    // The shadow and border overloads differ only in their arguments: two colours select the
    // shadow form, a colour and a width the border form.
    const Case cases[] = {
        { "labelRadiusPT", made<Label>([&](Label& v) { labelRadiusPT(v, radius); }), true, 0 },
        { "labelRadiusPT border", made<Label>([&](Label& v) { labelRadiusPT(v, radius, border, 1); }), true, 1 },
        { "buttonRadiusPT", made<Button>([&](Button& v) { buttonRadiusPT(v, radius); }), true, 0 },
        { "buttonRadiusPT border", made<Button>([&](Button& v) { buttonRadiusPT(v, radius, border, 2); }), true, 2 },
        { "buttonRadiusPT shadow",
            made<Button>([&](Button& v) { buttonRadiusPT(v, radius, background, shadow); }), false, 0 },
        { "viewRadiusPT", made<View>([&](View& v) { viewRadiusPT(v, radius, background); }), true, 0 },
        { "viewRadiusPT border",
            made<View>([&](View& v) { viewRadiusPT(v, radius, border, 1, background); }), true, 1 },
        { "viewRadiusPT shadow", made<View>([&](View& v) { viewRadiusPT(v, radius, background, shadow); }), false, 0 },
        { "textFieldRadiusPT", made<TextField>([&](TextField& v) { textFieldRadiusPT(v, radius); }), true, 0 },
        { "textFieldRadiusPT border",
            made<TextField>([&](TextField& v) { textFieldRadiusPT(v, radius, border, 1); }), true, 1 },
        { "imageViewRadiusPT", made<ImageView>([&](ImageView& v) { imageViewRadiusPT(v, radius); }), true, 0 },
    };
    for (const auto& each : cases) {
        // Names the row in a failure message, since every row runs through the same expectations.
        SCOPED_TRACE(each.setter);
        const auto view = each.apply();
        // The cast turned 10.9 into 10, and the setters have to store that value without scaling
        // it again.
        EXPECT_EQ(view->layer().cornerRadius, 10);
        EXPECT_EQ(view->clipsToBounds(), each.clipped);
        EXPECT_EQ(view->layer().borderWidth, each.borderWidth);
        if (each.borderWidth > 0) {
            EXPECT_EQ(view->layer().borderColor, border);
        }
    }
}

TEST_F(AttributeSettersTest, ShadowSettersSetTheirOwnShadow)
{
    const Color background = Color::fromRGB(0xF5F5F5);
    const Color shadow = Color::fromRGB(0x333333);

    auto view = View::make();
    viewRadiusPT(*view, 8, background, shadow);
    EXPECT_EQ(view->backgroundColor(), background);
    EXPECT_EQ(view->layer().shadowColor, shadow);
    // The extra parentheses keep the preprocessor from splitting the braces at the comma into two
    // macro arguments.
    EXPECT_EQ(view->layer().shadowOffset, (Size { 0, 0 }));
    EXPECT_DOUBLE_EQ(view->layer().shadowOpacity, 0.68);
    EXPECT_DOUBLE_EQ(view->layer().shadowRadius, 3);

    // The same arguments give a button a different shadow from a view: offset 2, 5 instead of 0,
    // 0, opacity 0.5 instead of 0.68 and radius 5 instead of 3. Merging the two setters would
    // break one of these halves.
    auto button = View::make<Button>();
    buttonRadiusPT(*button, 8, background, shadow);
    EXPECT_EQ(button->backgroundColor(), background);
    EXPECT_EQ(button->layer().shadowColor, shadow);
    EXPECT_EQ(button->layer().shadowOffset, (Size { 2, 5 }));
    EXPECT_DOUBLE_EQ(button->layer().shadowOpacity, 0.5);
    EXPECT_DOUBLE_EQ(button->layer().shadowRadius, 5);
}

TEST_F(AttributeSettersTest, ButtonSetters)
{
    auto button = View::make<Button>();
    // The second colour is for the selected state; the overload below takes a font name in that
    // position instead.
    buttonTitle(*button, "关注", 14, Color::black(), Color::white());
    EXPECT_EQ(button->title(ControlState::normal), "关注");
    EXPECT_EQ(button->titleColor(ControlState::normal), Color::black());
    EXPECT_EQ(button->titleColor(ControlState::selected), Color::white());
    EXPECT_EQ(button->titleFont(), Font::system(14));

    buttonTitle(*button, "下载", 15, Color::fromRGB(0x2089FE), "PingFang-SC-Medium");
    EXPECT_EQ(button->title(ControlState::normal), "下载");
    EXPECT_EQ(button->titleColor(ControlState::normal), Color::fromRGB(0x2089FE));
    EXPECT_EQ(button->titleFont(), Font::named("PingFang-SC-Medium", 15));

    // The button still has the named font from the call above, so this shows that leaving out the
    // name brings back the system font.
    buttonTitle(*button, "更多", 12, Color::white());
    EXPECT_EQ(button->titleFont(), Font::system(12));

    for (const char* name : { "h5-wx@2x.png", "h5-xz@2x.png" })
        std::filesystem::copy_file(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources" / name, env.bundleFolder() / name);
    // Images are asked for without the "@2x" suffix and the extension that the copied files carry.
    buttonNormalImg(*button, "h5-wx", "h5-xz");
    EXPECT_FALSE(button->adjustsImageWhenHighlighted());
    // Both images must exist before they are compared, because one null and one loaded image would
    // also count as different.
    ASSERT_NE(button->image(ControlState::normal), nullptr);
    ASSERT_NE(button->image(ControlState::selected), nullptr);
    EXPECT_NE(button->image(ControlState::normal), button->image(ControlState::selected));
    // Found by its normal image's name, unless it was named already; a missing image changes nothing.
    EXPECT_EQ(button->accessibilityIdentifier(), "h5-wx");
    auto named = View::make<Button>();
    named->setAccessibilityIdentifier("back");
    buttonNormalImg(*named, "h5-wx", "h5-xz");
    EXPECT_EQ(named->accessibilityIdentifier(), "back");
    auto missing = View::make<Button>();
    buttonNormalImg(*missing, "no-such-image", "no-such-image");
    EXPECT_EQ(missing->accessibilityIdentifier(), "no-such-image");
}

TEST_F(AttributeSettersTest, TextFieldSetters)
{
    auto field = View::make<TextField>();
    // The first size, 15, is for typed text and the last, 13, for the placeholder, which keeps its
    // own font and colour.
    textFieldTextColor(*field, Color::black(), 15, "请输入手机号", Color::fromRGB(0x999999), 13);
    EXPECT_EQ(field->textColor(), Color::black());
    EXPECT_EQ(field->placeholder(), "请输入手机号");
    EXPECT_EQ(field->font(), Font::system(15));
    EXPECT_EQ(field->placeholderColor(), Color::fromRGB(0x999999));
    EXPECT_EQ(field->placeholderFont(), Font::system(13));

    textFieldTextColor(*field, Color::white(), 16, "请输入密码");
    EXPECT_EQ(field->textColor(), Color::white());
    EXPECT_EQ(field->font(), Font::system(16));
    EXPECT_EQ(field->placeholder(), "请输入密码");

    // This overload takes no size, so the 16 points set by the previous call must remain.
    textFieldTextColor(*field, Color::black(), "请输入账号");
    EXPECT_EQ(field->textColor(), Color::black());
    EXPECT_EQ(field->font(), Font::system(16));
    EXPECT_EQ(field->placeholder(), "请输入账号");

    textFieldTextFont(*field, 12, "请输入验证码");
    EXPECT_EQ(field->font(), Font::system(12));
    EXPECT_EQ(field->placeholder(), "请输入验证码");
}

TEST_F(AttributeSettersTest, JustifyingSpreadsTheTextOverTheWidth)
{
    // The captions of one form, spread over one width in labels wider than it, end flush with each
    // other on the right.
    auto label = View::make<Label>(Rect { 0, 0, 140, 20 });
    // The number of characters is written out because a string's length counts bytes: in UTF-8
    // each of these characters takes three, so four characters make 12 bytes.
    for (const auto& [caption, characters] : { std::pair { "真实姓名", 4 }, std::pair { "支付宝账号", 5 } }) {
        SCOPED_TRACE(caption);
        labelText(*label, caption, Color::black(), 14);
        // The natural width has to be measured before the kerning is applied, since it is the base
        // of the expected value.
        const double before = label->sizeThatFits({ 0, 0 }).width;
        changeAlignmentRightandLeftWithW(*label, 100);
        ASSERT_TRUE(label->attributedText().has_value());
        const auto kern = label->attributedText()->attributesAt(0).kerning;
        ASSERT_TRUE(kern.has_value());
        // The spare width is shared among the gaps between characters, one fewer than the
        // characters. A four-character caption 56 points wide would get (100 - 56) / 3, about
        // 14.67 points per gap.
        EXPECT_NEAR(*kern, (100 - before) / (characters - 1), 1e-4);
        EXPECT_EQ(label->text(), caption);
        // The last character must add no kerning of its own: in the same example a fourth 14.67
        // would make the text about 114.67 wide. The label itself is 140 wide, so 100 can only
        // come from the argument.
        EXPECT_NEAR(label->sizeThatFits(label->bounds().size).width, 100, 0.01);
    }

    // Fewer than two characters: nothing to spread.
    labelText(*label, "名", Color::black(), 14);
    // One character leaves no gaps, so the divisor would be zero. The label also comes out of the
    // loop with kerned text, which setting a plain text must have cleared for the check below to
    // hold.
    changeAlignmentRightandLeftWithW(*label, 100);
    EXPECT_FALSE(label->attributedText().has_value());
}

TEST_F(AttributeSettersTest, OrientationIsSetToNothingFirst)
{
    UIDeviceTFDevice::switchNewOrientation(3);
    // The recorded changes must match exactly and in order, so a missing reset to 0 or an
    // additional change fails the test.
    EXPECT_THAT(platform::core::Device::current().orientationChanges(), ::testing::ElementsAre(0, 3));
}
