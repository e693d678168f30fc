/*
 * Shows a login's game payments as a paged list under a strip with the total spent. setMainView
 * builds the login guard, the strip and the table before it asks for page 1, because the reply
 * handler uses all three. Replies come through the pager into setRequestDataWithData, which brings
 * dataArr, the strip and the table up to date together. The table's callbacks read dataArr
 * whenever they run, so a change to it needs a reloadData after it.
 */
#include "wallet/JOVGameBillVC.h"

#include "foundation/net/RequestHttpEngine.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/Utf16Text.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "wallet/JOVGameBillCell.h"

#include <cctype>
#include <charconv>
#include <cmath>

using namespace platform::ui;
using namespace design;

namespace {

constexpr char billTotalPrefix[] = "总计消费：¥";

// The length of the decimal number at the start of `text`: sign, digits, fraction, exponent; 0 when
// the text does not start with a digit (after a sign, or a point before a digit).
std::size_t leadingNumberLength(std::string_view text)
{
    // For "-12.5e3x" the sign moves `at` to 1, the integer digits end at 3, the fraction at 5 and
    // the exponent at 7, which is returned.
    std::size_t at = 0;
    const auto digitsFrom = [&text](std::size_t from) {
        std::size_t end = from;
        // isdigit is undefined for negative values, which the bytes of Chinese text are where char
        // is signed; hence the cast.
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        return end;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t integerEnd = digitsFrom(at);
    std::size_t end = integerEnd;
    bool hasDigits = integerEnd > at;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = digitsFrom(end + 1);
        // A point counts when digits stand on at least one side of it: "12." gives 3 and ".5"
        // gives 2, while "." alone gives 0.
        if (fractionEnd > end + 1 || hasDigits) {
            hasDigits = hasDigits || fractionEnd > end + 1;
            end = fractionEnd;
        }
    }
    if (!hasDigits)
        return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // An exponent mark without digits stays outside the number: "3e+" gives 1.
        if (const std::size_t exponentEnd = digitsFrom(exponent); exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

} // namespace

std::string JOVGameBillVC::totalWithTwoDecimals(const Text& total)
{
    std::string_view text = total.str();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    std::string_view number = text.substr(0, leadingNumberLength(text));
    // from_chars takes no plus sign; it reads the same as none.
    if (number.starts_with('+'))
        number.remove_prefix(1);
    double value = 0;
    if (!number.empty()) {
        // A number too large for a double, such as "1e999", comes back with an error and is shown
        // as 0.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || !std::isfinite(value))
            value = 0;
    }
    char printed[64];
    // The buffer holds a sign, 60 integer digits, the point and two decimals; a longer value makes
    // to_chars fail and prints as "0.00". 12.5 prints as "12.50".
    const auto [end, error] = std::to_chars(printed, printed + sizeof printed, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(printed, end) : std::string("0.00");
}

void JOVGameBillVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("游戏账单");
    setMainView();
}

void JOVGameBillVC::setMainView()
{
    // Made before the table, whose row count dereferences m_login.
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { m_pager.requestFirstPage(); });
    allConsumeLab = View::make<Label>();
    labelText(*allConsumeLab, "总计消费：0.00", hex("#999999"), fontPt(40));
    allConsumeLab->setBackgroundColor(hex("#F1F1F1"));
    bContentView->addSubview(allConsumeLab);
    allConsumeLab->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(100));

    tableView = View::make<TableView>(Rect {}, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#ffffff"));
    tableView->numberOfSections = [] { return 1; };
    tableView->numberOfRows = [this](int) {
        if (dataArr.empty())
            return m_login->mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataArr.size());
    };
    tableView->heightForRow = [](IndexPath) { return h(150); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVGameBillCell>(JOVGameBillCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVGameBillCell>();
        // The empty list's single row has no payment behind it, and dataArr.at(0) would throw, so
        // emptiness is tested first. With three payments, row 2 is the last, as 2 + 1 == 3.
        if (dataArr.empty())
            cell->showEmpty();
        else
            cell->showPayment(dataArr.at(static_cast<std::size_t>(path.row)), static_cast<std::size_t>(path.row) + 1 == dataArr.size());
        return cell;
    };
    // Rows only show: a tap leaves no selection behind.
    tableView->onDidSelectRow = [](TableView& table, IndexPath path) { table.deselectRow(path, false); };
    bContentView->addSubview(tableView);
    // Under the strip's band even while the strip is hidden: the list does not move up.
    tableView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(100)).bottom(parent().bottom());

    dataArr.clear();
    m_pager.requestFirstPage();
    m_pager.install(*tableView);
}

void JOVGameBillVC::forgetTheLogin()
{
    dataArr.clear();
    allConsumeLab->setHidden(true);
    tableView->reloadData();
}

void JOVGameBillVC::setRequestDataWithData(const nlohmann::json& sentData, bool replacesList)
{
    // Told before the reload below, since numberOfRows consults m_login when the list is empty.
    m_login->answered();
    const auto& data = RequestHttpEngine::dataDicWithData(sentData);
    if (replacesList)
        dataArr.clear();
    // Rows are appended, so a later page adds to those already held; a reply without "data" hands
    // readList a null.
    for (auto& payment : JsonRecord::readList<JOVGameBillListsModel>(data.value("data", nlohmann::json())))
        dataArr.push_back(std::move(payment));
    // The whole list is tested, not the page just read: an empty later page leaves the strip
    // visible.
    if (dataArr.empty()) {
        allConsumeLab->setHidden(true);
    } else {
        allConsumeLab->setHidden(false);
        showTotal(JsonRecord::textOfEntry(data, "total"));
    }
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    view()->layoutIfNeeded();
    tableView->reloadData();
}

void JOVGameBillVC::showTotal(const Text& total)
{
    using namespace platform::graphics;
    const std::string number = totalWithTwoDecimals(total);
    TextAttributes base;
    ParagraphStyle indented;
    indented.firstLineHeadIndent = w(68);
    base.paragraph = indented;
    AttributedString text(std::string(billTotalPrefix) + number, base);
    TextAttributes orange;
    orange.color = hex(totalColor);
    // The range counts UTF-16 units, not bytes: the prefix is 6 units long and "12.50" is 5, so
    // units 6 to 10 turn orange.
    text.addAttributes({ Utf16Text::length(Text(billTotalPrefix)), Utf16Text::length(Text(number)) }, orange);
    allConsumeLab->setAttributedText(std::move(text));
}
