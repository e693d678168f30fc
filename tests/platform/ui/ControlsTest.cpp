/*
 * Checks the basic controls, their text and image geometry, and how they report changes. Some
 * tests build a control and read its computed state or rects directly. Others add it to a booted
 * screen and send taps or typing through the driver. Several of them compare a value set in code,
 * which must not run the change callback, with the same change made by the user, which must. The
 * last test covers how views find their controller and their part of the safe area.
 */
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::graphics::AttributedString;
using platform::graphics::Image;
using platform::graphics::TextAttributes;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

// Booting is left to each test, because several need no window and one boots a tab bar controller
// instead of a plain screen.
class ControlsTest : public EnvironmentTest {
protected:
    // Returns the screen after it is booted, so the tests add their views to a hierarchy that is
    // already in a window.
    std::shared_ptr<ViewController> bootPlainScreen()
    {
        auto screen = std::make_shared<ViewController>();
        ui.boot(screen);
        return screen;
    }

    UiDriver ui { env };
};

} // namespace

TEST_F(ControlsTest, ButtonStatesFallBackToNormal)
{
    auto button = View::make<Button>(Rect { 0, 0, 100, 40 });
    button->setTitle("关注");
    button->setTitle("已关注", ControlState::selected);
    button->setTitleColor(Color::fromRGB(0x2089fe));
    auto normal = Image::filled(20, 20, Color::black());
    button->setImage(normal);

    EXPECT_EQ(button->currentTitle(), "关注");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已关注");
    // No selected colour or image: the normal ones stand.
    EXPECT_EQ(button->currentTitleColor(), Color::fromRGB(0x2089fe));
    EXPECT_EQ(button->currentImage(), normal);
    // The button is still selected when it is disabled, yet its state is plain disabled. No title
    // was set for that state, so the normal title returns rather than the selected one.
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::disabled);
    EXPECT_EQ(button->currentTitle(), "关注");
}

// Image and title touch each other, and the pair as a whole is centred: its outer edges average to
// 100 in a button 200 wide.
TEST_F(ControlsTest, ButtonImageAndTitleSitSideBySideAndMoveByTheirInsets)
{
    auto button = View::make<Button>(Rect { 0, 0, 200, 60 });
    button->setImage(Image::filled(20, 20, Color::black()));
    button->setTitle("下载");
    const Rect image = button->imageRect();
    const Rect title = button->titleRect();
    EXPECT_DOUBLE_EQ(image.maxX(), title.minX());
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);
    EXPECT_DOUBLE_EQ(image.midY(), 30);

    // Adding 10 on the left and taking 10 from the right shifts the image without narrowing its
    // space. The title must not follow.
    button->setImageEdgeInsets({ 0, 10, 0, -10 });
    EXPECT_DOUBLE_EQ(button->imageRect().x(), image.x() + 10);
    EXPECT_EQ(button->titleRect(), title);
}

// textRect is in the label's own coordinates, so the middle of a 20-high label is 10 whatever its
// y position. A line that is too tall gets a negative top, and sticks out above by as much as
// below.
TEST_F(ControlsTest, ASingleLineTallerThanItsLabelOrButtonStandsOutAboveAndBelowAlike)
{
    auto label = View::make<Label>(Rect { 0, 100, 120, 20 });
    label->setFont(platform::graphics::Font::system(40));
    label->setText("20");
    const Rect line = label->textRect();
    EXPECT_GT(line.height(), 20);
    // The line still counts as visible although it does not fit the height.
    EXPECT_EQ(label->visibleLineCount(), 1);
    EXPECT_NEAR(line.midY(), 10, 1e-9);
    EXPECT_NEAR(-line.minY(), line.maxY() - 20, 1e-9);

    auto button = View::make<Button>(Rect { 0, 0, 120, 20 });
    button->setTitleFont(platform::graphics::Font::system(40));
    button->setTitle("20");
    const Rect title = button->titleRect();
    EXPECT_GT(title.height(), 20);
    EXPECT_NEAR(title.midY(), 10, 1e-9);

    // A label tall enough keeps its line inside, centred.
    label->setFrame({ 0, 100, 120, 100 });
    EXPECT_NEAR(label->textRect().midY(), 50, 1e-9);
    EXPECT_GE(label->textRect().minY(), 0);
}

TEST_F(ControlsTest, ALabelLaysItsTextOutAgainOnlyAfterAChange)
{
    auto label = View::make<Label>(Rect { 0, 0, 100, 60 });
    // Zero lifts the limit on lines, so the text may wrap as often as its width requires.
    label->setNumberOfLines(0);
    label->setText("一二三四五六七八九十");
    const Rect first = label->textRect();
    EXPECT_EQ(label->visibleLineCount(), 2);
    // Each change counts at once.
    label->setFont(platform::graphics::Font::system(8));
    EXPECT_EQ(label->visibleLineCount(), 1);
    EXPECT_LT(label->textRect().height(), first.height());
    // Ten full-width characters take about 170 points at size 17 and about 80 at size 8, so a
    // width of 100 needs two lines for the first and one for the second. Getting the first rect
    // back also shows that the label started out at size 17.
    label->setFont(platform::graphics::Font::system(17));
    EXPECT_EQ(label->textRect(), first);
    label->setFrame({ 0, 0, 400, 60 });
    EXPECT_EQ(label->visibleLineCount(), 1);
    // With a limit of one line, the narrow frame can no longer wrap the text, so it is cut
    // instead.
    label->setNumberOfLines(1);
    label->setFrame({ 0, 0, 100, 60 });
    EXPECT_EQ(label->visibleLineCount(), 1);
    EXPECT_TRUE(label->isTextTruncated());
    label->setText("短");
    EXPECT_FALSE(label->isTextTruncated());
    // Attributed text replaces the plain text and must also bring the truncation back, so both
    // setters have to discard the old layout.
    label->setAttributedText(AttributedString("一二三四五六七八九十"));
    EXPECT_TRUE(label->isTextTruncated());
}

TEST_F(ControlsTest, SwitchAndActionsRunOnlyOnInput)
{
    auto screen = bootPlainScreen();
    auto toggle = View::make<Switch>(Rect { 20, 100, 51, 31 });
    int changes = 0;
    toggle->addValueChangedAction([&] { ++changes; });
    screen->view()->addSubview(toggle);

    // Turning the switch on in code leaves the count at zero. The tap then turns it off, which
    // proves that it started from the value set here.
    toggle->setOn(true);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(ui.tap(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ATapOnALinkRangeReportsTheLink)
{
    auto screen = bootPlainScreen();
    auto label = View::make<Label>(Rect { 20, 100, 335, 40 });
    const std::string text = "我已阅读并同意《用户协议》";
    AttributedString attributed(text);
    TextAttributes link;
    link.link = "agreement";
    link.color = Color::fromRGB(0x2089fe);
    // The range counts characters, not bytes: the seven before the opening bracket are skipped,
    // and the six covered are the bracketed name with its brackets.
    attributed.addAttributes({ 7, 6 }, link);
    label->setAttributedText(attributed);
    std::vector<std::string> tapped;
    label->setOnLinkTap([&](const std::string& name) { tapped.push_back(name); });
    screen->view()->addSubview(label);
    ui.pump();

    // The label is wider than its text, so the measured width is needed to find where the text
    // ends. The text is centred vertically, so textTop plus half its height is the label's middle.
    const Size used = label->sizeThatFits({ 335, 40 });
    const Rect inWindow = label->frameInWindow();
    const double textTop = inWindow.midY() - used.height / 2;
    // Near the end of the text: the link; near the start: plain text.
    ui.window().sendTap({ inWindow.x() + used.width - 4, textTop + used.height / 2 });
    ui.window().sendTap({ inWindow.x() + 4, textTop + used.height / 2 });
    // Two taps and one entry: the tap on plain text must report nothing.
    EXPECT_EQ(tapped, std::vector<std::string> { "agreement" });
}

TEST_F(ControlsTest, TabBarSelectsOnTapAndShowsBadges)
{
    auto first = std::make_shared<ViewController>();
    first->tabBarItem().setTitle("游戏");
    auto second = std::make_shared<ViewController>();
    second->tabBarItem().setTitle("我的");
    auto tabs = std::make_shared<TabBarController>();
    std::vector<std::string> selected;
    tabs->setOnDidSelect([&](ViewController& controller) { selected.push_back(controller.tabBarItem().title()); });
    tabs->setViewControllers({ first, second });
    ui.boot(tabs);

    // Moving to the second tab in code must stay silent. It also makes the following tap on the
    // first tab a real change of selection.
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(selected.empty());
    ASSERT_TRUE(ui.tapText("游戏"));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(selected, std::vector<std::string> { "游戏" });

    second->tabBarItem().setBadgeValue("3");
    ui.pump();
    EXPECT_FALSE(tabs->tabBar().button(1).badge().isHidden());
    EXPECT_EQ(tabs->tabBar().button(1).badge().text(), "3");
    // Clearing the value must hide the badge at once, as there is no pump before the check.
    second->tabBarItem().setBadgeValue(std::nullopt);
    EXPECT_TRUE(tabs->tabBar().button(1).badge().isHidden());

    // A hidden bar must not offer its titles to taps, so the driver fails to tap a tab that is
    // otherwise still there.
    tabs->tabBar().setHidden(true);
    EXPECT_FALSE(ui.tapText("我的"));
}

TEST_F(ControlsTest, ATextViewTakesTypingOnlyWhenEditableAndReportsEachChange)
{
    auto screen = bootPlainScreen();
    auto notes = View::make<TextView>(Rect { 20, 100, 335, 120 });
    int changes = 0;
    notes->setOnDidChange([&] { ++changes; });
    screen->view()->addSubview(notes);
    ui.pump();

    ASSERT_TRUE(ui.type(*notes, "第一行\n二"));
    EXPECT_EQ(notes->text(), "第一行\n二");
    // Five characters were typed, counting the line break, and each one reports once. Deleting
    // then removes one whole character, though it takes several bytes, and reports once more.
    EXPECT_EQ(changes, 5);
    notes->deleteBackward();
    EXPECT_EQ(notes->text(), "第一行\n");
    EXPECT_EQ(changes, 6);
    notes->setText("set in code");
    EXPECT_EQ(changes, 6);

    // Editing is ended before the view is made read-only, so the refusal below comes from the
    // setting and not from leftover focus. Text inserted directly is refused as well.
    notes->resignFirstResponder();
    notes->setEditable(false);
    EXPECT_FALSE(ui.type(*notes, "x"));
    notes->insertText("x");
    EXPECT_EQ(notes->text(), "set in code");
}

TEST_F(ControlsTest, ATextFieldShowsDotsWhenSecureAndItsClearButtonWhileEditing)
{
    auto screen = bootPlainScreen();
    auto password = View::make<TextField>(Rect { 20, 100, 335, 40 });
    password->setSecureTextEntry(true);
    password->setClearButtonMode(TextFieldViewMode::whileEditing);
    int changes = 0;
    password->setOnEditingChanged([&] { ++changes; });
    screen->view()->addSubview(password);
    ui.pump();

    ASSERT_TRUE(ui.type(*password, "pa55"));
    // The same three-byte character appears four times, one for each character typed, so the
    // length shows but the text does not.
    EXPECT_EQ(password->visibleText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_TRUE(password->isClearButtonShown());
    // A grey disc with a white cross: white where the cross's strokes meet, grey between them.
    {
        const Rect shown = password->frameInWindow();
        const auto frame = Renderer::render(ui.window(), 3);
        // The button is 19 wide and stands 6 in from the right edge, so its centre is 15.5 from
        // that edge. A point 6 above the centre is still inside the radius of 9.5 but clear of the
        // diagonal strokes.
        const Point centre { shown.maxX() - 6 - 19.0 / 2, shown.midY() };
        EXPECT_GT(frame->pixelAt(centre).green, 0.95);
        EXPECT_NEAR(frame->pixelAt({ centre.x, centre.y - 6 }).green, 0xb3 / 255.0, 0.02);
    }
    // A tap at the right end, where the clear button sits, empties the field as an edit.
    const Rect inWindow = password->frameInWindow();
    // Ten points from the right edge falls inside the button, which spans 6 to 25 from it.
    // Clearing counts as one edit after the four typed characters, hence five changes, and the
    // field keeps the focus.
    ASSERT_TRUE(ui.window().sendTap({ inWindow.maxX() - 10, inWindow.midY() }));
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(password->isFirstResponder());

    // The field is given text again so that the missing button can be put down to the end of
    // editing and not to an empty field.
    password->setText("secret");
    password->resignFirstResponder();
    EXPECT_FALSE(password->isClearButtonShown());
}

TEST_F(ControlsTest, APageControlStepsTowardsTheTappedSideWithinItsPages)
{
    auto screen = bootPlainScreen();
    auto dots = View::make<PageControl>(Rect { 100, 300, 175, 26 });
    dots->setNumberOfPages(3);
    std::vector<int> pages;
    dots->addValueChangedAction([&] { pages.push_back(dots->currentPage()); });
    screen->view()->addSubview(dots);
    ui.pump();

    const Rect inWindow = dots->frameInWindow();
    // Both points lie 5 inside the control's ends, far from the dots, since the side that is
    // tapped decides the direction and not the dot under the finger.
    const Point right { inWindow.maxX() - 5, inWindow.midY() };
    const Point left { inWindow.minX() + 5, inWindow.midY() };
    for (const Point& point : { right, right, right, left })
        ui.window().sendTap(point);
    // The third tap on the right finds the last page already shown and changes nothing.
    EXPECT_EQ(pages, (std::vector<int> { 1, 2, 1 }));

    // A page past the end is pulled back to the last one, index 2 of three. Cutting the number of
    // pages pulls the current page back in the same way.
    dots->setCurrentPage(9);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(ControlsTest, AnActivityIndicatorShowsOnlyWhileAnimatingUnlessToldOtherwise)
{
    ActivityIndicator spinner;
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    // The change takes effect at once on a spinner that is already stopped; it does not wait for
    // the next start or stop.
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHidden());
}

TEST_F(ControlsTest, AViewFindsItsControllerUpTheTreeAndItsShareOfTheSafeArea)
{
    auto screen = bootPlainScreen();
    auto card = View::make(Rect { 0, 0, 375, 100 });
    auto button = View::make<Button>(Rect { 10, 10, 50, 30 });
    card->addSubview(button);
    screen->view()->addSubview(card);
    EXPECT_EQ(button->owningViewController(), screen.get());
    EXPECT_EQ(button->window(), &ui.window());

    // The card at the top meets the status bar's 44 points; the screen meets both ends.
    EXPECT_EQ(card->safeAreaInsets(), (EdgeInsets { 44, 0, 0, 0 }));
    EXPECT_EQ(button->safeAreaInsets(), (EdgeInsets { 34, 0, 0, 0 }));
    EXPECT_EQ(screen->view()->safeAreaInsets(), (EdgeInsets { 44, 0, 34, 0 }));

    // What the controller adds reaches only the views at that edge.
    auto footer = View::make(Rect { 0, 712, 375, 100 });
    screen->view()->addSubview(footer);
    // The controller's 49 is added to the 34 already at the bottom, giving 83. The footer ends at
    // 712 + 100 = 812, the bottom of the screen, so it gets all of it, while the card at the top
    // keeps its 44.
    screen->setAdditionalSafeAreaInsets({ 0, 0, 49, 0 });
    EXPECT_EQ(screen->view()->safeAreaInsets(), (EdgeInsets { 44, 0, 83, 0 }));
    EXPECT_EQ(footer->safeAreaInsets(), (EdgeInsets { 0, 0, 83, 0 }));
    EXPECT_EQ(card->safeAreaInsets(), (EdgeInsets { 44, 0, 0, 0 }));
}
