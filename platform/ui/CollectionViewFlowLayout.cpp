#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Sizes that add up to the room exactly still fit, whatever the last bits of their sum.
constexpr double fitTolerance = 1e-6;

// Lengths along the scroll direction ("main") and across it ("cross").
struct Axes {
    bool vertical;

    double main(Size size) const { return vertical ? size.height : size.width; }
    double cross(Size size) const { return vertical ? size.width : size.height; }
    double leadingMain(const EdgeInsets& insets) const { return vertical ? insets.top : insets.left; }
    double trailingMain(const EdgeInsets& insets) const { return vertical ? insets.bottom : insets.right; }
    double leadingCross(const EdgeInsets& insets) const { return vertical ? insets.left : insets.top; }
    double trailingCross(const EdgeInsets& insets) const { return vertical ? insets.right : insets.bottom; }
    Rect rect(double mainPosition, double crossPosition, double mainLength, double crossLength) const
    {
        return vertical ? Rect { crossPosition, mainPosition, crossLength, mainLength }
                        : Rect { mainPosition, crossPosition, mainLength, crossLength };
    }
};

} // namespace

void CollectionViewFlowLayout::prepare(Size viewSize, const std::vector<SectionMetrics>& sections)
{
    const Axes axes { scrollDirection == ScrollDirection::vertical };
    const double crossLength = axes.cross(viewSize);
    m_attributes.clear();
    m_bands.clear();
    m_bandsInOrder = true;
    m_firstItemOfSection.assign(sections.size(), 0);
    const auto place = [&](Attributes attributes, double bandStart, double bandEnd, double length) {
        if (length < 0 || bandEnd < bandStart || (!m_bands.empty() && (bandStart < m_bands.back().start || bandEnd < m_bands.back().end)))
            m_bandsInOrder = false;
        m_attributes.push_back(attributes);
        m_bands.push_back({ bandStart, bandEnd });
    };
    double position = 0;

    for (std::size_t s = 0; s < sections.size(); ++s) {
        const SectionMetrics& section = sections[s];
        const int sectionIndex = static_cast<int>(s);
        if (const double header = axes.main(section.headerSize); header > 0) {
            place({ ElementKind::header, { sectionIndex, 0 }, axes.rect(position, 0, header, crossLength) }, position, position + header, header);
            position += header;
        }
        m_firstItemOfSection[s] = m_attributes.size();

        const auto& sizes = section.itemSizes;
        if (!sizes.empty()) {
            position += axes.leadingMain(section.inset);
            const double lineStart = axes.leadingCross(section.inset);
            const double room = crossLength - lineStart - axes.trailingCross(section.inset);
            for (std::size_t first = 0; first < sizes.size();) {
                if (first > 0)
                    position += section.lineSpacing;
                std::size_t end = first + 1;
                double used = axes.cross(sizes[first]);
                while (end < sizes.size() && used + section.interitemSpacing + axes.cross(sizes[end]) <= room + fitTolerance) {
                    used += section.interitemSpacing + axes.cross(sizes[end]);
                    ++end;
                }
                const std::size_t count = end - first;
                double lineLength = 0;
                for (std::size_t i = first; i < end; ++i)
                    lineLength = std::max(lineLength, axes.main(sizes[i]));

                double cursor = lineStart;
                double gap = section.interitemSpacing;
                // A short last line keeps the columns of a full one: it is spaced as a full line of
                // its items would be, from the line's start. An item that no other could share a line
                // with stands centred.
                const double itemCross = axes.cross(sizes[first]);
                std::size_t fullCount = count;
                double fullUsed = used;
                if (const double step = section.interitemSpacing + itemCross; end == sizes.size() && step > 0) {
                    const double more = std::floor((room + fitTolerance - used) / step);
                    if (more > 0) {
                        fullCount += static_cast<std::size_t>(more);
                        fullUsed += more * step;
                    }
                }
                if (fullCount == 1)
                    cursor = lineStart + (room - used) / 2;
                else
                    gap += std::max(0.0, room - fullUsed) / static_cast<double>(fullCount - 1);
                for (std::size_t i = first; i < end; ++i) {
                    const double along = position + (lineLength - axes.main(sizes[i])) / 2;
                    place({ ElementKind::cell, { sectionIndex, static_cast<int>(i) }, axes.rect(along, cursor, axes.main(sizes[i]), axes.cross(sizes[i])) },
                        position, position + lineLength, axes.main(sizes[i]));
                    cursor += axes.cross(sizes[i]) + gap;
                }
                position += lineLength;
                first = end;
            }
            position += axes.trailingMain(section.inset);
        }

        if (const double footer = axes.main(section.footerSize); footer > 0) {
            place({ ElementKind::footer, { sectionIndex, 0 }, axes.rect(position, 0, footer, crossLength) }, position, position + footer, footer);
            position += footer;
        }
    }
    m_contentSize = axes.vertical ? Size { crossLength, position } : Size { position, crossLength };
}

std::vector<const CollectionViewFlowLayout::Attributes*> CollectionViewFlowLayout::attributesInRect(const Rect& rect) const
{
    std::vector<const Attributes*> found;
    std::size_t first = 0;
    std::size_t end = m_attributes.size();
    if (m_bandsInOrder && !m_attributes.empty()) {
        // An element whose band ends before the rect begins, or begins after it ends, cannot meet it.
        const bool vertical = scrollDirection == ScrollDirection::vertical;
        const double from = vertical ? rect.minY() : rect.minX();
        const double to = vertical ? rect.maxY() : rect.maxX();
        first = static_cast<std::size_t>(std::upper_bound(m_bands.begin(), m_bands.end(), from, [](double value, const Band& band) { return value < band.end; })
            - m_bands.begin());
        end = static_cast<std::size_t>(std::lower_bound(m_bands.begin() + static_cast<std::ptrdiff_t>(first), m_bands.end(), to,
                                           [](const Band& band, double value) { return band.start < value; })
            - m_bands.begin());
    }
    for (std::size_t i = first; i < end; ++i) {
        if (m_attributes[i].frame.intersects(rect))
            found.push_back(&m_attributes[i]);
    }
    return found;
}

const CollectionViewFlowLayout::Attributes* CollectionViewFlowLayout::attributesForItem(IndexPath path) const
{
    if (path.section < 0 || static_cast<std::size_t>(path.section) >= m_firstItemOfSection.size() || path.item() < 0)
        return nullptr;
    const std::size_t index = m_firstItemOfSection[static_cast<std::size_t>(path.section)] + static_cast<std::size_t>(path.item());
    if (index >= m_attributes.size())
        return nullptr;
    const Attributes& attributes = m_attributes[index];
    return attributes.kind == ElementKind::cell && attributes.indexPath == path ? &attributes : nullptr;
}

const CollectionViewFlowLayout::Attributes* CollectionViewFlowLayout::attributesForSupplementary(
    SupplementaryKind kind, int section) const
{
    const ElementKind wanted = kind == SupplementaryKind::header ? ElementKind::header : ElementKind::footer;
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
        [&](const Attributes& a) { return a.kind == wanted && a.indexPath.section == section; });
    return found == m_attributes.end() ? nullptr : &*found;
}

} // namespace platform::ui
