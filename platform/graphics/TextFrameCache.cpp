/*
 * Finds a layout by comparing the whole text and options with those of two slots, slot 0 being the
 * one last used.
 */
#include "platform/graphics/TextFrameCache.h"

#include "platform/graphics/PangoTextFrame.h"

#include <utility>

namespace platform::graphics {

struct TextFrameCache::Entry {
    // `frame` is built from the entry's own copies, so both must stay declared before it.
    Entry(const AttributedString& laidOut, const TextLayout::Options& within)
        : text(laidOut)
        , options(within)
        , frame(text, options)
    {
    }

    // The frame reads the text it was made from, so the entry keeps its own copy.
    const AttributedString text;
    const TextLayout::Options options;
    const PangoTextFrame frame;
};

TextFrameCache::TextFrameCache() = default;

// Defined here, where Entry is complete, as deleting the entries requires.
TextFrameCache::~TextFrameCache() = default;

const PangoTextFrame& TextFrameCache::frame(const AttributedString& text, const TextLayout::Options& options)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto& entry = m_entries[i];
        if (entry && entry->options == options && entry->text == text) {
            if (i > 0)
                std::swap(m_entries[0], entry);
            return m_entries[0]->frame;
        }
    }
    // The older layout is the one replaced: with A and B held, asking for C leaves C and A.
    std::swap(m_entries[0], m_entries[1]);
    m_entries[0] = std::make_unique<Entry>(text, options);
    return m_entries[0]->frame;
}

void TextFrameCache::clear()
{
    for (auto& entry : m_entries)
        entry.reset();
}

} // namespace platform::graphics
