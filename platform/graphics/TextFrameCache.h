#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayout.h"

#include <array>
#include <memory>

namespace platform::graphics {

class PangoTextFrame;

// A view's text, laid out once and kept until the text or the room for it changes: laying a label
// out again for every frame drawn and every measure was most of what a frame of a screen full of
// text cost. Holds the last two layouts, as a view measured for its fitting size and drawn in its
// bounds asks for two in turn. Main thread only, as the views that hold one are.
class TextFrameCache {
public:
    TextFrameCache();
    ~TextFrameCache();
    TextFrameCache(const TextFrameCache&) = delete;
    TextFrameCache& operator=(const TextFrameCache&) = delete;

    // The layout of `text` within `options`, made now or kept from an earlier call with the same
    // text and options. Valid until the next call or clear().
    const PangoTextFrame& frame(const AttributedString& text, const TextLayout::Options& options);
    void clear();

private:
    struct Entry;
    // The most recently used first.
    std::array<std::unique_ptr<Entry>, 2> m_entries;
};

} // namespace platform::graphics
