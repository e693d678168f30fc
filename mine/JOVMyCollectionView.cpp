/*
 * Shows the collected games as a grid with one section per day. A reply is turned into dataArr and
 * into a matching set of choices, and only then is the grid reloaded; its closures read dataArr
 * afresh at each call. A tapped mark finds its way back to a game through the day and place packed
 * into its tag. Days and places must therefore number the same games in dataArr, in the choices
 * and in recordIds.
 */
#include "mine/JOVMyCollectionView.h"

#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "mine/JOVCollectionReusableView.h"
#include "mine/JOVJOVMyCollectionCell.h"
#include "mine/MyGamesTable.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVMyCollectionView> JOVMyCollectionView::initWithFrame(Rect frame)
{
    auto page = View::make<JOVMyCollectionView>(frame);
    // Sent only after View::make has returned, when the page is fully built and owned by a shared
    // pointer.
    page->requestForkUserMyCollectGame();
    return page;
}

JOVMyCollectionView::JOVMyCollectionView(Rect frame)
    : MyGamesDeletablePage(frame, listPath, deletePath, "collect")
{
    setMainView();
}

Size JOVMyCollectionView::gameItemSize(double screenWidth)
{
    // Takes off four gaps although four items have only three between them; the spare one leaves
    // room for the section insets. With w(36) at 12 and a screen of 360, an item is (360 - 48) / 4
    // = 78 wide, and a line needs 4 x 78 + 3 x 12 + 4 = 352.
    return { (screenWidth - 4 * w(36)) / 4, h(250) };
}

void JOVMyCollectionView::setMainView()
{
    CollectionViewFlowLayout layout;
    layout.headerReferenceSize = { JOVDeviceFacts::screenBounds().width(), h(70) };
    layout.sectionInset = { 0, 2, 0, 2 };
    layout.minimumInteritemSpacing = w(36);
    layout.minimumLineSpacing = h(10);
    collectionView = View::make<CollectionView>(Rect { 0, 0, frame().width(), frame().height() }, layout);
    collectionView->setBackgroundColor(platform::graphics::Color::clear());
    // The grid lives inside this page, so its closures may use the page plainly.
    collectionView->registerCell(JOVJOVMyCollectionCell::reuseIdentifier, [this]() -> std::shared_ptr<CollectionViewCell> {
        auto cell = View::make<JOVJOVMyCollectionCell>();
        // Added where the item is made and not where it is filled, or each reuse would add another
        // action to the same button. The button holds this closure, so a shared pointer to itself
        // in it would be a cycle that keeps it alive for good.
        cell->chooseBtn->addAction([this, weak = std::weak_ptr<Button>(cell->chooseBtn)] {
            if (auto button = weak.lock())
                clickChooseBtn(*button);
        });
        return cell;
    });
    collectionView->registerSupplementaryView<JOVCollectionReusableView>(SupplementaryKind::header,
        JOVCollectionReusableView::reuseIdentifier);
    // One section remains even without days, to hold the empty item.
    collectionView->numberOfSections = [this] { return std::max(1, static_cast<int>(dataArr.size())); };
    collectionView->numberOfItems = [this](int section) {
        if (dataArr.empty())
            return mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataArr[static_cast<std::size_t>(section)].gameCount());
    };
    collectionView->sizeForItem = [this](IndexPath) {
        const Rect screen = JOVDeviceFacts::screenBounds();
        // The empty item takes the whole screen, which gives its label, placed 450 units down, the
        // room it lacks in a game's item of 250.
        return dataArr.empty() ? screen.size : gameItemSize(screen.width());
    };
    collectionView->viewForHeader = [this](CollectionView& grid, int section) -> std::shared_ptr<CollectionReusableView> {
        auto header = grid.dequeueReusableSupplementaryView<JOVCollectionReusableView>(SupplementaryKind::header,
            JOVCollectionReusableView::reuseIdentifier);
        // The section of an empty list has no day behind it, so the index is checked before use
        // and the header stays white and blank.
        const auto day = static_cast<std::size_t>(section);
        header->setBackgroundColor(hex(day < dataArr.size() ? "#E2E2E2" : "#ffffff"));
        header->getSHCollectionReusableViewHearderTitle(day < dataArr.size() ? dataArr[day].date.str() : std::string());
        return header;
    };
    collectionView->cellForItem = [this](CollectionView& grid, IndexPath path) -> std::shared_ptr<CollectionViewCell> {
        auto cell = grid.dequeueReusableCell<JOVJOVMyCollectionCell>(JOVJOVMyCollectionCell::reuseIdentifier);
        cell->setBackgroundColor(hex("#ffffff"));
        // A reused item still has the visibility of its last use, so everything is hidden first
        // and each case shows just what it needs.
        for (View* each : std::initializer_list<View*> { cell->chooseBtn.get(), cell->iconImgView.get(), cell->game_nameLab.get(),
                 cell->emptyLab.get() })
            each->setHidden(true);
        // Has to return here: with no days, the lookup of dataArr[day] below would be out of
        // range.
        if (dataArr.empty()) {
            cell->emptyLab->setHidden(false);
            return cell;
        }
        const auto day = static_cast<std::size_t>(path.section);
        const auto item = static_cast<std::size_t>(path.item());
        const auto game = dataArr[day].gameAt(item);
        cell->iconImgView->setHidden(false);
        cell->iconImgView->setBackgroundColor(hex("#E2E2E2"));
        imageViewWebImage(*cell->iconImgView, game.icon, hex("#E2E2E2"));
        cell->game_nameLab->setHidden(false);
        cell->game_nameLab->setText(game.game_name.str());
        if (isDelete()) {
            cell->chooseBtn->setHidden(false);
            // The sixth game of the third day (section 2, item 5) gets 3 x 10000 + 5 = 30005. A
            // place has to stay below 10000, or the tag would read as one of the next day.
            cell->chooseBtn->setTag((path.section + 1) * tagPerDay + path.item());
            // Taken from the choices and not from the button, whose state may stem from another
            // game it showed before.
            cell->chooseBtn->setSelected(chooseMutArr().isChosen(day, item, game.record_id));
        }
        return cell;
    };
    collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) { didSelectItem(path); };
    addSubview(collectionView);
    collectionView->anchors().left(parent().left()).top(parent().top()).right(parent().right()).bottom(parent().bottom());

    addDeleteBar();
    dataArr.clear();
    choices().reset({});
}

void JOVMyCollectionView::setRequestDataWithData(const nlohmann::json& reply)
{
    dataArr.clear();
    const auto& data = ResponseEnvelope::successData(reply);
    std::vector<std::size_t> groupSizes;
    if (data.is_array()) {
        for (const auto& element : data) {
            dataArr.push_back(JsonRecord::read<JOVMyCollectGameModel>(element));
            groupSizes.push_back(dataArr.back().gameCount());
        }
    }
    // Days of three and one games give the sizes { 3, 1 }. This comes before the reload, so that
    // items filled by it ask choices that already fit the new days.
    choices().reset(groupSizes);
    collectionView->reloadData();
}

void JOVMyCollectionView::clickChooseBtn(Button& button)
{
    const int tag = button.tag();
    // Undoes the packing of cellForItem: 30005 / 10000 - 1 = 2 and 30005 % 10000 = 5. A tag below
    // 10000, such as the 0 of an untagged button, gives day -1 and is turned away.
    const int day = tag / tagPerDay - 1;
    const int item = tag % tagPerDay;
    if (tag < 0 || day < 0 || static_cast<std::size_t>(day) >= dataArr.size())
        return;
    const auto& group = dataArr[static_cast<std::size_t>(day)];
    // The tag dates from the last fill of the item, so it is held against the games as they are
    // now.
    if (static_cast<std::size_t>(item) >= group.gameCount())
        return;
    chooseGame(button, static_cast<std::size_t>(day), static_cast<std::size_t>(item),
        group.gameAt(static_cast<std::size_t>(item)).record_id);
}

void JOVMyCollectionView::placeListForDeleteMode(bool deleting)
{
    // Leaves 116 units free at the bottom while deleting. The layout is then forced, so the grid
    // has its new height on return and not only at the next pass.
    collectionView->anchors().bottom(parent().bottom(), deleting ? -h(116) : 0);
    setNeedsLayout();
    layoutIfNeeded();
}

std::vector<std::vector<Text>> JOVMyCollectionView::recordIds() const
{
    std::vector<std::vector<Text>> ids;
    for (const auto& day : dataArr) {
        // A day without games still adds its empty group, so that the groups keep the numbering of
        // dataArr and of the sizes given to the choices.
        auto& group = ids.emplace_back();
        for (std::size_t item = 0; item < day.gameCount(); ++item)
            group.push_back(day.gameAt(item).record_id);
    }
    return ids;
}

void JOVMyCollectionView::reloadList()
{
    collectionView->reloadData();
}

void JOVMyCollectionView::didSelectItem(IndexPath path)
{
    const auto day = static_cast<std::size_t>(path.section);
    // Also catches a tap on the empty item, as day 0 is out of range when there are no days.
    if (day >= dataArr.size() || static_cast<std::size_t>(path.item()) >= dataArr[day].gameCount())
        return;
    MyGamesTable::openGameDetail(*this, dataArr[day].gameAt(static_cast<std::size_t>(path.item())).game_id);
}
