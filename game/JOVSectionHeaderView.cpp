/*
 * Draws a strip of four tabs and reports which one is chosen. A tab's index ties everything
 * together: it is the button's tag, its place in m_btnMutArr, the place of its underline in
 * m_lineMutArr, and the number given to m_indexBlock. The constructor makes the views without
 * frames, layoutSubviews places them, the page's record adds counts to the last three titles, and
 * a tap moves the choice.
 */
#include "game/JOVSectionHeaderView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "game/JOVGameDetailModel.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::AttributedString;
using platform::graphics::Font;

namespace {

// The order here is the order of the tabs and so of the indexes reported; the counts in
// setGameDetailSectionHeaderWithData follow it from the second word on.
constexpr int tabCount = 4;
const char* const words[tabCount] = { "简介", "活动", "开服", "礼包" };

// Tab fonts are points as they stand, not design pixels.
Font chosenFont()
{
    return Font::named("Helvetica-Bold", 20);
}

Font otherFont()
{
    return Font::named("PingFang-SC-Medium", 14);
}

} // namespace

JOVSectionHeaderView::JOVSectionHeaderView(std::string identifier)
    : TableViewHeaderFooterView(std::move(identifier))
{
    contentView().setBackgroundColor(hex("#ffffff"));
    setMainView();
}

void JOVSectionHeaderView::setMainView()
{
    m_backdrop = View::make();
    m_backdrop->setBackgroundColor(hex("#ffffff"));
    addSubview(m_backdrop);
    m_rule = View::make();
    m_rule->setBackgroundColor(hex("#F1F1F1"));
    addSubview(m_rule);
    for (int index = 0; index < tabCount; ++index) {
        auto tab = View::make<Button>();
        tab->setTag(index);
        tab->setTitle(words[index]);
        tab->setTitleColor(hex("#333333"));
        // Until the first change the chosen tab is smaller than the others, as the strip was drawn.
        tab->setTitleFont(index == 0 ? Font::named("Helvetica-Bold", 18) : Font::named("PingFang-SC-Heavy", 20));
        tab->setSelected(index == 0);
        // The button stores this action, so a shared pointer to itself inside it would keep the
        // button alive for good.
        Button* raw = tab.get();
        tab->addAction([this, raw] { clickFunBtn(*raw); });
        addSubview(tab);
        m_btnMutArr.push_back(tab);

        auto bar = View::make();
        bar->setBackgroundColor(index == 0 ? hex("#2089FE") : platform::graphics::Color::clear());
        // The underline lies over the bottom of its tab and was added after it; with interaction
        // off, a tap there still reaches the tab.
        bar->setUserInteractionEnabled(false);
        addSubview(bar);
        m_lineMutArr.push_back(bar);
    }
    m_selectedBtn = m_btnMutArr[0];
}

void JOVSectionHeaderView::layoutSubviews()
{
    TableViewHeaderFooterView::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // Reaches h(6) above the view and h(3) below it, hence both in the height.
    m_backdrop->setFrame({ 0, -h(6), width, height + h(6) + h(3) });
    m_rule->setFrame({ w(30), height - h(34) - h(3), width - 2 * w(30), h(3) });
    // Tabs share the screen's width, as the strip is always as wide as the screen.
    const double tabWidth = (JOVDeviceFacts::screenBounds().width() - 2 * w(30)) / tabCount;
    for (int index = 0; index < tabCount; ++index) {
        const Rect tab { w(30) + index * tabWidth, 0, tabWidth, h(130) };
        m_btnMutArr[index]->setFrame(tab);
        // The bar is centred w(10) left of the tab's middle: 44 wide, it runs from 32 left of the
        // middle to 12 right of it, with its bottom on the tab's.
        m_lineMutArr[index]->setFrame({ tab.midX() - w(10) - w(44) / 2, tab.maxY() - h(12), w(44), h(12) });
    }
}

AttributedString JOVSectionHeaderView::mutAttStrWithBaseStr(const std::string& title, const Text& count)
{
    AttributedString attributed(title);
    // An empty string would be found at position 0, so a missing count returns early with the
    // plain title.
    if (count.isEmpty())
        return attributed;
    const auto found = title.find(count.str());
    if (found == std::string::npos)
        return attributed;
    platform::graphics::TextAttributes grey;
    grey.color = hex("#999999");
    grey.font = Font::system(whole(w(28)));
    // The search gives a byte offset, while the range counts UTF-16 units: in "活动12" the count
    // starts at byte 6 but at unit 2, so the range is 2 long from 2.
    attributed.addAttributes(platform::graphics::TextRange { platform::core::Utf16::length(title.substr(0, found)),
                                 platform::core::Utf16::length(count.str()) },
        grey);
    return attributed;
}

void JOVSectionHeaderView::setGameDetailSectionHeaderWithData(const JOVGameDetailModel* model)
{
    featuresBtn().setTitle(words[0]);
    // Without a model all three counts are empty and the tabs show their words alone.
    const Text counts[] = { model ? model->article_count : Text(), model ? model->server_count : Text(),
        model ? model->gift_count : Text() };
    for (int index = 1; index < tabCount; ++index) {
        const Text& count = counts[index - 1];
        m_btnMutArr[index]->setAttributedTitle(mutAttStrWithBaseStr(words[index] + count.str(), count));
    }
}

void JOVSectionHeaderView::clickFunBtn(Button& tab)
{
    // Tapping the chosen tab again stops here, so m_indexBlock runs only on a change.
    if (&tab == m_selectedBtn.get())
        return;
    const int index = tab.tag();
    m_selectedBtn = m_btnMutArr[index];
    // Resets every tab before marking the new one, so the old choice need not be known. The first
    // change also replaces the opening font sizes of 18 and 20 with 20 for the chosen tab and 14
    // for the rest.
    for (int each = 0; each < tabCount; ++each) {
        m_btnMutArr[each]->setSelected(false);
        m_btnMutArr[each]->setTitleFont(otherFont());
        m_lineMutArr[each]->setBackgroundColor(platform::graphics::Color::clear());
    }
    m_selectedBtn->setSelected(true);
    m_selectedBtn->setTitleFont(chosenFont());
    m_lineMutArr[index]->setBackgroundColor(hex("#2089FE"));
    // Called last, when the strip already shows the new choice.
    if (m_indexBlock)
        m_indexBlock(index);
}
