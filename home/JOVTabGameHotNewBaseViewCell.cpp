#include "home/JOVTabGameHotNewBaseViewCell.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/FeedCard.h"
#include "home/GameTagLabels.h"
#include "home/GameTypeServerLine.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

constexpr const char* markBlue = "#2089FE";
constexpr const char* markGrey = "#d6d6d6";

} // namespace

JOVTabGameHotNewBaseViewCell::JOVTabGameHotNewBaseViewCell()
{
    setBackgroundColor(Color::clear());
    setMainView();
}

void JOVTabGameHotNewBaseViewCell::setMainView()
{
    auto card = FeedCard::addCard(contentView());
    m_emptyLab = FeedCard::addEmptyLabel(*card, emptyText);

    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_iconImgView->setBackgroundColor(hex("#E8E8E8"));
    imageViewRadiusPT(*m_iconImgView, whole(w(30)));
    card->addSubview(m_iconImgView);
    m_iconImgView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(180)).height(h(180));

    m_downloadBtn = View::make<Button>();
    buttonTitle(*m_downloadBtn, "下载", whole(JOVToolClass::sizeWithPX(44)), hex(markBlue));
    buttonRadiusPT(*m_downloadBtn, whole(w(67)), hex(markBlue), whole(w(3)));
    m_downloadBtn->setEnabled(false);
    card->addSubview(m_downloadBtn);
    m_downloadBtn->anchors().right(parent().right(), -w(30)).centerY(parent().centerY()).width(w(134)).height(h(134));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), whole(JOVToolClass::sizeWithPX(46)), "Helvetica-Bold");
    card->addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconImgView).right(), w(40)).top(of(m_iconImgView).top()).height(h(56)).right(of(m_downloadBtn).left());

    m_gameTypeNameLab = View::make<Label>();
    labelText(*m_gameTypeNameLab, "", hex("#999999"), whole(JOVToolClass::sizeWithPX(32)));
    card->addSubview(m_gameTypeNameLab);
    m_gameTypeNameLab->anchors()
        .left(of(m_gameNameLab).left())
        .right(of(m_gameNameLab).right())
        .centerY(of(m_iconImgView).centerY())
        .height(h(35));

    m_tagLabs = GameTagLabels::addTo(*card, m_gameNameLab, m_iconImgView);
}

void JOVTabGameHotNewBaseViewCell::setTabGameHotNewViewCellWithModel(const JOVRecGameListsModel& model)
{
    const bool empty = model.game_id.isEmpty() || model.game_name.isEmpty();
    m_emptyLab->setHidden(!empty);
    for (View* part : std::initializer_list<View*> { m_iconImgView.get(), m_gameNameLab.get(), m_gameTypeNameLab.get(),
             m_tagLabs[0].get(), m_tagLabs[1].get(), m_tagLabs[2].get(), m_downloadBtn.get() })
        part->setHidden(empty);
    if (empty)
        return;

    imageViewWebImage(*m_iconImgView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.game_name.str());
    GameTypeServerLine::show(*m_gameTypeNameLab, model, typeLineLimit);
    fillMark(model);
    fitTags(model);
}

// A reused row starts again from the blue mark, so no grey of a game without a package stays.
void JOVTabGameHotNewBaseViewCell::fillMark(const JOVRecGameListsModel& model)
{
    m_downloadBtn->setEnabled(false);
    m_downloadBtn->setTitleColor(hex(markBlue));
    buttonRadiusPT(*m_downloadBtn, whole(w(67)), hex(markBlue), whole(w(3)));
    const Text mode = JOVLoginInfoTools::getAPPBaseModelStatus();
    if (mode == Text("1")) {
        m_downloadBtn->setTitle("下载");
        if (model.down_status != Text("1")) {
            m_downloadBtn->setTitleColor(hex(markGrey));
            buttonRadiusPT(*m_downloadBtn, whole(w(67)), hex(markGrey), whole(w(3)));
        }
    } else if (mode == Text("2")) {
        m_downloadBtn->setTitle("去玩");
    }
}

// The tags share the room between the name's left edge and the mark, less a gap between each two;
// the one that overflows gets what is left (its text cut), if that still holds two characters, and
// those after it get nothing. A tag that fits whole always shows, however short ("PK" is narrower
// than two Chinese characters but must not be lost).
void JOVTabGameHotNewBaseViewCell::fitTags(const JOVRecGameListsModel& model)
{
    for (auto& tag : m_tagLabs)
        tag->setHidden(true);
    const std::size_t count = std::min(model.tag_name.size(), m_tagLabs.size());
    if (count == 0)
        return;
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    const double room = screenWidth - w(280) - w(194) - w(35) * static_cast<double>(count - 1);
    const auto& font = m_tagLabs[0]->font();
    const double leastWidth = JOVToolClass::sizeWithString("测试", font, { 0, 0 }).width;
    double used = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const Text& text = model.tag_name[index];
        const double natural = JOVToolClass::sizeWithString(text, font, { 0, 0 }).width + w(10);
        const bool fits = used + natural <= room;
        const double width = fits ? natural : room - used;
        if (width != 0 && (fits || width >= leastWidth)) {
            m_tagLabs[index]->setHidden(false);
            m_tagLabs[index]->setText(text.str());
            m_tagLabs[index]->anchors().width(width);
        }
        used += width;
    }
    m_tagLabs[0]->superview()->setNeedsLayout();
}
