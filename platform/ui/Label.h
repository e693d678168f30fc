#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextFrameCache.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextContent.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// Read-only text: plain (one font and colour) or attributed, with tappable link ranges. Takes no
// touches unless told to (a tap gesture, or a link handler). Text is centred vertically, as the phone
// draws it: a single line taller than the label stands out above and below it alike. The text is
// laid out once and kept until it, its look or the label's size changes.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    std::string className() const override { return "Label"; }

    const std::string& text() const { return m_content.text(); }
    // Setting the text drops an attributed text.
    void setText(std::string text);
    const std::optional<graphics::AttributedString>& attributedText() const { return m_content.attributedText(); }
    void setAttributedText(graphics::AttributedString text);

    const graphics::Font& font() const { return m_font; }
    void setFont(graphics::Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }
    // 0 = as many lines as the height allows.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines) { m_lines = lines; }
    graphics::LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(graphics::LineBreakMode mode) { m_lineBreak = mode; }

    // Runs with the link of a tapped range; a label with a handler takes touches.
    void setOnLinkTap(std::function<void(const std::string& link)> handler);
    // Where in the window a finger meets a linked range that shows exactly `shown` (on one of its
    // characters); nothing when no link of the label shows it, or when the label takes no link taps.
    std::optional<Point> linkPointShowing(const std::string& shown) const;

    // What is drawn: the attributed text, or the plain text in the label's font and colour.
    const graphics::AttributedString& displayedText() const;
    graphics::TextLayout::Options layoutOptions(Size maxSize) const;

    // The lines drawn in the bounds: where they lie (full width, centred vertically; taller than
    // the label for a single line that does not fit), how many show and whether any text was left
    // out of them.
    Rect textRect() const;
    int visibleLineCount() const;
    bool isTextTruncated() const;

    Size sizeThatFits(Size size) const override;
    bool handleTap(const Touch& touch) override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::optional<Rect> contentDrawingBounds() const override;
    std::string visibleText() const override { return text(); }

private:
    const graphics::PangoTextFrame& laidOut(Size maxSize) const;

    TextContent m_content;
    // Made from the content, font and colour when first asked for; dropped when one changes.
    mutable std::optional<graphics::AttributedString> m_displayed;
    mutable graphics::TextFrameCache m_layouts;
    graphics::Font m_font = graphics::Font::system(17);
    Color m_textColor = Color::black();
    graphics::TextAlignment m_alignment { graphics::TextAlignment::natural };
    int m_lines { 1 };
    graphics::LineBreakMode m_lineBreak { graphics::LineBreakMode::truncateTail };
    std::function<void(const std::string&)> m_onLinkTap;
};

} // namespace platform::ui
