#pragma once

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TiledScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// Sections of items laid out by a flow layout, vertical or horizontal, each section with an optional
// header and footer. Like TableView, what to show comes from std::function members that a screen
// wires in its constructor (see TableView for why); each one unset falls back to the layout's
// setting. Sizes are asked for every item when the data is loaded; views are made only for the
// elements that meet the visible rectangle, and those that scroll out go back for reuse.
//
// Cells and headers come from registered makers: dequeueing an identifier gives a view that scrolled
// out, or a new one from the maker registered under it.
//
//     grid->registerCell<GameCell>("GameCell");
//     grid->numberOfItems = [this](int) { return int(m_games.size()); };
//     grid->cellForItem = [this](CollectionView& grid, IndexPath path) {
//         auto cell = grid.dequeueReusableCell<GameCell>("GameCell");
//         cell->fill(m_games[path.item()]);
//         return cell;
//     };
class CollectionView : public TiledScrollView {
public:
    explicit CollectionView(Rect frame = {}, CollectionViewFlowLayout layout = {});

    std::string className() const override { return "CollectionView"; }

    // The layout's settings; changes apply at the next reloadData.
    CollectionViewFlowLayout& layout() { return m_layout; }
    const CollectionViewFlowLayout& layout() const { return m_layout; }

    // The data. Unset: one section, no items.
    std::function<int()> numberOfSections;
    std::function<int(int section)> numberOfItems;
    std::function<std::shared_ptr<CollectionViewCell>(CollectionView&, IndexPath)> cellForItem;
    // Asked for sections whose header or footer size is not zero.
    std::function<std::shared_ptr<CollectionReusableView>(CollectionView&, int section)> viewForHeader;
    std::function<std::shared_ptr<CollectionReusableView>(CollectionView&, int section)> viewForFooter;
    // Sizes and spacings; each unset falls back to the layout's setting.
    std::function<Size(IndexPath)> sizeForItem;
    std::function<EdgeInsets(int section)> insetForSection;
    std::function<double(int section)> minimumLineSpacingForSection;
    std::function<double(int section)> minimumInteritemSpacingForSection;
    std::function<Size(int section)> referenceSizeForHeader;
    std::function<Size(int section)> referenceSizeForFooter;
    // A tap on an item (not on a control inside it).
    std::function<void(CollectionView&, IndexPath)> onDidSelectItem;

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make);
    template<typename T>
    void registerCell(const std::string& identifier)
    {
        registerCell(identifier, [] { return View::make<T>(); });
    }
    void registerSupplementaryView(SupplementaryKind kind, const std::string& identifier,
        std::function<std::shared_ptr<CollectionReusableView>()> make);
    template<typename T>
    void registerSupplementaryView(SupplementaryKind kind, const std::string& identifier)
    {
        registerSupplementaryView(kind, identifier, [] { return View::make<T>(); });
    }
    // A view that scrolled out under `identifier`, else a new one from its maker; null when neither.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier);
    template<typename T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(identifier));
    }
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(SupplementaryKind kind,
        const std::string& identifier);
    template<typename T>
    std::shared_ptr<T> dequeueReusableSupplementaryView(SupplementaryKind kind, const std::string& identifier)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableSupplementaryView(kind, identifier));
    }

    // What was loaded.
    int sectionCount() const { return static_cast<int>(m_itemCounts.size()); }
    int itemCount(int section) const;
    Rect rectForItem(IndexPath path) const;

    // What is shown.
    CollectionViewCell* cellForItemAt(IndexPath path) const { return m_cells.at(path); }
    std::vector<CollectionViewCell*> visibleCells() const { return m_cells.views(); }
    std::vector<IndexPath> indexPathsForVisibleItems() const { return m_cells.keys(); }
    CollectionReusableView* supplementaryViewAt(SupplementaryKind kind, int section) const
    {
        return supplementaryViews(kind).at(section);
    }

    std::string describe() const override;

protected:
    void giveBackEverything() override;
    void load() override;
    bool needsPlacing() const override { return bounds().size != m_laidOutFor; }
    void placeContent() override;
    void tileVisible(const Rect& visible) override;

private:
    friend class CollectionViewCell;
    bool selectItemOfTappedCell(CollectionViewCell& cell);

    using Views = ShownViews<int, CollectionReusableView>;

    Views& supplementaryViews(SupplementaryKind kind) { return kind == SupplementaryKind::header ? m_headers : m_footers; }
    const Views& supplementaryViews(SupplementaryKind kind) const
    {
        return kind == SupplementaryKind::header ? m_headers : m_footers;
    }
    ReusePool& supplementaryPool(SupplementaryKind kind)
    {
        return kind == SupplementaryKind::header ? m_headerPool : m_footerPool;
    }

    CollectionViewFlowLayout m_layout;
    std::vector<int> m_itemCounts;
    std::vector<CollectionViewFlowLayout::SectionMetrics> m_metrics;
    Size m_laidOutFor;
    ShownViews<IndexPath, CollectionViewCell> m_cells;
    Views m_headers;
    Views m_footers;
    ReusePool m_cellPool;
    ReusePool m_headerPool;
    ReusePool m_footerPool;
};

} // namespace platform::ui
