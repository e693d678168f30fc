#pragma once

#include "platform/graphics/AttributedString.h"

#include <optional>
#include <string>

namespace platform::ui {

// The text of a view that shows one: plain, in the view's own font and colour, or attributed, where
// the view's font and colour stand wherever a range sets none. Setting the plain text drops the
// attributed one, as on the phone.
class TextContent {
public:
    const std::string& text() const { return m_attributed ? m_attributed->text() : m_text; }
    void setText(std::string text)
    {
        m_text = std::move(text);
        m_attributed.reset();
    }
    const std::optional<graphics::AttributedString>& attributedText() const { return m_attributed; }
    void setAttributedText(graphics::AttributedString text)
    {
        m_text = text.text();
        m_attributed = std::move(text);
    }

    // What is drawn, with `font` and `color` under the attributes.
    graphics::AttributedString displayed(const graphics::Font& font, graphics::Color color) const
    {
        graphics::TextAttributes base;
        base.font = font;
        base.color = color;
        if (!m_attributed)
            return graphics::AttributedString(m_text, base);
        return m_attributed->withDefaults(base);
    }

private:
    std::string m_text;
    std::optional<graphics::AttributedString> m_attributed;
};

} // namespace platform::ui
