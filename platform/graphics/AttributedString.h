#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {

// A range of text in UTF-16 code units, as the phone's text ranges count.
struct TextRange {
    std::size_t location { 0 };
    std::size_t length { 0 };
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode { wordWrap, charWrap, clip, truncateHead, truncateTail, truncateMiddle };

// A paragraph's line spacing is that of its first character; the rest of the style is the text's first
// character's (see TextLayout).
struct ParagraphStyle {
    double lineSpacing { 0 };
    double firstLineHeadIndent { 0 };
    TextAlignment alignment { TextAlignment::natural };
    LineBreakMode lineBreakMode { LineBreakMode::wordWrap };
    bool operator==(const ParagraphStyle&) const = default;
};

// Attributes that may be set on a range; unset ones fall back to the base attributes.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<double> kerning;
    std::optional<bool> underline;
    std::optional<ParagraphStyle> paragraph;
    std::optional<std::string> link;
    // A text shadow; its defaults (no offset, no blur) are the platform's.
    std::optional<Shadow> shadow;

    // Takes every attribute that `over` sets.
    void merge(const TextAttributes& over);
    bool operator==(const TextAttributes&) const = default;
};

// UTF-8 text with attribute runs over UTF-16 ranges. Later runs win where runs overlap. Bytes that are
// not well-formed UTF-8 are replaced by U+FFFD when the text is set.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes base = {});

    const std::string& text() const { return m_text; }
    const TextAttributes& baseAttributes() const { return m_base; }
    const std::vector<Run>& runs() const { return m_runs; }
    // The length in UTF-16 code units.
    std::size_t length() const;

    // A range past the end is cut to the text; an empty range adds nothing.
    void addAttributes(TextRange range, const TextAttributes& attributes);
    void setBaseAttributes(const TextAttributes& attributes) { m_base = attributes; }
    // A copy whose base takes `defaults` wherever the base sets nothing: a label's own font and colour
    // under the attributes a screen gave.
    AttributedString withDefaults(const TextAttributes& defaults) const;

    // The attributes in force at a UTF-16 position (base merged with every run covering it).
    TextAttributes attributesAt(std::size_t position) const;
    // The link at a UTF-16 position, if any.
    std::optional<std::string> linkAt(std::size_t position) const;

    bool operator==(const AttributedString&) const = default;

private:
    std::string m_text;
    TextAttributes m_base;
    std::vector<Run> m_runs;
};

} // namespace platform::graphics
