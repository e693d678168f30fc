#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/CaretBlink.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextEditingLook.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>


namespace platform::ui {

enum class KeyboardType { standard, numberPad, decimalPad, phonePad, emailAddress, asciiCapable, numbersAndPunctuation };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };

// One line of editable text. Typing goes through `shouldChangeCharacters` (the edited range in UTF-16
// units, as the phone counts) and then `onEditingChanged`; setting the text in code sends neither.
// A tap makes it the first responder, which raises the keyboard, and puts the caret where it landed.
// While it has the focus the caret blinks (steady while the person types), a selection shows behind
// its text, an input method's composition shows underlined in place, and text longer than the field
// scrolls so that the caret stays in sight; without the focus it shows its start.
class TextField : public Control, public TextInput {
public:
    using ShouldChange = std::function<bool(graphics::TextRange range, const std::string& replacement)>;

    // How long the caret shows, and then hides, when it blinks.
    static constexpr double caretBlinkSeconds = CaretBlink::intervalSeconds;
    static constexpr double caretWidth = TextEditingLook::caretWidth;

    explicit TextField(Rect frame = {});
    ~TextField() override;

    std::string className() const override { return "TextField"; }

    const std::string& text() const { return m_text; }
    // The caret goes to the end of the new text.
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    Color placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(Color color) { m_placeholderColor = color; }
    const std::optional<graphics::Font>& placeholderFont() const { return m_placeholderFont; }
    void setPlaceholderFont(std::optional<graphics::Font> font) { m_placeholderFont = std::move(font); }

    const graphics::Font& font() const { return m_font; }
    void setFont(graphics::Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    graphics::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_alignment = alignment; }
    // Room between the field's edges and its text and placeholder: none unless given, as on the phone.
    EdgeInsets textInsets() const { return m_textInsets; }
    void setTextInsets(EdgeInsets insets) { m_textInsets = insets; }
    // Where the text or placeholder is drawn: inside the insets, left of the clear button.
    Rect textRect() const;
    Color tintColor() const { return m_tintColor; }
    void setTintColor(Color color) { m_tintColor = color; }

    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    KeyboardType keyboardType() const { return m_keyboard; }
    void setKeyboardType(KeyboardType type) { m_keyboard = type; }
    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode mode) { m_clearMode = mode; }
    bool autocapitalizes() const { return m_autocapitalizes; }
    void setAutocapitalizes(bool autocapitalizes) { m_autocapitalizes = autocapitalizes; }
    // Refuses cut, copy, paste and the rest of the edit menu.
    bool refusesEditMenu() const { return m_refusesEditMenu; }
    void setRefusesEditMenu(bool refuses) { m_refusesEditMenu = refuses; }
    bool canPerformEditAction() const { return !m_refusesEditMenu; }

    void setShouldChangeCharacters(ShouldChange check) { m_shouldChange = std::move(check); }
    void setShouldBeginEditing(std::function<bool()> check) { m_shouldBegin = std::move(check); }
    // The return key; the field inserts no line break.
    void setShouldReturn(std::function<bool()> handler) { m_shouldReturn = std::move(handler); }
    void setOnEditingChanged(std::function<void()> handler) { m_onChanged = std::move(handler); }
    void setOnEditingDidBegin(std::function<void()> handler) { m_onBegin = std::move(handler); }
    void setOnEditingDidEnd(std::function<void()> handler) { m_onEnd = std::move(handler); }

    // Input, as the keyboard delivers it (see TextInput). The clipboard: a secure field copies and
    // cuts nothing, and a field that refuses the edit menu takes none of it. Up and down go to the
    // line's start and end; the focus comes as a tap gives it, if `shouldBeginEditing` allows.
    void insertText(const std::string& typed) override;
    void deleteBackward() override;
    void deleteForward() override;
    void pressReturn() override;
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
    bool acceptsTyping() const override { return isEnabled(); }
    bool beginEditing() override;
    bool isCaretShown() const override;
    Rect caretRectInWindow() const override;
    // The clear button.
    void clearText();
    // How far the text is scrolled to keep the caret in sight.
    double textScroll() const { return m_scroll; }
    // Whether the clear button shows now.
    bool isClearButtonShown() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool handleTap(const Touch& touch) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;
    // The text as shown (dots when secure), or the placeholder when empty.
    std::string visibleText() const override;
    std::string describe() const override;

private:
    // Makes the editor's change when the check allows it; reports it. Answers whether it was made.
    bool apply(const TextEditor::Edit& edit);
    // The text as drawn: dots for a secure field, the composition in place; and its attributes.
    graphics::AttributedString shownText() const;
    // The text's layout along the field: aligned in the text area when it fits, else as wide as it is,
    // from its start moved left by the scroll.
    struct Line {
        graphics::AttributedString text;
        double width { 0 };
        bool fits { true };
        graphics::TextLayout::Options options;
        // Where the layout's left edge lies in the field.
        double left { 0 };
    };
    Line line() const;
    Rect caretRectInText(const Line& line) const;
    // The caret back in sight after it moved, the blink steady again.
    void caretMoved();
    void keepCaretInSight();

    std::string m_text;
    TextEditor m_editor;
    double m_scroll { 0 };
    CaretBlink m_blink;
    std::string m_placeholder;
    Color m_placeholderColor = Color::fromRGB(0xc7c7cd);
    std::optional<graphics::Font> m_placeholderFont;
    graphics::Font m_font = graphics::Font::system(17);
    Color m_textColor = Color::black();
    graphics::TextAlignment m_alignment { graphics::TextAlignment::natural };
    EdgeInsets m_textInsets;
    Color m_tintColor = Color::fromRGB(0x007aff);
    bool m_secure { false };
    KeyboardType m_keyboard { KeyboardType::standard };
    TextFieldViewMode m_clearMode { TextFieldViewMode::never };
    bool m_autocapitalizes { true };
    bool m_refusesEditMenu { false };
    ShouldChange m_shouldChange;
    std::function<bool()> m_shouldBegin;
    std::function<bool()> m_shouldReturn;
    std::function<void()> m_onChanged;
    std::function<void()> m_onBegin;
    std::function<void()> m_onEnd;
};

} // namespace platform::ui
