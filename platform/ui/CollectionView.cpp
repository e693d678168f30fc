#include "platform/ui/CollectionView.h"

#include "platform/ui/DataCounts.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Whether the data's counts differ from those the collection loaded last.
bool loadedCountsAreStale(const CollectionView& collection)
{
    return dataCountsChanged(collection.numberOfSections, collection.numberOfItems, collection.sectionCount(),
        [&collection](int section) { return collection.itemCount(section); });
}

} // namespace

using ElementKind = CollectionViewFlowLayout::ElementKind;

CollectionView::CollectionView(Rect frame, CollectionViewFlowLayout layout)
    : TiledScrollView(frame)
    , m_layout(std::move(layout))
{
    setBackgroundColor(Color::white());
}

void CollectionView::registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make)
{
    m_cellPool.registerFactory(identifier, [make = std::move(make)]() -> std::shared_ptr<ReusableView> { return make(); });
}

void CollectionView::registerSupplementaryView(SupplementaryKind kind, const std::string& identifier,
    std::function<std::shared_ptr<CollectionReusableView>()> make)
{
    supplementaryPool(kind).registerFactory(identifier,
        [make = std::move(make)]() -> std::shared_ptr<ReusableView> { return make(); });
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier)
{
    return std::dynamic_pointer_cast<CollectionViewCell>(m_cellPool.dequeue(identifier));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(SupplementaryKind kind,
    const std::string& identifier)
{
    return std::dynamic_pointer_cast<CollectionReusableView>(supplementaryPool(kind).dequeue(identifier));
}

void CollectionView::giveBackEverything()
{
    m_cells.clear([this](std::shared_ptr<CollectionViewCell> cell) { m_cellPool.enqueue(std::move(cell)); });
    for (auto kind : { SupplementaryKind::header, SupplementaryKind::footer })
        supplementaryViews(kind).clear([this, kind](auto view) { supplementaryPool(kind).enqueue(std::move(view)); });
}

void CollectionView::load()
{
    const int sections = numberOfSections ? std::max(0, numberOfSections()) : 1;
    m_itemCounts.assign(static_cast<std::size_t>(sections), 0);
    m_metrics.assign(static_cast<std::size_t>(sections), {});
    for (int s = 0; s < sections; ++s) {
        auto& metrics = m_metrics[static_cast<std::size_t>(s)];
        const int items = numberOfItems ? std::max(0, numberOfItems(s)) : 0;
        m_itemCounts[static_cast<std::size_t>(s)] = items;
        metrics.inset = insetForSection ? insetForSection(s) : m_layout.sectionInset;
        metrics.lineSpacing = minimumLineSpacingForSection ? minimumLineSpacingForSection(s) : m_layout.minimumLineSpacing;
        metrics.interitemSpacing
            = minimumInteritemSpacingForSection ? minimumInteritemSpacingForSection(s) : m_layout.minimumInteritemSpacing;
        metrics.headerSize = referenceSizeForHeader ? referenceSizeForHeader(s) : m_layout.headerReferenceSize;
        metrics.footerSize = referenceSizeForFooter ? referenceSizeForFooter(s) : m_layout.footerReferenceSize;
        metrics.itemSizes.resize(static_cast<std::size_t>(items));
        for (int i = 0; i < items; ++i)
            metrics.itemSizes[static_cast<std::size_t>(i)] = sizeForItem ? sizeForItem({ s, i }) : m_layout.itemSize;
    }
    placeContent();
    // Less content than before: come back inside it rather than show an empty stretch.
    const Point offset = contentOffset();
    const Point maximum = maximumContentOffset();
    if (!isDragging() && (offset.x > maximum.x || offset.y > maximum.y))
        setContentOffset({ std::min(offset.x, maximum.x), std::min(offset.y, maximum.y) });
}

void CollectionView::placeContent()
{
    m_laidOutFor = bounds().size;
    m_layout.prepare(m_laidOutFor, m_metrics);
    setContentSize(m_layout.contentSize());
}

int CollectionView::itemCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return m_itemCounts[static_cast<std::size_t>(section)];
}

Rect CollectionView::rectForItem(IndexPath path) const
{
    const auto* attributes = m_layout.attributesForItem(path);
    return attributes ? attributes->frame : Rect {};
}

void CollectionView::tileVisible(const Rect& shownBeforeLoad)
{
    Rect visible = shownBeforeLoad;
    // No cell is ever made for an item the data no longer has: counts that changed without a reload
    // are read afresh first.
    if (loadedCountsAreStale(*this)) {
        giveBackEverything();
        load();
        // Loading may have brought the offset back inside the content.
        visible = bounds();
    }
    std::map<IndexPath, Rect> wantedCells;
    std::map<int, Rect> wantedHeaders;
    std::map<int, Rect> wantedFooters;
    if (!visible.isEmpty()) {
        for (const auto* attributes : m_layout.attributesInRect(visible)) {
            if (attributes->kind == ElementKind::cell)
                wantedCells.emplace(attributes->indexPath, attributes->frame);
            else if (attributes->kind == ElementKind::header)
                wantedHeaders.emplace(attributes->indexPath.section, attributes->frame);
            else
                wantedFooters.emplace(attributes->indexPath.section, attributes->frame);
        }
    }

    m_cells.update(
        wantedCells, [this](std::shared_ptr<CollectionViewCell> cell) { m_cellPool.enqueue(std::move(cell)); },
        [this](const IndexPath& path) {
            auto cell = cellForItem ? cellForItem(*this, path) : nullptr;
            if (cell)
                insertSubview(cell, 0);
            return cell;
        });
    for (auto kind : { SupplementaryKind::header, SupplementaryKind::footer }) {
        const auto& provider = kind == SupplementaryKind::header ? viewForHeader : viewForFooter;
        supplementaryViews(kind).update(
            kind == SupplementaryKind::header ? wantedHeaders : wantedFooters,
            [this, kind](auto view) { supplementaryPool(kind).enqueue(std::move(view)); },
            [&](int section) {
                auto view = provider ? provider(*this, section) : nullptr;
                if (view)
                    insertSubview(view, 0);
                return view;
            });
    }
}

bool CollectionView::selectItemOfTappedCell(CollectionViewCell& cell)
{
    const auto path = m_cells.keyOf(cell);
    if (!path)
        return false;
    auto keep = shared_from_this();
    // The item stood for a list that has changed since: the finger meets the list as it is now.
    if (loadedCountsAreStale(*this)) {
        reloadData();
        return true;
    }
    if (onDidSelectItem)
        onDidSelectItem(*this, *path);
    return true;
}

std::string CollectionView::describe() const
{
    int items = 0;
    for (int count : m_itemCounts)
        items += count;
    return TiledScrollView::describe() + " sections=" + std::to_string(sectionCount()) + " items=" + std::to_string(items);
}

} // namespace platform::ui
