#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextContent.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// Read-only text: plain (one font and colour) or attributed, with tappable link ranges. Takes no
// touches unless told to (a tap gesture, or a link handler). Text is centred vertically, as the phone
// draws it.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    std::string className() const override { return "Label"; }

    const std::string& text() const { return m_content.text(); }
    // Setting the text drops an attributed text.
    void setText(std::string text) { m_content.setText(std::move(text)); }
    const std::optional<graphics::AttributedString>& attributedText() const { return m_content.attributedText(); }
    void setAttributedText(graphics::AttributedString text) { m_content.setAttributedText(std::move(text)); }

    const graphics::Font& font() const { return m_font; }
    void setFont(graphics::Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }
    // 0 = as many lines as the height allows.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines) { m_lines = lines; }
    graphics::LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(graphics::LineBreakMode mode) { m_lineBreak = mode; }

    // Runs with the link of a tapped range; a label with a handler takes touches.
    void setOnLinkTap(std::function<void(const std::string& link)> handler);

    // What is drawn: the attributed text, or the plain text in the label's font and colour.
    graphics::AttributedString displayedText() const;
    graphics::TextLayout::Options layoutOptions(Size maxSize) const;

    Size sizeThatFits(Size size) const override;
    bool handleTap(const Touch& touch) override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string visibleText() const override { return text(); }

private:
    // Where the text lies inside the bounds: full width, centred vertically.
    Rect textRect() const;

    TextContent m_content;
    graphics::Font m_font = graphics::Font::system(17);
    Color m_textColor = Color::black();
    graphics::TextAlignment m_alignment { graphics::TextAlignment::natural };
    int m_lines { 1 };
    graphics::LineBreakMode m_lineBreak { graphics::LineBreakMode::truncateTail };
    std::function<void(const std::string&)> m_onLinkTap;
};

} // namespace platform::ui
