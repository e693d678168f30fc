#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <vector>

namespace platform::ui {

using graphics::EdgeInsets;
using graphics::Rect;
using graphics::Size;

enum class ScrollDirection { vertical, horizontal };
enum class SupplementaryKind { header, footer };

// Places a collection's items in lines across the scroll direction, section after section: a
// section's header, its inset, lines of items (a new line when the next item would pass the far
// inset), the inset again, its footer. A full line spreads its spare room between its items; the last
// line of a section keeps the minimum spacing from the leading edge; an item alone in its line is
// centred. Items are centred along the scroll direction within their line. A header or footer takes
// the whole width across (or height, scrolling sideways) and its reference size along the scroll
// direction; zero means none. Section insets apply to sections that have items.
//
// The settings are the defaults; the list hands the values it was given per section and item to
// prepare(). A value type; it knows nothing of views.
class CollectionViewFlowLayout {
public:
    ScrollDirection scrollDirection { ScrollDirection::vertical };
    Size itemSize { 50, 50 };
    double minimumLineSpacing { 10 };
    double minimumInteritemSpacing { 10 };
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;

    struct SectionMetrics {
        std::vector<Size> itemSizes;
        EdgeInsets inset;
        double lineSpacing { 0 };
        double interitemSpacing { 0 };
        Size headerSize;
        Size footerSize;
    };

    enum class ElementKind { cell, header, footer };
    struct Attributes {
        ElementKind kind { ElementKind::cell };
        IndexPath indexPath;
        Rect frame;
    };

    // Lays out everything for a view of `viewSize`.
    void prepare(Size viewSize, const std::vector<SectionMetrics>& sections);
    // Every element, in section order: header, items, footer.
    const std::vector<Attributes>& attributes() const { return m_attributes; }
    Size contentSize() const { return m_contentSize; }
    // The elements whose frames meet `rect`, in section order. Found by binary search over the
    // elements' places along the scroll direction, so a scroll step costs the same in a list of ten
    // thousand items as in one of ten.
    std::vector<const Attributes*> attributesInRect(const Rect& rect) const;
    const Attributes* attributesForItem(IndexPath path) const;
    const Attributes* attributesForSupplementary(SupplementaryKind kind, int section) const;

private:
    // Where each element's line (a header's or footer's own frame) begins and ends along the scroll
    // direction. Lines follow each other, so both only grow, unless a size is negative.
    struct Band {
        double start;
        double end;
    };

    std::vector<Attributes> m_attributes;
    std::vector<Band> m_bands;
    bool m_bandsInOrder { true };
    // Per section: the index in m_attributes of its first item.
    std::vector<std::size_t> m_firstItemOfSection;
    Size m_contentSize;
};

} // namespace platform::ui
