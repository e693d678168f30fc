/*
 * Keeps what the table shows in two parallel lists, sectionArr for the headings and rowsArr for
 * the rows under them, and the table's closures read both afresh on a reload. A change of the text
 * flips isResultView, redraws the rows at hand and posts one of two requests, whose reply handler
 * then replaces both lists and reloads. The two kinds of request draw their tickets from the same
 * m_requests, so a late hot list can't replace search matches, nor the reverse. The kind of a row
 * is told by its section's heading, both for its text and for the page it opens.
 */
#include "home/JOVSearchBaseVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "game/JOVInfomationDetailVC.h"
#include "gift/JOVGiftDetailVC.h"
#include "home/JOVSearchCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

// The rows of one list: its objects, each marked as a hot entry ("0") or a result ("1").
std::vector<JOVSearchModel> searchRowsOf(const nlohmann::json& list, const char* isSearch)
{
    std::vector<JOVSearchModel> rows;
    // Anything but an array, such as null, gives no rows instead of an error.
    if (!list.is_array())
        return rows;
    for (const auto& entry : list) {
        // Entries that aren't objects are dropped, so a row number counts objects only: an object,
        // a number and an object give rows 0 and 1.
        if (!entry.is_object())
            continue;
        // The list is const, so the mark goes on a copy. It must be set before the read, which
        // fills the model from the JSON, and it replaces an is_search already in the entry.
        auto marked = entry;
        marked["is_search"] = isSearch;
        rows.push_back(JsonRecord::read<JOVSearchModel>(marked));
    }
    return rows;
}

} // namespace

void JOVSearchBaseVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setSearchNaviView();
    setMainView();
}

void JOVSearchBaseVC::setSearchNaviView()
{
    // The box covers the back image, which stays underneath; no title is set.
    auto box = View::make();
    viewRadiusPT(*box, whole(w(10)), hex("#F0F0F0"));
    bNaviView->addSubview(box);
    // The w(150) kept free at the right is the strip that the cancel button fills.
    box->anchors().left(parent().left(), w(30)).right(parent().right(), -w(150)).centerY(of(bTitleLab).centerY()).height(h(96));

    auto icon = View::make<ImageView>();
    icon->setImage(platform::graphics::Image::named("home_seach_ico_seach"));
    box->addSubview(icon);
    icon->anchors().left(parent().left(), w(24)).centerY(parent().centerY()).width(w(38)).height(w(38));

    textField = View::make<TextField>();
    textField->setTextColor(hex("#222222"));
    textField->setFont(platform::graphics::Font::system(fontPt(40)));
    textField->setPlaceholder("搜索游戏");
    // The box's prompt names the screen, whose bar has no title.
    setTitle(textField->placeholder());
    textField->setPlaceholderColor(hex("#B3B3B3"));
    textField->setPlaceholderFont(platform::graphics::Font::system(fontPt(40)));
    // The callback brings no text along; textFieldDidChange reads it from the field.
    textField->setOnEditingChanged([this] { textFieldDidChange(); });
    box->addSubview(textField);
    textField->anchors().left(of(icon).right(), w(26)).right(parent().right()).top(parent().top()).bottom(parent().bottom());

    auto cancel = View::make<Button>();
    buttonTitle(*cancel, "取消", fontPt(40), hex("#018FFF"));
    cancel->addAction([this] { clickCancelBtn(); });
    bNaviView->addSubview(cancel);
    // Tied to the box on three sides, the button follows its height and place, and the whole strip
    // beside it takes taps.
    cancel->anchors().left(of(box).right()).right(parent().right()).top(of(box).top()).bottom(of(box).bottom());
}

void JOVSearchBaseVC::setMainView()
{
    // Set before the closures can run, so the first layout uses the hot list's heights and
    // colours.
    isResultView = false;
    tableView = View::make<TableView>(Rect {}, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    // The table lives inside this page, so its closures may use the page plainly.
    tableView->numberOfSections = [this] { return static_cast<int>(sectionArr.size()); };
    tableView->numberOfRows = [this](int section) {
        // The section count comes from sectionArr but the rows from rowsArr, so a section without
        // a row list counts as empty instead of reading past the end.
        return static_cast<std::size_t>(section) < rowsArr.size() ? static_cast<int>(rowsArr[static_cast<std::size_t>(section)].size()) : 0;
    };
    // Heights depend on isResultView, so a change of the flag needs a reload to be measured again.
    tableView->heightForRow = [this](IndexPath) { return isResultView ? h(100) : h(119); };
    tableView->heightForHeader = [this](int) { return isResultView ? h(92) : h(115); };
    tableView->heightForFooter = [](int) { return TableView::hiddenHeight; };
    tableView->viewForHeader = [this](TableView&, int section) { return headerView(section); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        // A reused cell still carries the look of its former row, so text, colour and rule are set
        // each time, not just for a new cell.
        auto cell = table.dequeueReusableCell<JOVSearchCell>(JOVSearchCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVSearchCell>();
        cell->titleLab().setText(rowText(path.section, path.row));
        cell->titleLab().setTextColor(isResultView ? hex("#222222") : hex("#2089FE"));
        cell->lineView().setHidden(isResultView);
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow(path.section, path.row);
    };
    bContentView->addSubview(tableView);
    tableView->anchors().edges(parent());
    // Comes last because the reply reloads tableView. Until then both lists are empty and the
    // table has no sections.
    requestForkGameGetHotLists();
}

void JOVSearchBaseVC::textFieldDidChange()
{
    // Only a wholly empty text brings the hot list back; a single space already counts as a
    // search.
    isResultView = !textField->text().empty();
    // The look follows the text at once, before any reply.
    tableView->reloadData();
    // Either branch takes a new ticket. Clearing the field therefore also retires a search still
    // under way, whose matches would otherwise land over the hot list.
    if (isResultView)
        requestForkGameSearch();
    else
        requestForkGameGetHotLists();
}

void JOVSearchBaseVC::requestForkGameGetHotLists()
{
    const auto ticket = m_requests.issue();
    // The reply may come after the page is gone, so the closure holds it weakly and does nothing
    // when the lock fails. shared_from_this needs a page already owned by a shared_ptr, which
    // rules out a call from the constructor.
    std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(hotListPath, { { "limit", "7" } }, [weak, ticket](const nlohmann::json& reply) {
        auto page = std::static_pointer_cast<JOVSearchBaseVC>(weak.lock());
        if (page && page->m_requests.isNewest(ticket))
            page->setRequestDataWithRecData(reply);
    });
}

void JOVSearchBaseVC::setRequestDataWithRecData(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return;
    // Heading and rows are replaced together to keep the indexes of both lists aligned. The
    // heading stays even when the reply holds no rows.
    sectionArr = { hotSection };
    rowsArr = { searchRowsOf(ResponseEnvelope::data(reply), "0") };
    tableView->reloadData();
}

void JOVSearchBaseVC::requestForkGameSearch()
{
    const auto ticket = m_requests.issue();
    std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(searchPath, { { "keyword", textField->text() } }, [weak, ticket](const nlohmann::json& reply) {
        // A reply for an earlier text would show matches for what the field no longer says; its
        // failure is no longer the user's concern either.
        auto page = std::static_pointer_cast<JOVSearchBaseVC>(weak.lock());
        if (page && page->m_requests.isNewest(ticket))
            page->setRequestDataWithSearchData(reply);
    });
}

void JOVSearchBaseVC::setRequestDataWithSearchData(const nlohmann::json& reply)
{
    // The check comes before the lists are cleared, which is what keeps the former rows on a
    // failure.
    if (!RequestHttpEngine::resultIsSuccess(reply)) {
        JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        return;
    }
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    sectionArr.clear();
    rowsArr.clear();
    // The order here is the order of the sections on screen, whatever the order of the keys in the
    // reply.
    const std::pair<const char*, const char*> groups[] = { { "game", gameSection }, { "gift", giftSection }, { "article", articleSection } };
    for (const auto& [key, title] : groups) {
        const auto found = data.find(key);
        // A group that is absent, not an array or empty gets no heading, so section numbers shift.
        // With no games, two gift packs and one article, section 0 is the gift packs and section 1
        // the article, which is why later code compares headings and not numbers.
        if (found == data.end() || !found->is_array() || found->empty())
            continue;
        sectionArr.push_back(title);
        rowsArr.push_back(searchRowsOf(*found, "1"));
    }
    tableView->reloadData();
}

void JOVSearchBaseVC::clickCancelBtn()
{
    // Outside a navigation controller there is nothing to go back to, and the tap has no effect.
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}

// Finds the model behind a table position, or null when there is none. With lists of three rows
// and one row, (1, 0) gives a model and (1, 1) gives null. The pointer leads into rowsArr, so it
// must not be kept past the next reply, which replaces the rows.
const JOVSearchModel* JOVSearchBaseVC::rowAt(int section, int row) const
{
    if (section < 0 || row < 0 || static_cast<std::size_t>(section) >= rowsArr.size())
        return nullptr;
    const auto& rows = rowsArr[static_cast<std::size_t>(section)];
    return static_cast<std::size_t>(row) < rows.size() ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

std::string JOVSearchBaseVC::rowText(int section, int row) const
{
    const auto* model = rowAt(section, row);
    // Both lists are checked, since the heading is read from sectionArr below.
    if (!model || static_cast<std::size_t>(section) >= sectionArr.size())
        return {};
    if (!isResultView)
        return model->relation_game_name.str();
    const auto& title = sectionArr[static_cast<std::size_t>(section)];
    // The heading is a std::string, so this compares characters and not addresses.
    if (title == gameSection)
        return model->game_name.str();
    // The two names are joined without a separator.
    if (title == giftSection)
        return model->game_name.str() + model->giftbag_name.str();
    if (title == articleSection)
        return model->post_title.str();
    // Reached while the flag already says results but the hot list is still loaded, between the
    // first character typed and its reply. The hot rows keep their text meanwhile.
    return model->relation_game_name.str();
}

std::shared_ptr<View> JOVSearchBaseVC::headerView(int section) const
{
    auto header = View::make();
    header->setBackgroundColor(hex("#ffffff"));
    auto title = View::make<Label>();
    // A section past the end gets an empty heading.
    labelText(*title, static_cast<std::size_t>(section) < sectionArr.size() ? sectionArr[static_cast<std::size_t>(section)] : "",
        isResultView ? hex("#999999") : hex("#222222"), fontPt(40));
    header->addSubview(title);
    // The label has a fixed height at the bottom: it fills a result header of h(92), while in a
    // hot header of h(115) the difference stays free above it.
    title->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).bottom(parent().bottom()).height(h(92));
    auto rule = View::make();
    rule->setBackgroundColor(hex("#EDEEEF"));
    header->addSubview(rule);
    rule->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    return header;
}

void JOVSearchBaseVC::didSelectRow(int section, int row)
{
    const auto* model = rowAt(section, row);
    auto* navigation = navigationController();
    // Everything is checked before a page is made, so a tap without a matching row or a navigation
    // controller is ignored.
    if (!model || !navigation || static_cast<std::size_t>(section) >= sectionArr.size())
        return;
    const auto& title = sectionArr[static_cast<std::size_t>(section)];
    if (title == giftSection) {
        auto page = std::make_shared<JOVGiftDetailVC>();
        // The id is handed over before the push, so the page has it by the time it is shown. The
        // other two branches keep the same order.
        page->setGift_id(model->gift_id.str());
        navigation->pushViewController(page, true);
    } else if (title == articleSection) {
        auto page = std::make_shared<JOVInfomationDetailVC>();
        page->setArticle_id(model->article_id.str());
        navigation->pushViewController(page, true);
    } else {
        // Takes both the game matches and the hot entries, which are opened by game_id alike.
        auto page = std::make_shared<JOVGameDetailVC>();
        page->setGame_id(model->game_id.str());
        navigation->pushViewController(page, true);
    }
}
