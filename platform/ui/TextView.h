#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextContent.h"
#include "platform/ui/CaretBlink.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextEditingLook.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>


namespace platform::ui {

// Several lines of text, editable or read-only. Text taller than the view scrolls inside it, as any
// scroll view's content does. Typing goes through `shouldChangeText` and then `onDidChange`; setting
// the text in code sends neither. Editing works as a text field's does (caret, selection, the
// pasteboard, an input method's composition), over lines: the view scrolls to keep the caret in
// sight, and the up and down keys move it a line.
class TextView : public ScrollView, public TextInput {
public:
    using ShouldChange = std::function<bool(graphics::TextRange range, const std::string& replacement)>;
    static constexpr double caretBlinkSeconds = CaretBlink::intervalSeconds;
    static constexpr double caretWidth = TextEditingLook::caretWidth;

    explicit TextView(Rect frame = {});
    ~TextView() override;

    std::string className() const override { return "TextView"; }

    const std::string& text() const { return m_content.text(); }
    // The caret goes to the end of the new text.
    void setText(std::string text);
    const std::optional<graphics::AttributedString>& attributedText() const { return m_content.attributedText(); }
    void setAttributedText(graphics::AttributedString text);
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

    // Input (see TextInput): a line break is text here, and the return key types one.
    void insertText(const std::string& typed) override;
    void deleteBackward() override;
    void deleteForward() override;
    void pressReturn() override { insertText("\n"); }
    const TextEditor& editor() const override { return m_editor; }
    void moveCaret(TextEditor::Move move, bool extendSelection) override;
    void moveCaretByLine(LineMove move, bool extendSelection) override;
    void selectAll() override;
    void placeCaretAt(Point pointInWindow, bool extendSelection) override;
    bool copy() override;
    bool cut() override;
    bool paste() override;
    void setMarkedText(std::string marked, std::size_t caretInMarked) override;
    void unmarkText() override;
    bool acceptsTyping() const override { return m_editable; }
    bool beginEditing() override;
    bool isCaretShown() const override;
    Rect caretRectInWindow() const override;

    bool canBecomeFirstResponder() const override { return m_editable; }
    bool handleTap(const Touch& touch) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    Size sizeThatFits(Size size) const override;
    // The content is the text's height at the view's width.
    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string visibleText() const override { return text(); }

private:
    graphics::AttributedString displayedText() const;
    bool apply(const TextEditor::Edit& edit);
    EdgeInsets textInsets() const;
    // The text's layout options in `textRect`.
    graphics::TextLayout::Options textOptions() const;
    // The caret in content coordinates.
    Rect caretRectInContent() const;
    void caretMoved();

    TextContent m_content;
    TextEditor m_editor;
    CaretBlink m_blink;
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
