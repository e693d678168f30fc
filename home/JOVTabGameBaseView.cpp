/*
 * Turns each accepted index reply into the state the list draws from: the model, an ordered array
 * of section types, and two lists that mix games with an advert. The list's closures answer from
 * that state and first translate a section number into its type, so the order of sections lives in
 * one array. All of it is replaced before reloadData(), because the callbacks read it together.
 * Taps come back as positions, are looked up again with a bounds check, and lead to a pushed page
 * or to the login screen.
 */
#include "home/JOVTabGameBaseView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "game/JOVGameDetailVC.h"
#include "game/JOVInfomationDetailVC.h"
#include "game/JOVInformationVC.h"
#include "home/AdvertTargetType.h"
#include "home/JOVTabGameBaseFooterReusableView.h"
#include "home/JOVTabGameBaseGangGaoReusableView.h"
#include "home/JOVTabGameBaseHeaderReusableView.h"
#include "home/JOVTabGameBaseHotNewReusableView.h"
#include "home/JOVTabGameBaseViewCell.h"
#include "home/JOVTabGameBaseZiXunReusableView.h"
#include "home/JOVTabGameHotNewBaseViewCell.h"
#include "home/JOVTabGameRecH5ReusableView.h"
#include "home/JOVTabGameRecSYBaseViewCell.h"
#include "home/JOVTabGameRecentlyReusableView.h"
#include "home/JOVTabGameSliderReusableView.h"
#include "home/JOVTabGameZiXunBaseViewCell.h"
#include "platform/core/Device.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace design;

namespace {

// Bounds-checked lookup behind the cells, sizes and taps: index 3 in a list of three, or any
// negative index, gives nullptr. The pointer goes into the list itself, so it must not be kept
// across a change of that list.
template<typename Record>
const Record* entry(const std::vector<Record>& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// A list's games with its advert as the second entry, or as the only one when there are no games;
// an advert without a picture stays out.
std::vector<JOVTabGameBaseView::HotNewItem> withAdvert(const std::vector<JOVRecGameListsModel>& games,
    const OptionalRecord<JOVSlideScrollModel>& advert)
{
    // The range constructor wraps each game in the variant, keeping the order of the reply.
    std::vector<JOVTabGameBaseView::HotNewItem> items(games.begin(), games.end());
    // Games A, B, C with advert X become A, X, B, C, and no games with X become just X. The empty
    // case needs its own branch because begin() + 1 would lie past the end of an empty vector.
    if (!advert->data.isEmpty())
        items.insert(items.empty() ? items.end() : items.begin() + 1, *advert);
    return items;
}

double screenWidth()
{
    return platform::core::Device::current().profile().screenWidth;
}

} // namespace

// The base must get the frame first, since setMainView() sizes the list from frame(). Constructing
// the view also sends the first request.
JOVTabGameBaseView::JOVTabGameBaseView(Rect frame)
    : JOVBaseView(frame)
{
    setMainView();
}

// Destruction releases m_lifetime, the only strong reference to it, so a reply that arrives later
// finds its weak pointer expired and returns before touching a member.
JOVTabGameBaseView::~JOVTabGameBaseView() = default;

// Runs once, from the constructor. The order matters: the list is created, its views registered
// and its closures set before the request at the end, whose reply reloads the list.
void JOVTabGameBaseView::setMainView()
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_collectionView = View::make<CollectionView>(Rect { 0, 0, frame().width(), frame().height() }, layout);
    m_collectionView->setBackgroundColor(JOVToolClass::getColorWithHexString("#E2E2E2", 0.2));
    m_collectionView->setAlwaysBounceVertical(true);

    // Type and identifier must match the dequeueReusableCell() calls in cellForItem(); a new kind
    // of row needs an entry in both places.
    m_collectionView->registerCell<JOVTabGameBaseViewCell>("JOVTabGameBaseViewCell");
    m_collectionView->registerCell<JOVTabGameRecSYBaseViewCell>("JOVTabGameRecSYBaseViewCell");
    m_collectionView->registerCell<JOVTabGameHotNewBaseViewCell>("JOVTabGameHotNewBaseViewCell");
    m_collectionView->registerCell<JOVTabGameZiXunBaseViewCell>("JOVTabGameZiXunBaseViewCell");
    // Headers and footers are registered per kind, and viewForHeader() and viewForFooter() must
    // ask with the same kind and identifier.
    const auto header = SupplementaryKind::header;
    m_collectionView->registerSupplementaryView<JOVTabGameBaseHeaderReusableView>(header, "JOVTabGameBaseHeaderReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameSliderReusableView>(header, "JOVTabGameSliderReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameRecentlyReusableView>(header, "JOVTabGameRecentlyReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameBaseHotNewReusableView>(header, "JOVTabGameBaseHotNewReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameBaseZiXunReusableView>(header, "JOVTabGameBaseZiXunReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameRecH5ReusableView>(header, "JOVTabGameRecH5ReusableView");
    const auto footer = SupplementaryKind::footer;
    m_collectionView->registerSupplementaryView<JOVTabGameBaseGangGaoReusableView>(footer, "JOVTabGameBaseGangGaoReusableView");
    m_collectionView->registerSupplementaryView<JOVTabGameBaseFooterReusableView>(footer, "JOVTabGameBaseFooterReusableView");

    // The list lives inside this view, so its closures may use the view plainly.
    m_collectionView->numberOfSections = [this] { return static_cast<int>(m_sectionTypeArr.size()); };
    m_collectionView->numberOfItems = [this](int section) { return numberOfItemsInSection(section); };
    m_collectionView->cellForItem = [this](CollectionView& list, IndexPath path) { return cellForItem(list, path.section, path.item()); };
    m_collectionView->viewForHeader = [this](CollectionView& list, int section) { return viewForHeader(list, section); };
    m_collectionView->viewForFooter = [this](CollectionView& list, int section) { return viewForFooter(list, section); };
    m_collectionView->sizeForItem = [this](IndexPath path) { return sizeForItem(path.section, path.item()); };
    // Rows and sections touch each other: the gaps seen in the feed come only from the heights
    // computed below and from the views themselves.
    m_collectionView->insetForSection = [](int) { return EdgeInsets {}; };
    m_collectionView->minimumLineSpacingForSection = [](int) { return 0.0; };
    m_collectionView->minimumInteritemSpacingForSection = [](int) { return 0.0; };
    m_collectionView->referenceSizeForHeader = [this](int section) { return referenceSizeForHeader(section); };
    m_collectionView->referenceSizeForFooter = [this](int section) { return referenceSizeForFooter(section); };
    m_collectionView->onDidSelectItem = [this](CollectionView&, IndexPath path) { didSelectItem(path.section, path.item()); };

    // The header closes as soon as the request is out, not when the reply comes.
    m_collectionView->setRefreshHeader(RefreshHeader::make([this] {
        // Nothing is reloaded here; the reply does that through setRequestDataWithData(), and the
        // present content stays up until then.
        requestForkGameIndex();
        m_collectionView->refreshHeader()->endRefreshing();
    }));
    addSubview(m_collectionView);

    // The callback may hold a plain pointer to this view because m_login owns the follower and
    // destroys it along with the view.
    m_login = std::make_unique<LoginChangeFollower>([this] { followTheLogin(); });
    // Until the reply comes m_sectionTypeArr is empty, so the list shows no sections at all, not
    // even empty states.
    requestForkGameIndex();
}

// Works in two steps: the former login's games go at once from what is already loaded, then a new
// index is asked for where the feed shows such games.
void JOVTabGameBaseView::followTheLogin()
{
    // With no model or no such games there is nothing to take off, and the reload is spared.
    if (m_model && !m_model->recent_play.empty()) {
        m_model->recent_play.clear();
        // The games and their section go together, followed by the reload, so that the list asks
        // again for the number of sections. In the layout without this section the erase finds
        // nothing and changes nothing.
        std::erase(m_sectionTypeArr, FeedSectionType::recentlyPlayed);
        m_collectionView->reloadData();
    }
    // Only in mode "2" does the feed lay out recently played games, so in the other mode a login
    // change needs no new index.
    if (JOVLoginInfoTools::getAPPBaseModelStatus() == Text("2"))
        requestForkGameIndex();
}

void JOVTabGameBaseView::requestForkGameIndex()
{
    // Taken before the request leaves and captured by value, so the reply can be compared with
    // whatever was issued since. If a pull-down follows the first request at once, only the second
    // ticket is still the newest.
    const auto ticket = m_indexRequests.issue();
    RequestHttpEngine::httpPOSTWithUrl(indexPath, {},
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            // The lifetime test has to come first: m_indexRequests is a member of this view and
            // may not be read once the view is gone.
            if (alive.expired() || !m_indexRequests.isNewest(ticket))
                return;
            // There is no return after the toast: a failed reply is applied too and replaces the
            // feed, so old content does not stay under the error.
            if (!RequestHttpEngine::resultIsSuccess(reply))
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            setRequestDataWithData(reply);
        });
}

// Derives everything from one reply in a fixed order: model, sections, mixed lists, reload. The
// later steps read m_model, so it must be set first.
void JOVTabGameBaseView::setRequestDataWithData(const nlohmann::json& reply)
{
    // The reply is const, and operator[] on a const json object needs the key to exist, hence the
    // checks before it. Anything without "data" passes on as a null value.
    const auto data = RequestHttpEngine::dataDicWithData(reply.is_object() && reply.contains("data") ? reply["data"] : nlohmann::json());
    // The whole model is replaced, so references and pointers taken earlier through index() into
    // the old lists must not be used after this.
    m_model = JsonRecord::read<JOVGameIndexModel>(data);
    // The mode is read when the reply is applied, not when the request was sent; the sections
    // follow the mode of that moment.
    if (JOVLoginInfoTools::getAPPBaseModelStatus() == Text("2")) {
        m_sectionTypeArr = { FeedSectionType::banner };
        // The section exists only when it has games: with them the feed has six sections and the
        // H5 games are section 2, without them five and the H5 games are section 1. Code must
        // therefore go by type, not by a fixed section number.
        if (!m_model->recent_play.empty())
            m_sectionTypeArr.push_back(FeedSectionType::recentlyPlayed);
        m_sectionTypeArr.insert(m_sectionTypeArr.end(),
            { FeedSectionType::recommendH5, FeedSectionType::hot, FeedSectionType::news, FeedSectionType::article });
    } else {
        // Games in recent_play are left unshown in this mode, even if the reply carries some.
        m_sectionTypeArr = { FeedSectionType::banner, FeedSectionType::recommendMobile, FeedSectionType::hot,
            FeedSectionType::news, FeedSectionType::article };
    }
    // These are copies made from the model, so a later change to m_model->hot or m_model->news
    // would not reach the feed until the lists are built again.
    m_hotListArr = withAdvert(m_model->hot, m_model->advDicModel->hotModel);
    m_newsListArr = withAdvert(m_model->news, m_model->advDicModel->newsModel);
    // Comes last because the reload makes the list ask for counts, sizes and views from all the
    // state set above.
    m_collectionView->reloadData();
}

// Clears nothing: the former mode's sections stay up until the reply lays out the new ones.
void JOVTabGameBaseView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    requestForkGameIndex();
}

// The recently played games belong to the user: in H5 mode a stored user record asks again.
void JOVTabGameBaseView::statusCenterUserInfoChange(const platform::core::Notification&)
{
    if (JOVLoginInfoTools::getAPPBaseModelStatus() == Text("2"))
        requestForkGameIndex();
}

// Gives an empty model before the first reply, so callers can read any of its lists without
// testing m_model. It is static because a reference to it is returned.
const JOVGameIndexModel& JOVTabGameBaseView::index() const
{
    static const JOVGameIndexModel none {};
    return m_model ? *m_model : none;
}

// Gives nullopt for a section outside the array. Callers may compare the result directly with a
// type, since an empty optional equals none of them.
std::optional<FeedSectionType> JOVTabGameBaseView::sectionType(int section) const
{
    if (const auto* type = entry(m_sectionTypeArr, section))
        return *type;
    return std::nullopt;
}

// Null for every type but hot and news, so callers check the type before they dereference the
// result.
const std::vector<JOVTabGameBaseView::HotNewItem>* JOVTabGameBaseView::hotNewList(FeedSectionType type) const
{
    if (type == FeedSectionType::hot)
        return &m_hotListArr;
    if (type == FeedSectionType::news)
        return &m_newsListArr;
    return nullptr;
}

// A list section always shows at least one cell: its own empty state.
int JOVTabGameBaseView::numberOfItemsInSection(int section) const
{
    const auto type = sectionType(section);
    if (!type)
        return 0;
    // A list of 7 gives 7 cells and an empty one gives 1. That extra cell has no entry behind it,
    // so the size, cell and tap methods each have to cope with a missing entry.
    const auto atLeastOne = [](std::size_t count) { return static_cast<int>(std::max<std::size_t>(count, 1)); };
    switch (*type) {
    case FeedSectionType::recommendMobile:
        return atLeastOne(index().recommend.size());
    case FeedSectionType::hot:
    case FeedSectionType::news:
        return atLeastOne(hotNewList(*type)->size());
    case FeedSectionType::article:
        return atLeastOne(index().article.size());
    // These sections consist of their header, and for the banner its footer too; they have no
    // cells, and taps reach the feed through the blocks set on those views.
    case FeedSectionType::banner:
    case FeedSectionType::recommendH5:
    case FeedSectionType::recentlyPlayed:
        return 0;
    }
    // Reached only by a value outside the listed types; with no default in the switch, a compiler
    // can warn when a new type is not handled.
    return 0;
}

// Heights are sums of separately scaled design sizes, as the design gives them.
Size JOVTabGameBaseView::sizeForItem(int section, int item) const
{
    // A section that is not there matches no branch and gets height 0.
    const auto type = sectionType(section);
    double height = 0;
    if (type == FeedSectionType::recommendMobile) {
        // The empty state is 476 design units high. Otherwise the first game gets 496 and the
        // later ones 440, so the first row has 56 more.
        if (index().recommend.empty())
            height = h(486) + h(30) - h(40);
        else
            height = item == 0 ? h(456) + h(40) : h(440);
    } else if (type == FeedSectionType::hot || type == FeedSectionType::news) {
        const auto& list = *hotNewList(*type);
        // An advert row takes 380 design units and a game row 244. No entry means the list is
        // empty and its single cell is the empty state, 282 high.
        if (const auto* shown = entry(list, item))
            height = std::holds_alternative<JOVSlideScrollModel>(*shown) ? h(380) : h(244);
        else
            height = h(486) - h(204);
    } else if (type == FeedSectionType::article) {
        // 336 design units for the empty state, 166 for an article.
        height = index().article.empty() ? h(486) - h(150) : h(166);
    }
    return { screenWidth(), height };
}

// Sections drawn wholly by their header, such as the banner or the H5 games, get their full height
// here.
Size JOVTabGameBaseView::referenceSizeForHeader(int section) const
{
    const auto type = sectionType(section);
    if (!type)
        return {};
    double height = 0;
    switch (*type) {
    case FeedSectionType::banner:
        height = h(500);
        break;
    case FeedSectionType::recommendMobile:
        height = h(20);
        break;
    case FeedSectionType::recommendH5:
        height = h(560);
        break;
    case FeedSectionType::hot:
    case FeedSectionType::news:
        height = h(150);
        break;
    case FeedSectionType::article:
        height = h(120);
        break;
    case FeedSectionType::recentlyPlayed:
        // Height 0 hides the strip should the section ever be asked about without games.
        height = index().recent_play.empty() ? 0 : h(300);
        break;
    }
    return { screenWidth(), height };
}

Size JOVTabGameBaseView::referenceSizeForFooter(int section) const
{
    const auto type = sectionType(section);
    if (!type)
        return {};
    double height = 0;
    switch (*type) {
    case FeedSectionType::banner:
        // The banner's footer is the announcement ticker, which takes no room when there are no
        // announcements.
        height = index().gonggao.empty() ? 0 : h(110);
        break;
    case FeedSectionType::recommendMobile:
        height = h(34) + h(14);
        break;
    case FeedSectionType::hot:
    case FeedSectionType::news:
        height = h(40);
        break;
    case FeedSectionType::article:
        height = h(40) + h(64);
        break;
    // No footer height, so the next section follows directly on the header.
    case FeedSectionType::recommendH5:
    case FeedSectionType::recentlyPlayed:
        break;
    }
    return { screenWidth(), height };
}

// Picks the cell by section type and, for hot and news, by what the entry holds. A missing entry
// is passed on as a default-made model, which is how a cell learns to show its empty state.
std::shared_ptr<CollectionViewCell> JOVTabGameBaseView::cellForItem(CollectionView& list, int section, int item) const
{
    const auto type = sectionType(section);
    if (type == FeedSectionType::recommendMobile) {
        auto cell = list.dequeueReusableCell<JOVTabGameRecSYBaseViewCell>("JOVTabGameRecSYBaseViewCell");
        const auto* game = entry(index().recommend, item);
        cell->setTabGameRecSYViewCellWithModel(game ? *game : JOVRecGameListsModel {}, item);
        return cell;
    }
    if (type == FeedSectionType::hot || type == FeedSectionType::news) {
        const auto* shown = entry(*hotNewList(*type), item);
        // Tests both things at once: advert is null when there is no entry and when the entry is a
        // game, and both go on to the game cell.
        if (const auto* advert = shown ? std::get_if<JOVSlideScrollModel>(shown) : nullptr) {
            auto cell = list.dequeueReusableCell<JOVTabGameBaseViewCell>("JOVTabGameBaseViewCell");
            cell->setTabGameBaseViewCellWithModel(*advert);
            return cell;
        }
        auto cell = list.dequeueReusableCell<JOVTabGameHotNewBaseViewCell>("JOVTabGameHotNewBaseViewCell");
        // std::get cannot throw here, because an entry holding the other alternative has already
        // returned above.
        cell->setTabGameHotNewViewCellWithModel(shown ? std::get<JOVRecGameListsModel>(*shown) : JOVRecGameListsModel {});
        return cell;
    }
    // Every remaining type ends here, though among the laid out sections only the articles have
    // cells left to ask for.
    auto cell = list.dequeueReusableCell<JOVTabGameZiXunBaseViewCell>("JOVTabGameZiXunBaseViewCell");
    const auto* article = entry(index().article, item);
    cell->setTabGameZiXunBaseViewCellWithModel(article ? *article : JOVInfomationListModel {});
    return cell;
}

std::shared_ptr<CollectionReusableView> JOVTabGameBaseView::viewForHeader(CollectionView& list, int section)
{
    const auto kind = SupplementaryKind::header;
    // A section outside the array falls back to the plain header, so a view is returned in every
    // case.
    switch (sectionType(section).value_or(FeedSectionType::recommendMobile)) {
    case FeedSectionType::banner: {
        auto slider = list.dequeueReusableSupplementaryView<JOVTabGameSliderReusableView>(kind, "JOVTabGameSliderReusableView");
        slider->setTabGameSliderReusableViewWithArr(index().advDicModel->slide);
        // Views are reused, so data and block are set on every dequeue. The block reports only a
        // position, which is looked up in the model as it stands at the tap.
        slider->setBlock([this](int tapped) { clickSliderViewWithIndex(tapped); });
        return slider;
    }
    case FeedSectionType::recommendH5: {
        auto grid = list.dequeueReusableSupplementaryView<JOVTabGameRecH5ReusableView>(kind, "JOVTabGameRecH5ReusableView");
        grid->setTabJOVTabGameRecH5ReusableViewWithArr(index().recommend);
        grid->setBlock([this](int tapped) { clickGameRecH5ViewWithIndex(tapped); });
        return grid;
    }
    case FeedSectionType::hot:
    case FeedSectionType::news: {
        auto header = list.dequeueReusableSupplementaryView<JOVTabGameBaseHotNewReusableView>(kind, "JOVTabGameBaseHotNewReusableView");
        // The optional holds a value here: the fallback above is recommendMobile, so hot and news
        // can only come from a real section.
        header->setTabGameBaseHotNewReusableViewWithData(*sectionType(section));
        return header;
    }
    case FeedSectionType::article: {
        auto header = list.dequeueReusableSupplementaryView<JOVTabGameBaseZiXunReusableView>(kind, "JOVTabGameBaseZiXunReusableView");
        header->setBlock([this] { clickMoreBtn(); });
        return header;
    }
    case FeedSectionType::recentlyPlayed: {
        auto strip = list.dequeueReusableSupplementaryView<JOVTabGameRecentlyReusableView>(kind, "JOVTabGameRecentlyReusableView");
        strip->setTabGameRecentlyReusableViewWithArr(index().recent_play);
        strip->setBlock([this](int tapped) { clickRecentlyPlayViewWithIndex(tapped); });
        return strip;
    }
    case FeedSectionType::recommendMobile:
        break;
    }
    return list.dequeueReusableSupplementaryView<JOVTabGameBaseHeaderReusableView>(kind, "JOVTabGameBaseHeaderReusableView");
}

std::shared_ptr<CollectionReusableView> JOVTabGameBaseView::viewForFooter(CollectionView& list, int section)
{
    const auto kind = SupplementaryKind::footer;
    // The same fallback as for headers. Apart from the banner, all types share one footer class,
    // which is told the type to draw for.
    const auto type = sectionType(section).value_or(FeedSectionType::recommendMobile);
    if (type == FeedSectionType::banner) {
        auto ticker = list.dequeueReusableSupplementaryView<JOVTabGameBaseGangGaoReusableView>(kind, "JOVTabGameBaseGangGaoReusableView");
        ticker->setTabGameGangGaoReusableViewWithGangGaoArr(index().gonggao);
        ticker->setBlock([this](int tapped) { clickGangGaoViewWithIndex(tapped); });
        return ticker;
    }
    auto footer = list.dequeueReusableSupplementaryView<JOVTabGameBaseFooterReusableView>(kind, "JOVTabGameBaseFooterReusableView");
    footer->setTabGameFooterReusableViewWithData(type);
    return footer;
}

// The empty-state cell can be tapped as well; it finds no entry and opens nothing.
void JOVTabGameBaseView::didSelectItem(int section, int item)
{
    const auto type = sectionType(section);
    if (type == FeedSectionType::recommendMobile) {
        if (const auto* game = entry(index().recommend, item))
            openGameDetail(game->game_id);
    } else if (type == FeedSectionType::hot || type == FeedSectionType::news) {
        const auto* shown = entry(*hotNewList(*type), item);
        if (!shown)
            return;
        if (const auto* advert = std::get_if<JOVSlideScrollModel>(shown))
            openAdvert(*advert);
        else
            openGameDetail(std::get<JOVRecGameListsModel>(*shown).game_id);
    } else if (type == FeedSectionType::article) {
        if (const auto* article = entry(index().article, item))
            openArticle(article->article_id);
    }
}

// Banners and the adverts among the games share openAdvert(), so a target type behaves alike in
// both places.
void JOVTabGameBaseView::clickSliderViewWithIndex(int tapped)
{
    if (const auto* banner = entry(index().advDicModel->slide, tapped))
        openAdvert(*banner);
}

void JOVTabGameBaseView::clickGangGaoViewWithIndex(int tapped)
{
    if (const auto* announcement = entry(index().gonggao, tapped))
        openArticle(announcement->article_id);
}

void JOVTabGameBaseView::clickGameRecH5ViewWithIndex(int tapped)
{
    if (const auto* game = entry(index().recommend, tapped))
        openGameDetail(game->game_id);
}

// Playing needs a login: without one only the login screen comes.
void JOVTabGameBaseView::clickRecentlyPlayViewWithIndex(int tapped)
{
    // Looked up before the login test, so a position without a game does not bring up the login
    // screen.
    const auto* game = entry(index().recent_play, tapped);
    if (!game)
        return;
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
    player->setGame_id(game->game_id.str());
    player->setScreen_type(game->screen_type.str());
    player->setFullscreen(game->fullscreen.str());
    // The player page may outlive this view, so it holds a weak pointer. weak_from_this() yields
    // the base type, hence the cast back after lock(); a null result stays null through the cast
    // and the block does nothing.
    player->setBlock([weak = std::weak_ptr<View>(weak_from_this())] {
        if (auto self = std::static_pointer_cast<JOVTabGameBaseView>(weak.lock()))
            self->addLoginVC();
    });
    // Without a navigation controller nothing is pushed, and the player is released when the
    // method returns.
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(player, true);
}

void JOVTabGameBaseView::clickMoreBtn()
{
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(std::make_shared<JOVInformationVC>(), true);
}

void JOVTabGameBaseView::openAdvert(const JOVSlideScrollModel& advert)
{
    // The target type decides which fields count: a web page uses title and url, a game only
    // game_id.
    if (advert.type == Text(AdvertTargetType::webPage)) {
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::url);
        page->setTitleStr(advert.title.str());
        page->setUrlStr(advert.url.str());
        if (auto* navigation = bNavPushVC())
            navigation->pushViewController(page, true);
    } else if (advert.type == Text(AdvertTargetType::gameDetail)) {
        openGameDetail(advert.game_id);
    }
}

// The shared end of taps on mobile games, H5 games, hot and new games, and adverts for a game. The
// id is set before the push, so the page has it when it appears.
void JOVTabGameBaseView::openGameDetail(const Text& gameId)
{
    auto detail = std::make_shared<JOVGameDetailVC>();
    detail->setGame_id(gameId.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(detail, true);
}

// Serves the article rows and the announcement ticker, since an announcement carries an article_id
// too.
void JOVTabGameBaseView::openArticle(const Text& articleId)
{
    auto article = std::make_shared<JOVInfomationDetailVC>();
    article->setArticle_id(articleId.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(article, true);
}
