/*
 * Lays out a ranked row once in the constructor and afterwards only swaps its contents. The icon
 * hangs from the left edge and the rank tag from the right; the three text lines fill the space
 * between and take their heights from the icon. Each time the cell is filled, every text is
 * replaced, so a reused row keeps none of the earlier game's words. The middle line is put
 * together by a static function that needs no cell.
 */
#include "home/JOVTabGameRankViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameListPage.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/GameSdkVersion.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameRankViewCell::JOVTabGameRankViewCell()
{
    setBackgroundColor(hex("#ffffff"));
    auto& content = contentView();

    m_iconView = GameListPage::addGameIcon(content);
    m_iconView->anchors().left(parent().left(), w(35)).centerY(parent().centerY()).width(w(188)).height(w(188));

    // The tag is made before the name because the name's right edge is anchored to it.
    m_numLab = View::make<Label>();
    labelText(*m_numLab, "", hex("#999999"), fontPt(40));
    m_numLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_numLab->setBackgroundColor(hex("#EDEDED"));
    changeLabelStyle(*m_numLab);
    content.addSubview(m_numLab);
    m_numLab->anchors().right(parent().right()).centerY(parent().centerY()).width(w(180)).height(h(82));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#222222"), fontPt(44), "Helvetica-Bold");
    content.addSubview(m_gameNameLab);
    // The name sets the column: the two lines below copy its left and right edges, so a change
    // here moves all three.
    m_gameNameLab->anchors().left(of(m_iconView).right(), w(36)).right(of(m_numLab).left(), -w(35)).top(of(m_iconView).top(), h(10)).height(h(60));

    m_typeLab = View::make<Label>();
    labelText(*m_typeLab, "", hex("#999999"), fontPt(34));
    content.addSubview(m_typeLab);
    // Centred on the icon, between a name pinned near its top and features pinned near its bottom.
    m_typeLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).centerY(of(m_iconView).centerY()).height(h(40));

    m_featuresLab = View::make<Label>();
    labelText(*m_featuresLab, "", hex("#999999"), fontPt(34));
    content.addSubview(m_featuresLab);
    m_featuresLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).bottom(of(m_iconView).bottom(), -h(20)).height(h(42));

    auto separator = View::make();
    separator->setBackgroundColor(hex("#F1F1F1"));
    content.addSubview(separator);
    separator->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
}

void JOVTabGameRankViewCell::changeLabelStyle(View& view)
{
    // The radius of 41 is half the tag's height of 82, which turns its left end into a half
    // circle.
    roundCorners(view, w(41), platform::graphics::CornerMask::left());
}

std::string JOVTabGameRankViewCell::typeLine(const JOVRecGameListsModel& model)
{
    std::string line;
    // Adds the separator only when something is already there, so a missing first part leaves no
    // leading " | ".
    const auto append = [&line](const std::string& part) { line = line.empty() ? part : line + " | " + part; };
    if (!model.game_type_name.isEmpty())
        append(model.game_type_name.str());
    // A native game with type "RPG", count "120" and size "300M" gives "RPG | 120人下载 | 300M". The
    // same record as an H5 game gives "RPG | 120人在玩", as the size is for native games only. With
    // any other version just the type remains.
    const bool native = model.sdk_version == Text(GameSdkVersion::native);
    if (!model.dow_num.isEmpty()) {
        if (model.sdk_version == Text(GameSdkVersion::h5))
            append(model.dow_num.str() + "人在玩");
        else if (native)
            append(model.dow_num.str() + "人下载");
    }
    if (native && !model.game_size.isEmpty())
        append(model.game_size.str());
    return line;
}

void JOVTabGameRankViewCell::setTabGameRankViewCellWithModel(const JOVRecGameListsModel& model, long rank)
{
    imageViewWebImage(*m_iconView, model.icon, hex("#E2E2E2"));
    m_gameNameLab->setText(model.relation_game_name.str());
    // The count is passed a second time, next to the blue, to mark which part of the line gets
    // that colour.
    m_typeLab->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(typeLine(model), model.dow_num, hex("#2089FE")));
    m_featuresLab->setText(model.features.str());
    m_numLab->setText("NO." + std::to_string(rank));
}
