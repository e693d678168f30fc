/*
 * Gives the rows of the detail page's lists their heights and fills their cells from the records.
 * It keeps no state between calls: a cell may have shown another row before, so each fill sets
 * again whatever depends on the record. The list fills first ask showsRecord whether the row has a
 * record, and read the list only then. Measuring and showing the introduction share one text
 * builder, which keeps the row's height in step with its text.
 */
#include "game/JOVGameDetailRows.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "game/JOVArticleTableViewCell.h"
#include "game/JOVGameDetailCell.h"
#include "game/JOVGiftTableViewCell.h"
#include "game/JOVServerTableViewCell.h"
#include "gift/GiftVipGate.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::AttributedString;

namespace {

// Rows of one list join into one card with rounded ends.
void shapeCard(View& card, std::size_t row, std::size_t count)
{
    // Clears the shape left by an earlier row before choosing the new one. In a list of three, row
    // 0 gets the top corners, row 1 stays square and row 2 gets the bottom ones; a single row is
    // rounded all round.
    card.layer().mask.reset();
    card.layer().cornerRadius = 0;
    card.setClipsToBounds(false);
    if (count == 1) {
        card.layer().cornerRadius = w(15);
        card.setClipsToBounds(true);
    } else if (row == 0) {
        JOVGameDetailRows::changeLabelStyle(card, false);
    } else if (row + 1 == count) {
        JOVGameDetailRows::changeLabelStyle(card, true);
    }
}

// Every row first hides its grey line; the one row of an empty list shows that line and no card.
// A row number the list does not reach (asked for by a table that has not yet been reloaded with
// this list) shows the grey line too rather than reading past the list. Answers whether the row has a
// record to show.
template<typename Cell, typename Record>
bool showsRecord(Cell& cell, const std::vector<Record>& list, int row)
{
    // For an empty list row 0 already fails the test, since 0 < 0 is false, and that is how its
    // one row comes to show the grey line.
    const bool shows = row >= 0 && static_cast<std::size_t>(row) < list.size();
    cell.emptyLab().setHidden(shows);
    cell.baseView().setHidden(!shows);
    return shows;
}

double introductionWidth()
{
    // The measured height fits only a label laid out at this same width, the screen less w(78) on
    // each side.
    return JOVDeviceFacts::screenBounds().width() - 2 * w(78);
}

platform::graphics::Font introductionFont()
{
    return platform::graphics::Font::system(whole(w(46)));
}

} // namespace

// The mask in changeLabelStyle has the same h(88); if only one of them changes, the rounded
// corners no longer meet the row's edge.
double JOVGameDetailRows::articleOrServerRowHeight()
{
    return h(88);
}

double JOVGameDetailRows::giftRowHeight()
{
    return h(280);
}

// Lets the one row of an empty list fill the table but for h(164). The result is positive only for
// a table taller than that.
double JOVGameDetailRows::emptyRowHeight(double tableHeight)
{
    return tableHeight - h(164);
}

// Used for measuring as well as for showing, so a change of font or line spacing here reaches
// both.
AttributedString JOVGameDetailRows::introductionText(const Text& introduction)
{
    platform::graphics::TextAttributes base;
    base.font = introductionFont();
    base.color = hex("#000000");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(7);
    base.paragraph = paragraph;
    return AttributedString(introduction.str(), base);
}

// Adds h(10) to the text's height, which fillIntroduction takes off again for the label: a text
// 300 high makes a row of 300 + h(10) and a label of 300. An empty introduction gets a fixed
// height for its grey line.
double JOVGameDetailRows::introductionRowHeight(const Text& introduction)
{
    if (introduction.isEmpty())
        return h(400);
    // Measured without a height limit: the row shows the whole introduction, however long.
    platform::graphics::TextLayout::Options options;
    options.maxSize = { introductionWidth(), 0 };
    return platform::graphics::TextLayout::measure(introductionText(introduction), options).height + h(10);
}

void JOVGameDetailRows::fillIntroduction(JOVGameDetailCell& cell, const Text& introduction)
{
    cell.setSelectionStyle(TableViewCellSelectionStyle::none);
    cell.emptyLab().setHidden(true);
    if (introduction.isEmpty()) {
        cell.emptyLab().setHidden(false);
        // The label may still hold another game's text, so it is hidden here and shown again below
        // when there is text.
        cell.contentLab().setHidden(true);
        return;
    }
    auto& content = cell.contentLab();
    content.setHidden(false);
    content.setTextColor(hex("#000000"));
    content.setAttributedText(introductionText(introduction));
    content.anchors().height(introductionRowHeight(introduction) - h(10));
    content.setNeedsLayout();
    cell.contentView().setNeedsLayout();
}

void JOVGameDetailRows::fillArticle(JOVArticleTableViewCell& cell, const std::vector<JOVGameDetailArticleModel>& list,
    int row)
{
    const bool shows = showsRecord(cell, list, row);
    // The labels lie beside the card, not in it.
    cell.category_nameLab().setHidden(!shows);
    cell.post_titleLab().setHidden(!shows);
    if (!shows)
        return;
    // The check above has passed, so row is a valid index from here on.
    const auto& article = list[row];
    shapeCard(cell.baseView(), row, list.size());
    cell.category_nameLab().setText(article.category_name.str());
    cell.category_nameLab().setBackgroundColor(categoryColor(article.category_name));
    cell.post_titleLab().setText(article.post_title.str());
}

void JOVGameDetailRows::fillServer(JOVServerTableViewCell& cell, const std::vector<JOVGameDetailServerModel>& list, int row)
{
    if (!showsRecord(cell, list, row))
        return;
    const auto& server = list[row];
    shapeCard(cell.baseView(), row, list.size());
    const std::string time = JOVToolClass::timeMDHMWithString(server.start_time);
    cell.start_timeLab().setText(time);
    cell.server_nameLab().setText(server.server_name.str());
    // Grey comes first, so a dot coloured for an earlier row does not stay when neither case below
    // applies.
    cell.pointView().setBackgroundColor(hex("#D8D8D8"));
    const std::string day = JOVToolClass::timeWithString(server.start_time);
    if (day == "1") {
        cell.pointView().setBackgroundColor(hex("#F94C69"));
        cell.start_timeLab().setText(time + "  今日");
    } else if (day == "2") {
        cell.pointView().setBackgroundColor(hex("#2089FE"));
    }
}

void JOVGameDetailRows::fillGift(JOVGiftTableViewCell& cell, const std::vector<JOVGiftDetailModel>& list, int row)
{
    if (!showsRecord(cell, list, row))
        return;
    const auto& pack = list[row];
    cell.giftbag_nameLab().setText(pack.giftbag_name.str());
    const std::string share = remainingShare(pack.remain_num, pack.novice_num);
    // The share is passed twice: within the whole text, and as the part of it to be coloured.
    cell.remain_numLab().setAttributedText(JOVToolClass::mutAttStrWithBaseStr("剩余 " + share, share, hex("#2089FE")));
    cell.remain_numLab().setNeedsLayout();
    cell.baseView().setNeedsLayout();
    cell.digestLab().setText(pack.digest.str());

    auto& describe = cell.desribeBtn();
    describe.setHidden(true);
    // The button stays hidden only when all three fields are empty. Its tag is the row, from which
    // a tap can find the pack.
    if (!pack.desribe.isEmpty() || !pack.digest.isEmpty() || !pack.start_time.isEmpty()) {
        describe.setHidden(false);
        describe.setTag(row);
    }

    auto& receive = cell.receiveBtn();
    receive.setTag(row);
    const bool claimed = pack.received == Text("1");
    receive.setTitle(claimed ? "复制" : "领取");
    // A pack already received is never locked: its button stays enabled and reads "复制" even when
    // the user is below the pack's VIP level.
    const bool locked = !claimed && isBelowPackVip(pack);
    receive.setEnabled(!locked);
    receive.setTitleColor(locked ? hex("#999999") : hex("#ffffff"));
    receive.setBackgroundColor(locked ? hex("#E2E2E2") : hex("#2089FE"));
}

void JOVGameDetailRows::changeLabelStyle(View& card, bool isBottom)
{
    const double radius = w(15);
    // The mask's size comes from the screen width and the fixed row height, not from the card's
    // bounds, so it does not depend on the card having been laid out.
    card.layer().mask = Layer::RoundedMask { { 0, 0, JOVDeviceFacts::screenBounds().width() - w(60), h(88) }, radius,
        isBottom ? platform::graphics::CornerMask::bottom() : platform::graphics::CornerMask::top() };
}

std::string JOVGameDetailRows::remainingShare(const Text& remain, const Text& novice)
{
    // A temporary record with just these two numbers lets the model's own method make the text, so
    // there is one rule for it.
    return JOVGiftDetailModel { .novice_num = novice, .remain_num = remain }.remainingShare();
}

platform::graphics::Color JOVGameDetailRows::categoryColor(const Text& categoryName)
{
    static const std::pair<const char*, const char*> colours[] = {
        { "公告", "#7BD479" }, { "资讯", "#FFAB47" }, { "攻略", "#2089FE" }, { "活动", "#FF6551" } };
    // Names must match exactly; an unknown or empty category falls through to the clear colour.
    for (const auto& [name, colour] : colours) {
        if (categoryName == Text(name))
            return hex(colour);
    }
    return platform::graphics::Color::clear();
}

bool JOVGameDetailRows::isBelowPackVip(const JOVGiftDetailModel& pack)
{
    return GiftVipGate::isBelowPackVip(pack.vip);
}
