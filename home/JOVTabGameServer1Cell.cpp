/*
 * Lays out one row of a server list and fills it from a record. The constructor builds the views
 * once, and each fill only writes into them. As the list reuses its rows, a fill first sets the
 * button's blue look back and hides the tags before it applies the new record.
 * setTabGameServerCellWithModel writes the picture and texts, then leaves the button to fillButton
 * and the tags to fitTags. The list's type picks the branch in fillButton and narrows the room
 * tagRoom gives to fitTags.
 */
#include "home/JOVTabGameServer1Cell.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameListPage.h"
#include "home/JOVTabGameServerModel.h"
#include "home/ServerListType.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

// One colour per tag label, by position. The constructor indexes this array and m_tagLabs with the
// same counter, so a fourth label would need a fourth colour.
constexpr const char* serverTagColours[] = { "#FFAB47", "#2089FE", "#FF6551" };
constexpr const char* buttonBlue = "#2089FE";

} // namespace

JOVTabGameServer1Cell::JOVTabGameServer1Cell()
{
    setBackgroundColor(hex("#ffffff"));
    auto& content = contentView();

    m_iconView = GameListPage::addGameIcon(content);
    m_iconView->anchors().left(parent().left(), w(35)).centerY(parent().centerY()).width(w(174)).height(w(174));

    m_downBtn = View::make<Button>();
    buttonTitle(*m_downBtn, "下载", fontPt(40), hex(buttonBlue));
    buttonRadiusPT(*m_downBtn, whole(w(37)), hex(buttonBlue), whole(w(3)));
    // The handler is copied before it is called, so a handler that leads to onDownBtn being set
    // anew does not destroy the function that is still running.
    m_downBtn->addAction([this] {
        // The cell stays alive through its own button's action; the list's handler may reload it.
        if (auto handler = onDownBtn)
            handler(*m_downBtn);
    });
    content.addSubview(m_downBtn);
    m_downBtn->anchors().right(parent().right(), -w(48)).centerY(parent().centerY()).width(w(166)).height(h(74));

    // The name stretches between the icon and the button, so both must exist before its anchors
    // are set.
    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), fontPt(48));
    content.addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconView).right(), w(36)).right(of(m_downBtn).left(), -w(30)).top(of(m_iconView).top()).height(h(50));

    m_timeLab = View::make<Label>();
    labelText(*m_timeLab, "", hex("#FF7E00"), fontPt(36));
    content.addSubview(m_timeLab);
    m_timeLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).centerY(of(m_iconView).centerY()).height(h(36));

    for (std::size_t index = 0; index < m_tagLabs.size(); ++index) {
        auto tag = View::make<Label>();
        labelText(*tag, "", hex("#ffffff"), fontPt(32));
        tag->setTextAlignment(platform::graphics::TextAlignment::center);
        tag->setBackgroundColor(hex(serverTagColours[index]));
        labelRadiusPT(*tag, whole(w(12)));
        tag->setHidden(true);
        content.addSubview(tag);
        auto& anchors = tag->anchors();
        // Each later tag hangs on the right edge of the one before it, which works because a label
        // enters m_tagLabs at the end of its own pass.
        if (index == 0)
            anchors.left(of(m_gameNameLab).left());
        else
            anchors.left(of(m_tagLabs[index - 1]).right(), w(20));
        // The width starts at 0 and is only a placeholder: fitTags sets the real one for each tag
        // it shows.
        anchors.bottom(of(m_iconView).bottom()).height(h(46)).width(0);
        m_tagLabs[index] = tag;
    }

    auto separator = View::make();
    separator->setBackgroundColor(hex("#F1F1F1"));
    content.addSubview(separator);
    separator->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
}

void JOVTabGameServer1Cell::setTabGameServerCellWithModel(const JOVTabGameServerModel& model, const std::string& type)
{
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.relation_game_name.str());
    // The time is passed a second time as the part to colour, so the server's name after the two
    // spaces keeps the label's orange.
    m_timeLab->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(
        model.start_time.str() + "  " + model.server_name.str(), model.start_time, hex(buttonBlue)));
    fillButton(model, type);
    fitTags(model, type);
}

void JOVTabGameServer1Cell::fillButton(const JOVTabGameServerModel& model, const std::string& type)
{
    Button& button = *m_downBtn;
    // Colour and border go back to blue first, or a row reused after a greyed record would stay
    // grey.
    button.setTitleColor(hex(buttonBlue));
    buttonRadiusPT(button, whole(w(37)), hex(buttonBlue), whole(w(3)));
    if (type == ServerListType::opened) {
        // Only a mark: no download or game start is offered from this list.
        button.setEnabled(false);
        const Text mode = JOVLoginInfoTools::getAPPBaseModelStatus();
        // In mode "1" the title and border turn grey unless down_status is "1"; in mode "2" they
        // stay blue whatever it is. Any other mode leaves the title the button already has.
        if (mode == Text("1")) {
            button.setTitle("下载");
            if (model.down_status != Text("1")) {
                button.setTitleColor(hex("#d6d6d6"));
                buttonRadiusPT(button, whole(w(37)), hex("#d6d6d6"), whole(w(3)));
            }
        } else if (mode == Text("2")) {
            button.setTitle("去玩");
        }
        return;
    }
    button.setTitle("提醒", ControlState::normal);
    button.setTitle("取消", ControlState::selected);
    // A set reminder shows the selected title in white on blue, an unset one the normal title in
    // blue on white.
    const bool reminded = model.notice_status == Text("1");
    button.setSelected(reminded);
    button.setBackgroundColor(hex(reminded ? buttonBlue : "#ffffff"));
    button.setTitleColor(hex(reminded ? "#ffffff" : buttonBlue));
}

double JOVTabGameServer1Cell::tagRoom(double screenWidth, std::size_t count, const std::string& type)
{
    // The count becomes a double before 1 is taken off, so a record without tags gives -1 gap and
    // not a huge unsigned number. Three tags cost two gaps, w(40); on an opened row another w(220)
    // goes.
    double room = screenWidth - w(246) - w(220) - w(20) * (static_cast<double>(count) - 1);
    if (type == ServerListType::opened)
        room -= w(220);
    return room;
}

// Tags run left to right at their text's width and a little; the first that does not fit takes
// what room is left. A tag narrower than two characters' width, whole or cut, is not shown.
void JOVTabGameServer1Cell::fitTags(const JOVTabGameServerModel& model, const std::string& type)
{
    for (auto& tag : m_tagLabs)
        tag->setHidden(true);
    const double room = tagRoom(platform::core::Device::current().profile().screenWidth, model.tag_name.size(), type);
    const auto& font = m_tagLabs[0]->font();
    // Two characters measured in the tags' own font, which is the same for all three labels, give
    // the least width worth showing.
    const double leastWidth = JOVToolClass::sizeWithString("测试", font, { 0, 0 }).width;
    double used = 0;
    const std::size_t count = std::min(model.tag_name.size(), m_tagLabs.size());
    for (std::size_t index = 0; index < count; ++index) {
        const Text& text = model.tag_name[index];
        const double natural = JOVToolClass::sizeWithString(text, font, { 0, 0 }).width + w(10);
        // With room 300 and natural widths 200, 150 and 50, the first tag gets 200, the second the
        // remaining 100, and the third 0, as nothing is left.
        const double width = used + natural <= room ? natural : room - used;
        if (width != 0 && width >= leastWidth) {
            m_tagLabs[index]->setHidden(false);
            m_tagLabs[index]->setText(text.str());
            m_tagLabs[index]->anchors().width(width);
        }
        // A tag too narrow to show still uses up its width. Once one tag has been cut, used equals
        // room, so no later tag can slip in behind it.
        used += width;
    }
    contentView().setNeedsLayout();
}
