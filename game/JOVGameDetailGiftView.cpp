/*
 * Shows one gift in a panel centred on a dimmed screen, with a table of one row per section.
 * `initWithGiftData` first decides which sections exist and only then builds the views, whose
 * table callbacks look everything up by section index. The section titles double as keys:
 * `sectionText` turns a title into its text, which is both measured for the row's height and shown
 * in the row.
 */
#include "game/JOVGameDetailGiftView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "game/JOVGiftDetailTableViewCell.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr char digestTitle[] = "礼包内容";
constexpr char desribeTitle[] = "使用说明";
constexpr char validityTitle[] = "有效期";

// A section's text as its row shows it: the label's colour and font, 20 px between lines.
platform::graphics::AttributedString giftSectionText(const std::string& text)
{
    // Measuring and showing both use this string, so the height found is the height of what is
    // drawn.
    platform::graphics::TextAttributes base;
    base.font = platform::graphics::Font::system(whole(w(36)));
    base.color = hex("#666666");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(20);
    base.paragraph = paragraph;
    return platform::graphics::AttributedString(text, base);
}

double giftSectionTextHeight(const std::string& text)
{
    platform::graphics::TextLayout::Options options;
    // The height holds for a label 800 px wide; a narrower one would wrap into more lines than
    // were measured. Measuring is bounded at 1000 px of height.
    options.maxSize = { w(800), h(1000) };
    return platform::graphics::TextLayout::measure(giftSectionText(text), options).height;
}

std::shared_ptr<View> giftSectionHeader(const std::string& title)
{
    auto header = View::make();
    header->setBackgroundColor(hex("#ffffff"));
    auto label = View::make<Label>();
    labelText(*label, title, hex("#333333"));
    label->setFont(platform::graphics::Font::named("Helvetica-Bold", w(40)));
    header->addSubview(label);
    label->anchors().left(parent().left(), w(80)).right(parent().right()).top(parent().top(), h(60)).height(h(40));
    auto dot = View::make();
    viewRadiusPT(*dot, whole(w(9)), hex("#2089FE"));
    header->addSubview(dot);
    dot->anchors().left(parent().left(), w(40)).centerY(of(label).centerY()).width(w(18)).height(h(18));
    return header;
}

} // namespace

JOVGameDetailGiftView::JOVGameDetailGiftView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#333333").withAlpha(0.4));
}

std::shared_ptr<JOVGameDetailGiftView> JOVGameDetailGiftView::initWithGiftData(const JOVGiftDetailModel& model)
{
    auto popUp = View::make<JOVGameDetailGiftView>();
    popUp->m_model = model;
    // The order of these checks is the order on screen, and an empty text gets no section. A gift
    // with a digest and a start time but no `desribe` shows two: "礼包内容", then "有效期".
    if (!model.digest.isEmpty())
        popUp->m_sectionMutArr.push_back(digestTitle);
    if (!model.desribe.isEmpty())
        popUp->m_sectionMutArr.push_back(desribeTitle);
    if (!model.start_time.isEmpty())
        popUp->m_sectionMutArr.push_back(validityTitle);
    // One height per section, to be kept at the same size as the titles since both are read with
    // the same index. The 10 is a placeholder until the table asks for the height.
    popUp->m_cellHArr.assign(popUp->m_sectionMutArr.size(), 10);
    // Comes after the sections and heights are filled, because the table built here reads both.
    popUp->setMainView();
    return popUp;
}

void JOVGameDetailGiftView::setMainView()
{
    auto panel = View::make();
    viewRadiusPT(*panel, whole(w(20)), hex("#ffffff"));
    addSubview(panel);
    panel->anchors().center(parent()).width(w(924)).height(h(950));

    auto title = View::make<Label>();
    labelText(*title, "礼包详情", hex("#333333"), 16, "PingFang-SC-Medium");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    title->setBackgroundColor(hex("#A2A2A2").withAlpha(0.3));
    panel->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(124));

    auto close = View::make<Button>();
    buttonNormalImg(*close, "detalis_windows_btn_close", "detalis_windows_btn_close");
    // The insets leave 134 - 86 = 48 px by 124 - 76 = 48 px for the icon, inside a much larger
    // area that takes the tap.
    close->setImageEdgeInsets({ h(38), w(43), h(38), w(43) });
    close->addAction([this] { clickExitBtn(); });
    panel->addSubview(close);
    close->anchors().top(parent().top()).right(parent().right()).width(w(134)).height(h(124));

    // Starts under the 124 px title and is 950 - 144 = 806 px high, so it ends at 930 and leaves
    // 20 px free above the panel's rounded bottom corners.
    tableView = View::make<TableView>(Rect { 0, h(124), w(924), h(950) - h(144) }, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    tableView->numberOfSections = [this] { return static_cast<int>(m_sectionMutArr.size()); };
    tableView->numberOfRows = [](int) { return 1; };
    tableView->heightForRow = [this](IndexPath path) { return heightForSection(path.section); };
    tableView->heightForHeader = [](int) { return h(134); };
    tableView->heightForFooter = [](int) { return TableView::hiddenHeight; };
    tableView->viewForHeader = [this](TableView&, int section) {
        return giftSectionHeader(m_sectionMutArr[static_cast<std::size_t>(section)]);
    };
    tableView->cellForRow = [this](TableView& table, IndexPath path) {
        auto cell = table.dequeueReusableCell<JOVGiftDetailTableViewCell>(JOVGiftDetailTableViewCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVGiftDetailTableViewCell>();
        // A reused row may hold another section's text, so text and label height are both set
        // again each time.
        const std::string text = sectionText(m_sectionMutArr[static_cast<std::size_t>(path.section)]);
        auto& label = cell->contentLab();
        label.setAttributedText(giftSectionText(text));
        label.anchors().height(giftSectionTextHeight(text));
        cell->contentView().setNeedsLayout();
        return cell;
    };
    panel->addSubview(tableView);
}

double JOVGameDetailGiftView::heightForSection(int section)
{
    // Measured when the table asks, before the row is filled, so that no row first shows at the
    // starting height and the next section's header always starts below the whole text.
    const auto index = static_cast<std::size_t>(section);
    // 20 px more than the label gets, which leaves a gap below the text.
    m_cellHArr[index] = giftSectionTextHeight(sectionText(m_sectionMutArr[index])) + h(20);
    return m_cellHArr[index];
}

std::string JOVGameDetailGiftView::sectionText(const std::string& title) const
{
    if (title == digestTitle)
        return m_model.digest.str();
    if (title == desribeTitle)
        return m_model.desribe.str();
    const std::string start = timeYMDHMSWithString(m_model.start_time);
    // An end time of "0" means no end, so only the start is a date, as in "2031年07月04日-永久".
    if (m_model.end_time == Text("0"))
        return start + "-永久";
    return start + "-" + timeYMDHMSWithString(m_model.end_time);
}

std::string JOVGameDetailGiftView::timeYMDHMSWithString(const Text& seconds)
{
    // The app's one reading of a moment gives "<year>-MM-dd HH:mm:ss"; the date is taken apart from
    // its end, so a year of any length keeps its digits.
    const std::string moment = JOVToolClass::timeYMDHMSWithString(seconds);
    // Cuts by counted lengths, so the text must have exactly that shape. "2031-07-04 09:05:00"
    // loses 9 characters and becomes "2031-07-04"; without its last 6 that is "2031", and the
    // pairs at 5 and 2 from the end are "07" and "04", giving "2031年07月04日".
    const std::string date = moment.substr(0, moment.size() - std::string(" HH:mm:ss").size());
    const std::string year = date.substr(0, date.size() - std::string("-MM-dd").size());
    const std::string month = date.substr(date.size() - 5, 2);
    const std::string day = date.substr(date.size() - 2);
    return year + "年" + month + "月" + day + "日";
}

void JOVGameDetailGiftView::clickExitBtn()
{
    // Leaving the superview may drop the last owner of this view, and with it the close button
    // whose action is running; the local pointer puts that off until the method returns.
    auto keep = shared_from_this();
    removeFromSuperview();
}
