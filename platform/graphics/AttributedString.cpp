#include "platform/graphics/AttributedString.h"

#include "platform/core/Unicode.h"
#include "platform/core/Utf16.h"

#include <algorithm>

namespace platform::graphics {

namespace {

template<typename T>
void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

void TextAttributes::merge(const TextAttributes& over)
{
    take(font, over.font);
    take(color, over.color);
    take(kerning, over.kerning);
    take(underline, over.underline);
    take(paragraph, over.paragraph);
    take(link, over.link);
    take(shadow, over.shadow);
}

AttributedString::AttributedString(std::string text, TextAttributes base)
    : m_text(core::Unicode::isValidUtf8(text) ? std::move(text) : core::Unicode::sanitized(text))
    , m_base(std::move(base))
{
}

std::size_t AttributedString::length() const { return core::Utf16::length(m_text); }

void AttributedString::addAttributes(TextRange range, const TextAttributes& attributes)
{
    const auto total = length();
    if (range.location >= total)
        return;
    range.length = std::min(range.length, total - range.location);
    if (range.length == 0)
        return;
    m_runs.push_back({ range, attributes });
}

TextAttributes AttributedString::attributesAt(std::size_t position) const
{
    auto attributes = m_base;
    for (const auto& run : m_runs) {
        if (position >= run.range.location && position < run.range.end())
            attributes.merge(run.attributes);
    }
    return attributes;
}

std::optional<std::string> AttributedString::linkAt(std::size_t position) const
{
    return attributesAt(position).link;
}

AttributedString AttributedString::withDefaults(const TextAttributes& defaults) const
{
    AttributedString copy = *this;
    TextAttributes base = defaults;
    base.merge(m_base);
    copy.m_base = base;
    return copy;
}

} // namespace platform::graphics
