/*
 * Checks caret movement, edits, copy and paste, input-method composition and scrolling in a
 * single-line field, and caret lines and scrolling in a text view. The fixture's field logs each
 * change its callback is asked about as a range and a replacement, and can refuse it. Ranges count
 * UTF-16 units, so a Chinese character is one and an emoji two, while the strings themselves are
 * UTF-8. Many tests begin with focus(), which leaves the caret at the end of the given text, and
 * move it from there.
 */
#include "platform/core/Pasteboard.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::core::Pasteboard;
using platform::graphics::TextRange;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using Move = TextEditor::Move;

namespace {

// A focused field on a screen, with every change it was asked for.
class TextEditingTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        field = View::make<TextField>(Rect { 20, 100, 300, 40 });
        field->setFont(platform::graphics::Font::system(17));
        // Logs before it answers, so refused changes are in the list too.
        field->setShouldChangeCharacters([this](TextRange range, const std::string& replacement) {
            asked.emplace_back(range, replacement);
            return !refuses;
        });
        screen->view()->addSubview(field);
        ui.pump();
    }

    // The text is set directly and does not appear in asked. A failed assertion here leaves only
    // this helper, not the test that called it.
    void focus(const std::string& text)
    {
        field->setText(text);
        ASSERT_TRUE(field->beginEditing());
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    std::shared_ptr<TextField> field;
    std::vector<std::pair<TextRange, std::string>> asked;
    bool refuses { false };
};

} // namespace

TEST_F(TextEditingTest, TheCaretMovesAWholeCharacterAtATimeAndShiftSelects)
{
    // Five units: a, b, two for the emoji, c.
    focus("ab😀c");
    EXPECT_EQ(field->selectedRange(), (TextRange { 5, 0 })) << "at the end of what was set";
    field->moveCaret(Move::backward, false);
    field->moveCaret(Move::backward, false);
    // The first step goes from 5 to 4, the second from 4 to 2; stopping at 3 would split the
    // emoji.
    EXPECT_EQ(field->selectedRange(), (TextRange { 2, 0 })) << "over the pair whole";
    field->moveCaret(Move::backward, true);
    EXPECT_EQ(field->selectedRange(), (TextRange { 1, 1 }));
    // The anchor stays at 2, where Shift was first used, while the moving end goes from 1 to 5.
    field->moveCaret(Move::toEnd, true);
    EXPECT_EQ(field->selectedRange(), (TextRange { 2, 3 })) << "from the anchor to the end";
    // Without Shift, a selection collapses to its side first.
    field->moveCaret(Move::backward, false);
    // The caret stops at the selection's left side, 2, and does not go one further to 1.
    EXPECT_EQ(field->selectedRange(), (TextRange { 2, 0 }));
    field->moveCaret(Move::toStart, false);
    EXPECT_EQ(field->selectedRange(), (TextRange { 0, 0 }));
    field->selectAll();
    EXPECT_EQ(field->selectedRange(), (TextRange { 0, 5 }));
}

TEST_F(TextEditingTest, TypingAndDeletingWorkAtTheCaretAndOnTheSelectionThroughTheCheck)
{
    focus("13900");
    field->moveCaret(Move::toStart, false);
    field->moveCaret(Move::forward, false);
    // The caret is at 1, so "13900" becomes "183900" and the caret follows to 2.
    field->insertText("8");
    EXPECT_EQ(field->text(), "183900");
    EXPECT_EQ(field->selectedRange(), (TextRange { 2, 0 }));
    field->moveCaret(Move::forward, true);
    field->moveCaret(Move::forward, true);
    // The two Shift steps selected "39" at 2 and 3, which the 7 replaces; the caret ends at 3.
    field->insertText("7");
    EXPECT_EQ(field->text(), "18700");
    field->deleteBackward();
    // The backward delete took the 7 and moved the caret to 2, so this one takes the 0 after it.
    field->deleteForward();
    EXPECT_EQ(field->text(), "180");
    // A deletion is asked about as the range it removes with an empty replacement. Both deletions
    // give { 2, 1 }: one looks back from 3, the other ahead from 2.
    const std::vector<std::pair<TextRange, std::string>> expected {
        { { 1, 0 }, "8" }, { { 2, 2 }, "7" }, { { 2, 1 }, "" }, { { 2, 1 }, "" } };
    EXPECT_EQ(asked, expected);

    // Nothing to delete at the ends; a refused change leaves text and caret.
    field->moveCaret(Move::toStart, false);
    // At the start there is nothing to remove, so the callback is not even asked. The refused
    // deletion after it is, which makes the one extra entry.
    field->deleteBackward();
    refuses = true;
    field->deleteForward();
    EXPECT_EQ(field->text(), "180");
    EXPECT_EQ(field->selectedRange(), (TextRange { 0, 0 }));
    EXPECT_EQ(asked.size(), expected.size() + 1);
}

TEST_F(TextEditingTest, CopyCutAndPasteGoThroughThePasteboardAsTheFieldAllows)
{
    focus("wanjia2024");
    field->moveCaret(Move::toStart, false);
    for (int i = 0; i < 6; ++i)
        field->moveCaret(Move::forward, true);
    ASSERT_TRUE(field->copy());
    EXPECT_EQ(Pasteboard::current().string(), "wanjia");
    // Copying left the selection in place, so the cut works on the same six letters.
    ASSERT_TRUE(field->cut());
    EXPECT_EQ(field->text(), "2024");
    field->moveCaret(Move::toEnd, false);
    ASSERT_TRUE(field->paste());
    EXPECT_EQ(field->text(), "2024wanjia");

    // One line: pasted line breaks come in as spaces.
    Pasteboard::current().setString("东长安街\n1号\r\n");
    field->selectAll();
    ASSERT_TRUE(field->paste());
    // A line feed alone and a carriage return with line feed each turn into a single space.
    EXPECT_EQ(field->text(), "东长安街 1号 ");

    // A password is never copied out; a field without the edit menu takes none of it.
    field->setSecureTextEntry(true);
    field->selectAll();
    EXPECT_FALSE(field->copy());
    EXPECT_FALSE(field->cut());
    // Still the text with its line breaks: neither the paste nor the refused copy and cut changed
    // the pasteboard.
    EXPECT_EQ(Pasteboard::current().string(), "东长安街\n1号\r\n");
    field->setSecureTextEntry(false);
    field->setRefusesEditMenu(true);
    EXPECT_FALSE(field->copy());
    EXPECT_FALSE(field->paste());
}

TEST_F(TextEditingTest, AnInputMethodsCompositionShowsInPlaceUntilTheTextIsCommitted)
{
    focus("前后");
    field->moveCaret(Move::backward, false);
    // The second argument is the caret's place inside the composition: 1 unit before it plus 2
    // inside gives the displayed caret of 3.
    field->setMarkedText("ni", 2);
    EXPECT_EQ(field->text(), "前后") << "not part of the text yet";
    EXPECT_EQ(field->editor().displayed(field->text()), "前ni后");
    EXPECT_EQ(field->editor().markedRange(), (TextRange { 1, 2 }));
    EXPECT_EQ(field->editor().displayedCaret(), 3u);
    // Takes the place of "ni" instead of joining it; one unit inserted at 1 leaves the caret at 2.
    field->insertText("你");
    EXPECT_EQ(field->text(), "前你后");
    EXPECT_FALSE(field->editor().isComposing());
    EXPECT_EQ(field->selectedRange(), (TextRange { 2, 0 }));
    // Losing the focus drops an unfinished composition.
    field->setMarkedText("hao", 3);
    field->resignFirstResponder();
    EXPECT_FALSE(field->editor().isComposing());
    EXPECT_EQ(field->text(), "前你后");
}

TEST_F(TextEditingTest, ATapPutsTheCaretWhereItLandsAndTheCaretBlinksWhileTheFieldHasTheFocus)
{
    field->setText("wanjia2024");
    const Rect frame = field->frameInWindow();
    // Just inside the left edge, so the caret lands before the first letter.
    ASSERT_TRUE(ui.tapAt({ frame.x() + 2, frame.midY() }));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->selectedRange(), (TextRange { 0, 0 }));
    // Far to the right of the last letter, where the caret goes to the end of the text.
    ASSERT_TRUE(ui.tapAt({ frame.maxX() - 2, frame.midY() }));
    EXPECT_EQ(field->selectedRange(), (TextRange { 10, 0 }));
    const double caretX = field->caretRectInWindow().x();
    // With the caret at the end, its x marks where the text stops, so this point is about halfway
    // along the text. Letters differ in width, hence the range from 3 to 7.
    ASSERT_TRUE(ui.tapAt({ frame.x() + (caretX - frame.x()) / 2, frame.midY() }));
    EXPECT_GT(field->selectedRange().location, 2u);
    EXPECT_LT(field->selectedRange().location, 8u);

    EXPECT_TRUE(field->isCaretShown());
    ui.advance(TextField::caretBlinkSeconds);
    EXPECT_FALSE(field->isCaretShown());
    ui.advance(TextField::caretBlinkSeconds);
    EXPECT_TRUE(field->isCaretShown());
    // The third interval hides the caret again, so the check after typing shows that the insertion
    // itself brought it back.
    ui.advance(TextField::caretBlinkSeconds);
    field->insertText("x");
    EXPECT_TRUE(field->isCaretShown()) << "steady while typing";
    field->resignFirstResponder();
    EXPECT_FALSE(field->isCaretShown());
}

TEST_F(TextEditingTest, TheCaretStaysInSightWhileALongKeywordIsTyped)
{
    // Narrow enough that fifteen characters at 17 points cannot fit.
    field->setFrame({ 20, 100, 120, 40 });
    ui.pump();
    ASSERT_TRUE(ui.tap(*field));
    const std::string keyword = "剑侠风云之御剑飞行周末狂欢礼包";
    // Steps by bytes: each character of this keyword takes three in UTF-8. A keyword with any
    // other character would be cut in the middle.
    for (std::size_t offset = 0; offset < keyword.size(); offset += 3)
        field->insertText(keyword.substr(offset, 3));
    const Rect frame = field->frameInWindow();
    const Rect caret = field->caretRectInWindow();
    EXPECT_GT(field->textScroll(), 0) << "the start of the keyword has moved out to the left";
    EXPECT_GE(caret.minX(), frame.minX());
    EXPECT_LE(caret.maxX(), frame.maxX());

    // Back at the start, the start shows again; deleting at the end brings the text back in.
    field->moveCaret(Move::toStart, false);
    EXPECT_EQ(field->textScroll(), 0);
    field->moveCaret(Move::toEnd, false);
    // Taken with the caret at the end, to compare with the scroll after two characters are gone.
    const double scrolled = field->textScroll();
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_LT(field->textScroll(), scrolled);
    EXPECT_LE(field->caretRectInWindow().maxX(), frame.maxX());
    field->resignFirstResponder();
    EXPECT_EQ(field->textScroll(), 0) << "without the focus it shows its start";
}

TEST_F(TextEditingTest, ATextViewMovesTheCaretByLinesAndScrollsToKeepItInSight)
{
    // 80 points are too few for the nine lines typed below, so the view has to scroll.
    auto notes = View::make<TextView>(Rect { 20, 200, 200, 80 });
    notes->setFont(platform::graphics::Font::system(15));
    screen->view()->addSubview(notes);
    ui.pump();
    ASSERT_TRUE(notes->beginEditing());
    for (int line = 1; line <= 8; ++line)
        notes->insertText("第" + std::to_string(line) + "行\n");
    notes->insertText("末行");
    EXPECT_GT(notes->contentOffset().y, 0) << "scrolled down with the caret";
    const Rect view = notes->frameInWindow();
    // Half a point of tolerance for rounding in the layout.
    EXPECT_LE(notes->caretRectInWindow().maxY(), view.maxY() + 0.5);
    EXPECT_GE(notes->caretRectInWindow().minY(), view.minY() - 0.5);

    // The caret is on the last line, so moving up must give a smaller location.
    const std::size_t end = notes->selectedRange().location;
    notes->moveCaretByLine(TextView::LineMove::up, false);
    EXPECT_LT(notes->selectedRange().location, end);
    notes->moveCaretByLine(TextView::LineMove::up, true);
    EXPECT_GT(notes->selectedRange().length, 0u);
    // More steps than there are lines; the surplus ones must leave the caret at the very start.
    for (int i = 0; i < 10; ++i)
        notes->moveCaretByLine(TextView::LineMove::up, false);
    EXPECT_EQ(notes->selectedRange(), (TextRange { 0, 0 }));
    EXPECT_EQ(notes->contentOffset().y, 0) << "back at the top";
    notes->moveCaret(Move::toEnd, false);
    notes->insertText("\n");
    // A line break at the end stays in the text, where the single-line field turned pasted ones
    // into spaces.
    EXPECT_EQ(notes->text().back(), '\n');
}
