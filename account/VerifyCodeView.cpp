/*
 * Spreads the text of one hidden field over a row of boxes. An edit first meets
 * textFieldShouldChangeCharacters, which lets it through, refuses it or applies a shortened one
 * itself; textFieldDidChange then fills the boxes and calls the owner's block. The field's text is
 * the one store of the code, and the boxes are redrawn from it.
 */
#include "account/VerifyCodeView.h"

#include "account/NNTextField.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The text's characters, each whole (an emoji is one), as the boxes show them.
std::vector<std::string> charactersOf(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they stay with the byte
        // before: "1é" (31 C3 A9) gives "1" and "é".
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        characters.push_back(text.substr(at, end - at));
        at = end;
    }
    return characters;
}

std::string joined(const std::vector<std::string>& characters, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < characters.size(); ++i)
        text += characters[i];
    return text;
}

} // namespace

// A negative count becomes 0 here, since the filter casts it to an unsigned type, where it would
// turn into a huge number of boxes.
VerifyCodeView::VerifyCodeView(Rect frame, long labelCount, double labelDistance)
    : View(frame)
    , m_labelCount(labelCount > 0 ? labelCount : 0)
    , m_labelDistance(labelDistance)
{
    setBackgroundColor(Color::white());
    setupViews();
}

void VerifyCodeView::setupViews()
{
    const Rect own = bounds();
    m_codeTextField = View::make<NNTextField>(Rect { 0, 0, own.width(), own.height() });
    // Neither the text nor the caret may show anywhere but in the boxes.
    m_codeTextField->setBackgroundColor(Color::clear());
    m_codeTextField->setTextColor(Color::clear());
    m_codeTextField->setTintColor(Color::clear());
    m_codeTextField->setAutocapitalizes(false);
    m_codeTextField->setKeyboardType(KeyboardType::numberPad);
    m_codeTextField->setAccessibilityIdentifier("codeTextField");
    m_codeTextField->setShouldChangeCharacters([this](platform::graphics::TextRange range, const std::string& replacement) {
        return textFieldShouldChangeCharacters(range.location, range.length, replacement);
    });
    // A hardware keyboard's return is a line feed: it closes the keyboard as the filter does.
    m_codeTextField->setShouldReturn([this] {
        m_codeTextField->resignFirstResponder();
        return false;
    });
    m_codeTextField->setOnEditingChanged([this] { textFieldDidChange(); });
    addSubview(m_codeTextField);

    // Leaves before the division by the count. The field stays, but the filter then finds no room
    // and refuses each insertion.
    if (m_labelCount == 0)
        return;
    const double gap = w(boxGap);
    // The gaps lie only between boxes: 4 boxes in 300 with a gap of 18 are (300 - 54) / 4 = 61.5
    // wide, and the last runs from 238.5 to 300.
    const double boxWidth = (own.width() - gap * static_cast<double>(m_labelCount - 1)) / static_cast<double>(m_labelCount);
    for (long i = 0; i < m_labelCount; ++i) {
        auto box = View::make<Label>(Rect { static_cast<double>(i) * (boxWidth + gap), 0, boxWidth, own.height() });
        box->setTextAlignment(platform::graphics::TextAlignment::center);
        labelText(*box, "", hex("#222222"), fontPt(72), "PingFang-SC-Regular");
        labelRadiusPT(*box, whole(w(10)), hex("#D4D4D4"), whole(w(3)));
        // Taps go through to the field beneath.
        box->setUserInteractionEnabled(false);
        addSubview(box);
        m_labelArr.push_back(box);
    }
}

bool VerifyCodeView::textFieldShouldChangeCharacters(std::size_t location, std::size_t length, const std::string& replacement)
{
    if (replacement == "\n") {
        m_codeTextField->resignFirstResponder();
        return false;
    }
    if (replacement.empty())
        return true;
    const std::string& text = m_codeTextField->text();
    const std::string before = Utf16Text::prefix(text, location);
    // The offset is held to the text's size because substr throws for a start past the end.
    const std::string after = text.substr(std::min(text.size(), Utf16Text::byteOffset(text, location + length)));
    const std::size_t kept = charactersOf(before).size() + charactersOf(after).size();
    // Compared before subtracting, as the unsigned difference would wrap. With 6 boxes, "1234" and
    // "5678" pasted at the end, kept is 4 and room 2, so the text becomes "123456".
    const auto room = static_cast<std::size_t>(m_labelCount) > kept ? static_cast<std::size_t>(m_labelCount) - kept : 0;
    const auto inserted = charactersOf(replacement);
    if (inserted.size() <= room)
        return true;
    // Cut to the boxes left rather than refused, so a pasted code fills them in order.
    if (room > 0) {
        // Returning false keeps the field from applying the edit, so the text is set and the boxes
        // and owner are updated by hand.
        m_codeTextField->setText(before + joined(inserted, room) + after);
        textFieldDidChange();
    }
    return false;
}

void VerifyCodeView::textFieldDidChange()
{
    const auto characters = charactersOf(m_codeTextField->text());
    for (std::size_t i = 0; i < m_labelArr.size(); ++i)
        m_labelArr[i]->setText(i < characters.size() ? characters[i] : std::string());
    if (m_codeBlock)
        m_codeBlock(m_codeTextField->text());
}
