/*
 * Lays out a game's row on the categories page and fills it from a record. The constructor builds
 * the views through setMainView; each fill shows or hides them, sets icon, name and type line, and
 * ends with fitTags, which decides how many tags appear and how wide they are. typeLineOf is
 * static and works from the record alone, so the text can be had without a cell.
 */
#include "home/JOVTabHomeCategoryCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameSdkVersion.h"
#include "home/GameTagLabels.h"
#include "home/JOVTabGameCategoryModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <initializer_list>

using namespace platform::ui;
using namespace design;

JOVTabHomeCategoryCell::JOVTabHomeCategoryCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
    setMainView();
}

void JOVTabHomeCategoryCell::setMainView()
{
    auto& content = contentView();
    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_iconImgView->setBackgroundColor(hex("#E8E8E8"));
    imageViewRadiusPT(*m_iconImgView, whole(w(30)));
    content.addSubview(m_iconImgView);
    m_iconImgView->anchors().left(parent().left(), w(50)).centerY(parent().centerY()).width(w(150)).height(w(150));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#333333"), fontPt(42), "Helvetica-Bold");
    content.addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconImgView).right(), w(30)).right(parent().right()).top(of(m_iconImgView).top()).height(h(40));

    m_gameTypeNameLab = View::make<Label>();
    labelText(*m_gameTypeNameLab, "", hex("#999999"), fontPt(30));
    content.addSubview(m_gameTypeNameLab);
    m_gameTypeNameLab->anchors()
        .left(of(m_gameNameLab).left())
        .right(of(m_gameNameLab).right())
        .centerY(of(m_iconImgView).centerY())
        .height(h(30));

    m_tagLabs = GameTagLabels::addTo(content, m_gameNameLab, m_iconImgView);
    // Tags stay hidden until fitTags finds room for them.
    for (auto& tag : m_tagLabs)
        tag->setHidden(true);

    auto rule = View::make();
    rule->setBackgroundColor(hex("#F1F1F1"));
    content.addSubview(rule);
    rule->anchors().left(parent().left(), w(30)).right(parent().right(), -w(20)).bottom(parent().bottom()).height(h(3));
}

// Starts from the type name and appends parts by sdk_version; a kind that is neither native nor h5
// keeps the type name alone. A native game with size "0MB" and count "500" gives "type | 500人下载".
// The size part ends in a space and the next begins with one, hence the double space between them.
std::string JOVTabHomeCategoryCell::typeLineOf(const JOVTabGameCategoryModel& model)
{
    std::string text = model.game_type_name.str();
    if (model.sdk_version == Text(GameSdkVersion::native)) {
        if (model.game_size != Text("0MB"))
            text = text + " | " + model.game_size.str() + " ";
        if (model.dow_num != Text("0"))
            text = text + " | " + model.dow_num.str() + "人下载";
    } else if (model.sdk_version == Text(GameSdkVersion::h5)) {
        if (model.dow_num != Text("0"))
            text = text + " | " + model.dow_num.str() + "人在玩";
    }
    return text;
}

void JOVTabHomeCategoryCell::setTabHomeCategoryCellWithModel(const JOVTabGameCategoryModel& model)
{
    const bool blank = model.game_id.isEmpty() || model.game_name.isEmpty();
    // Sets visibility both ways, since a reused row may have been blank before. Tags shown here
    // are hidden again at the start of fitTags.
    for (View* part : std::initializer_list<View*> { m_iconImgView.get(), m_gameNameLab.get(), m_gameTypeNameLab.get(),
             m_tagLabs[0].get(), m_tagLabs[1].get(), m_tagLabs[2].get() })
        part->setHidden(blank);
    if (blank)
        return;

    m_iconImgView->setBackgroundColor(hex("#E8E8E8"));
    imageViewWebImage(*m_iconImgView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.game_name.str());
    // The line begins with the type name, so an empty line means this text is empty too, and it
    // clears what a reused row showed before.
    m_gameTypeNameLab->setText(model.game_type_name.str());
    const std::string line = typeLineOf(model);
    if (!line.empty())
        m_gameTypeNameLab->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(line, model.dow_num, hex(countColor)));
    fitTags(model);
}

// The tags share the row's room less a gap for every entry after the first (all entries count, not
// only the three shown); one that does not fit gets what is left. A tag narrower than two characters,
// cut or not, stays hidden, and the room it took still counts.
void JOVTabHomeCategoryCell::fitTags(const JOVTabGameCategoryModel& model)
{
    for (auto& tag : m_tagLabs)
        tag->setHidden(true);
    const std::size_t count = model.tag_name.size();
    // count is unsigned, so count - 1 below would wrap round for an empty list.
    if (count == 0)
        return;
    // With three entries the room is the screen's width less 460 + 2 * 30 = 520 design units.
    const double room = JOVDeviceFacts::screenBounds().width() - w(460) - w(30) * static_cast<double>(count - 1);
    const auto& font = m_tagLabs[0]->font();
    const double leastWidth = JOVToolClass::sizeWithString("测试", font, { 0, 0 }).width;
    double used = 0;
    for (std::size_t index = 0; index < std::min(count, m_tagLabs.size()); ++index) {
        const Text& text = model.tag_name[index];
        const double natural = JOVToolClass::sizeWithString(text, font, { 0, 0 }).width + w(10);
        // With a room of 200 and natural widths 90, 80 and 70, the first two fit and the third is
        // cut to 200 - 170 = 30. From then on used equals room, so a later tag gets width 0 and
        // stays hidden.
        const double width = used + natural <= room ? natural : room - used;
        if (width != 0 && width >= leastWidth) {
            m_tagLabs[index]->setHidden(false);
            m_tagLabs[index]->setText(text.str());
            m_tagLabs[index]->anchors().width(width);
        }
        used += width;
    }
    // The tag widths have just changed, so the row has to be laid out again.
    contentView().setNeedsLayout();
}
