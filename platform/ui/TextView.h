#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/ui/TextContent.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// Several lines of text, editable or read-only. Text taller than the view scrolls inside it, as any
// scroll view's content does. Typing goes through `shouldChangeText` and then `onDidChange`; setting
// the text in code sends neither.
class TextView : public ScrollView {
public:
    using ShouldChange = std::function<bool(graphics::TextRange range, const std::string& replacement)>;

    explicit TextView(Rect frame = {});

    std::string className() const override { return "TextView"; }

    const std::string& text() const { return m_content.text(); }
    void setText(std::string text)
    {
        m_content.setText(std::move(text));
        setNeedsLayout();
    }
    const std::optional<graphics::AttributedString>& attributedText() const { return m_content.attributedText(); }
    void setAttributedText(graphics::AttributedString text)
    {
        m_content.setAttributedText(std::move(text));
        setNeedsLayout();
    }
    const graphics::Font& font() const { return m_font; }
    void setFont(graphics::Font font)
    {
        m_font = std::move(font);
        setNeedsLayout();
    }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(EdgeInsets inset)
    {
        m_inset = inset;
        setNeedsLayout();
    }

    // Room kept between the text and either side of its container, as on the phone.
    double lineFragmentPadding() const { return m_linePadding; }
    void setLineFragmentPadding(double padding)
    {
        m_linePadding = padding;
        setNeedsLayout();
    }

    // Where the text is laid out, in the content's coordinates: inside the container's insets and
    // the line padding.
    Rect textRect() const { return Rect { {}, bounds().size }.inset(textInsets()); }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    // Both indicators at once.
    void setShowsScrollIndicators(bool shows)
    {
        setShowsVerticalScrollIndicator(shows);
        setShowsHorizontalScrollIndicator(shows);
    }

    void setShouldChangeText(ShouldChange check) { m_shouldChange = std::move(check); }
    void setOnDidChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    // Input at the end of the text, where the caret stands; a line break is text here.
    void insertText(const std::string& typed);
    void deleteBackward();

    bool canBecomeFirstResponder() const override { return m_editable; }
    bool handleTap(const Touch& touch) override;
    Size sizeThatFits(Size size) const override;
    // The content is the text's height at the view's width.
    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string visibleText() const override { return text(); }

private:
    graphics::AttributedString displayedText() const;
    EdgeInsets textInsets() const;

    TextContent m_content;
    graphics::Font m_font = graphics::Font::system(12);
    Color m_textColor = Color::black();
    graphics::TextAlignment m_alignment { graphics::TextAlignment::natural };
    EdgeInsets m_inset { 8, 0, 8, 0 };
    double m_linePadding { 5 };
    bool m_editable { true };
    bool m_selectable { true };
    ShouldChange m_shouldChange;
    std::function<void()> m_onChange;
};

} // namespace platform::ui
