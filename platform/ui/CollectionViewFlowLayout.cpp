#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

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
    double position = 0;

    for (std::size_t s = 0; s < sections.size(); ++s) {
        const SectionMetrics& section = sections[s];
        const int sectionIndex = static_cast<int>(s);
        if (const double header = axes.main(section.headerSize); header > 0) {
            m_attributes.push_back({ ElementKind::header, { sectionIndex, 0 }, axes.rect(position, 0, header, crossLength) });
            position += header;
        }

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
                if (count == 1)
                    cursor = lineStart + (room - used) / 2;
                else if (end < sizes.size())
                    gap += std::max(0.0, room - used) / static_cast<double>(count - 1);
                for (std::size_t i = first; i < end; ++i) {
                    const double along = position + (lineLength - axes.main(sizes[i])) / 2;
                    m_attributes.push_back({ ElementKind::cell, { sectionIndex, static_cast<int>(i) },
                        axes.rect(along, cursor, axes.main(sizes[i]), axes.cross(sizes[i])) });
                    cursor += axes.cross(sizes[i]) + gap;
                }
                position += lineLength;
                first = end;
            }
            position += axes.trailingMain(section.inset);
        }

        if (const double footer = axes.main(section.footerSize); footer > 0) {
            m_attributes.push_back({ ElementKind::footer, { sectionIndex, 0 }, axes.rect(position, 0, footer, crossLength) });
            position += footer;
        }
    }
    m_contentSize = axes.vertical ? Size { crossLength, position } : Size { position, crossLength };
}

std::vector<const CollectionViewFlowLayout::Attributes*> CollectionViewFlowLayout::attributesInRect(const Rect& rect) const
{
    std::vector<const Attributes*> found;
    for (const auto& attributes : m_attributes) {
        if (attributes.frame.intersects(rect))
            found.push_back(&attributes);
    }
    return found;
}

const CollectionViewFlowLayout::Attributes* CollectionViewFlowLayout::attributesForItem(IndexPath path) const
{
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
        [&](const Attributes& a) { return a.kind == ElementKind::cell && a.indexPath == path; });
    return found == m_attributes.end() ? nullptr : &*found;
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
