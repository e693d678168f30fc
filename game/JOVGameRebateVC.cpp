/*
 * Loads one game's offers and shows them as up to three titled sections. Building the view sets up
 * the table and sends the request; the reply is read into the record, then turned into section
 * titles and row keys, and the table is reloaded. Those two arrays run in parallel and drive the
 * table's counts, heights and views. A row's text is put together only when its cell is filled,
 * from its key and the record, so record and arrays must always come from the same reply. Empty
 * arrays stand for the page with no offers.
 */
#include "game/JOVGameRebateVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVGameRebateCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

namespace {

// The title is also the key by which a section finds its look and its kind of text; the subtitle
// is fixed and does not come from the server.
struct RebateSectionLook {
    const char* title;
    const char* icon;
    const char* subtitle;
};

// The three sections, always in this order.
constexpr RebateSectionLook rebateSectionLooks[] = {
    { JOVGameRebateVC::rebateTitle, "ico_back", "单日单笔充值返利，不可累计 (充值后自动发放绑币)" },
    { JOVGameRebateVC::welfareTitle, "ico_discount", "单笔充值折扣" },
    { JOVGameRebateVC::balanceTitle, "ico_bangding", "单日单笔绑币折扣" },
};

// Compares the characters, not the pointers, and gives null for a title that no section has.
const RebateSectionLook* rebateLookOf(const std::string& title)
{
    for (const auto& look : rebateSectionLooks) {
        if (title == look.title)
            return &look;
    }
    return nullptr;
}

// "100/500" gives "100" and "500"; empty pieces count, as between two slashes.
std::vector<std::string> rebatePieces(const Text& text)
{
    std::vector<std::string> pieces;
    const std::string& whole = text.str();
    std::size_t start = 0;
    // For "100/500" the slash is found at 3, so the piece is the 3 characters from 0, and the next
    // search starts at 4.
    for (std::size_t slash = whole.find('/'); slash != std::string::npos; slash = whole.find('/', start)) {
        pieces.push_back(whole.substr(start, slash - start));
        start = slash + 1;
    }
    // The rest after the last slash is always added, so the result has at least one piece: a text
    // without a slash comes back whole, and an empty text gives one empty piece.
    pieces.push_back(whole.substr(start));
    return pieces;
}

// A flat rebate is one row; a tiered one a row per threshold, when every threshold has its
// percentage. Anything else shows no rebate at all.
std::vector<std::string> rebateRows(const JOVRebateListModel& rebate)
{
    // The flat row's key is only a marker; its text is made from the ratio alone.
    if (rebate.status == Text("0") && !rebate.ratio.isEmpty())
        return { "status" };
    if (rebate.status == Text("1") && !rebate.money.isEmpty() && !rebate.ratio.isEmpty()) {
        // Money "100/500" with ratio "5/10" gives the rows "100" and "500". Money "100/500/1000"
        // with ratio "5/10" has 3 pieces against 2 and gives none, which keeps the later lookup by
        // position within range.
        auto thresholds = rebatePieces(rebate.money);
        if (thresholds.size() == rebatePieces(rebate.ratio).size())
            return thresholds;
    }
    return {};
}

// The first-recharge and later-recharge discounts that apply. Recharge and bound-coin offers read the
// same four fields.
template<typename Offer>
std::vector<std::string> discountRows(const Offer& offer)
{
    std::vector<std::string> rows;
    if (!offer.first_discount.isEmpty() && offer.first_status == Text("1"))
        rows.push_back("first_discount");
    if (!offer.continue_discount.isEmpty() && offer.continue_status == Text("1"))
        rows.push_back("continue_discount");
    return rows;
}

// Every key other than "first_discount" is read as the later-recharge one. A first discount of
// "8.5" reads "首充8.5折".
template<typename Offer>
std::string discountText(const Offer& offer, const std::string& key)
{
    return key == "first_discount" ? "首充" + offer.first_discount.str() + "折" : "续充" + offer.continue_discount.str() + "折";
}

} // namespace

void JOVGameRebateVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("折扣返利");
    setMainView();
}

void JOVGameRebateVC::setMainView()
{
    const Rect screen = JOVDeviceFacts::screenBounds();
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    const double height = screen.height() - JOVDeviceFacts::statusBarAllowance() - h(130) - (homeIndicator ? 30 : 0);
    tableView = View::make<TableView>(Rect { 0, 0, screen.width(), height }, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBounces(false);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    // With no sections the table still reports one section of one row, so that there is a cell to
    // carry the empty-page label. This also holds before the reply arrives.
    tableView->numberOfSections = [this] { return m_sectionArr.empty() ? 1 : static_cast<int>(m_sectionArr.size()); };
    tableView->numberOfRows = [this](int section) {
        return m_sectionArr.empty() ? 1 : static_cast<int>(m_rowsArr[static_cast<std::size_t>(section)].size());
    };
    // The lone empty row takes the table's full height.
    tableView->heightForRow = [this](IndexPath) { return m_sectionArr.empty() ? tableView->frame().height() : h(76); };
    tableView->heightForHeader = [this](int) { return m_sectionArr.empty() ? TableView::hiddenHeight : h(180); };
    // With three sections, 0 and 1 get a footer and 2 does not; with none, 1 < 0 fails and the
    // footer stays hidden.
    tableView->heightForFooter = [this](int section) {
        return static_cast<std::size_t>(section) + 1 < m_sectionArr.size() ? h(20) : TableView::hiddenHeight;
    };
    tableView->viewForHeader = [this](TableView&, int section) { return sectionHeader(section); };
    tableView->viewForFooter = [this](TableView&, int section) { return sectionFooter(section); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) { return cellForRow(table, path.section, path.row); };
    bContentView->addSubview(tableView);
    // The game id is read as the request is sent, so it must be set before the view loads.
    requestForkGameGetGameWelfare();
}

void JOVGameRebateVC::requestForkGameGetGameWelfare()
{
    // The callback holds a shared pointer to the page, so the page outlives its request even if it
    // is left meanwhile. The page itself must be owned by a shared pointer for this to work.
    auto self = std::static_pointer_cast<JOVGameRebateVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl("game/get_game_welfare", { { "game_id", m_gameId } },
        [self](const nlohmann::json& reply) { self->setRequestDataWithData(reply); });
}

void JOVGameRebateVC::setRequestDataWithData(const nlohmann::json& reply)
{
    const auto& data = ResponseEnvelope::data(reply);
    m_model = JsonRecord::read<JOVGameRebateModel>(RequestHttpEngine::dataDicWithData(data));
    std::vector<std::string> sections;
    std::vector<std::vector<std::string>> rows;
    // Adds a title and its rows together or not at all, so both arrays keep the same length and no
    // section is without rows.
    const auto add = [&](const char* title, std::vector<std::string> keys) {
        if (keys.empty())
            return;
        sections.push_back(title);
        rows.push_back(std::move(keys));
    };
    // A section exists only if its list has a first element, which is what lets the row texts take
    // that element without checking again.
    if (!m_model.rebate_list.empty())
        add(rebateTitle, rebateRows(m_model.rebate_list.front()));
    if (!m_model.welfare_list.empty())
        add(welfareTitle, discountRows(m_model.welfare_list.front()));
    if (!m_model.balance_list.empty())
        add(balanceTitle, discountRows(m_model.balance_list.front()));
    m_sectionArr = std::move(sections);
    m_rowsArr = std::move(rows);
    tableView->reloadData();
}

std::string JOVGameRebateVC::rowText(std::size_t section, std::size_t row) const
{
    // A position outside the arrays gives an empty text.
    if (section >= m_sectionArr.size() || row >= m_rowsArr[section].size())
        return {};
    const std::string& title = m_sectionArr[section];
    const std::string& key = m_rowsArr[section][row];
    if (title == rebateTitle) {
        const auto& rebate = m_model.rebate_list.front();
        if (rebate.status == Text("0"))
            return "单次返利" + rebate.ratio.str() + "%";
        // A tier's percentage is the one at the same place as its threshold: taken by position, so
        // that two equal thresholds still show their own percentages.
        return "充值" + key + "元及以上，返利" + rebatePieces(rebate.ratio)[row] + "%";
    }
    if (title == welfareTitle)
        return discountText(m_model.welfare_list.front(), key);
    return discountText(m_model.balance_list.front(), key);
}

std::shared_ptr<View> JOVGameRebateVC::sectionHeader(int section) const
{
    auto header = View::make();
    header->setBackgroundColor(hex("#ffffff"));
    if (m_sectionArr.empty())
        return header;
    const auto* look = rebateLookOf(m_sectionArr[static_cast<std::size_t>(section)]);
    // A title without a look leaves a plain white header.
    if (!look)
        return header;

    auto icon = View::make<ImageView>();
    icon->setImage(platform::graphics::Image::named(look->icon));
    header->addSubview(icon);
    icon->anchors().left(parent().left(), w(70)).top(parent().top(), h(36)).width(w(62)).height(h(62));

    auto title = View::make<Label>();
    labelText(*title, look->title, hex("#222222"));
    title->setFont(platform::graphics::Font::named("Helvetica-Bold", w(50)));
    header->addSubview(title);
    title->anchors().left(of(icon).right(), w(8)).top(of(icon).top()).bottom(of(icon).bottom()).width(w(200));

    auto subtitle = View::make<Label>();
    labelText(*subtitle, look->subtitle, hex("#999999"), whole(w(34)));
    header->addSubview(subtitle);
    // From the top, 36 + 62 for the icon, 30 of gap and 40 for this line make 168 of the header's
    // 180 design units; a taller part needs a taller header.
    subtitle->anchors().left(of(icon).left()).top(of(icon).bottom(), h(30)).right(parent().right(), -w(70)).height(h(40));
    return header;
}

std::shared_ptr<View> JOVGameRebateVC::sectionFooter(int) const
{
    // Asked only for the sections that have a footer: all but the last.
    auto footer = View::make();
    // The line lies along the footer's bottom edge, 3 of its 20 units high, so the gap is above
    // it.
    auto line = View::make();
    line->setBackgroundColor(hex("#F2F2F2"));
    footer->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    return footer;
}

std::shared_ptr<TableViewCell> JOVGameRebateVC::cellForRow(TableView& table, int section, int row) const
{
    auto cell = table.dequeueReusableCell<JOVGameRebateCell>(JOVGameRebateCell::reuseIdentifier);
    if (!cell)
        cell = View::make<JOVGameRebateCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::none);
    const bool empty = m_sectionArr.empty();
    // A reused cell may last have shown the other state, so all three views are set each time,
    // whichever state applies.
    cell->emptyLab().setHidden(!empty);
    cell->iconImgView().setHidden(empty);
    cell->titleLab().setHidden(empty);
    cell->titleLab().setText(empty ? "" : rowText(static_cast<std::size_t>(section), static_cast<std::size_t>(row)));
    return cell;
}
