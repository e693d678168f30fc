/*
 * Makes the parts of a list row on demand: each accessor creates its view at the first call, adds
 * and anchors it, and later returns the same one. Parts placed beside or over the icon create the
 * icon first. showEmpty and showGame hide whatever exists and then show what they need through the
 * accessors. As hiding reaches only views that exist by then, code that calls an accessor
 * afterwards has to settle that view's visibility itself.
 */
#include "mine/JOVMyDownloadCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "mine/JOVMyGameListModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVMyDownloadCell::JOVMyDownloadCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

ImageView& JOVMyDownloadCell::iconImgView()
{
    // The member doubles as the flag for "already made", so the view is added and anchored only
    // once, however often the row is reused.
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        m_iconImgView->setBackgroundColor(hex("#E2E2E2"));
        imageViewRadiusPT(*m_iconImgView, whole(w(16)));
        contentView().addSubview(m_iconImgView);
        m_iconImgView->anchors().left(parent().left(), w(30)).centerY(parent().centerY()).width(w(142)).height(w(142));
    }
    return *m_iconImgView;
}

Label& JOVMyDownloadCell::game_nameLab()
{
    if (!m_game_nameLab) {
        // Called for its side effect: the anchors below refer to m_iconImgView, which is null
        // until this has run.
        iconImgView();
        m_game_nameLab = View::make<Label>();
        labelText(*m_game_nameLab, "", hex("#222222"), fontPt(44));
        contentView().addSubview(m_game_nameLab);
        // The name runs from the icon's top to 14 units below its middle, and the second line
        // starts 14 above the middle, so the two boxes share a band of 28 units.
        m_game_nameLab->anchors()
            .left(of(m_iconImgView).right(), w(30))
            .right(parent().right(), -w(30))
            .top(of(m_iconImgView).top())
            .bottom(of(m_iconImgView).centerY(), h(14));
    }
    return *m_game_nameLab;
}

Label& JOVMyDownloadCell::featuresLab()
{
    if (!m_featuresLab) {
        iconImgView();
        m_featuresLab = View::make<Label>();
        labelText(*m_featuresLab, "", hex("#999999"), fontPt(30));
        contentView().addSubview(m_featuresLab);
        m_featuresLab->anchors()
            .left(of(m_iconImgView).right(), w(30))
            .right(parent().right(), -w(30))
            .top(of(m_iconImgView).centerY(), -h(14))
            .bottom(of(m_iconImgView).bottom());
    }
    return *m_featuresLab;
}

// Over the icon's lower right corner.
Button& JOVMyDownloadCell::chooseBtn()
{
    if (!m_chooseBtn) {
        // Besides giving the anchors their target, this puts the icon into the row before the
        // mark, which is then drawn over it.
        iconImgView();
        m_chooseBtn = View::make<Button>();
        buttonNormalImg(*m_chooseBtn, "downlaod_btn_normal", "downlaod_btn_selected");
        m_chooseBtn->setImageEdgeInsets({ h(24), w(24), h(24), w(24) });
        contentView().addSubview(m_chooseBtn);
        m_chooseBtn->anchors()
            .centerX(of(m_iconImgView).right(), -w(10))
            .centerY(of(m_iconImgView).bottom(), -h(16))
            .width(w(100))
            .height(w(100));
    }
    return *m_chooseBtn;
}

View& JOVMyDownloadCell::lineView()
{
    if (!m_lineView) {
        m_lineView = View::make();
        m_lineView->setBackgroundColor(hex("#F1F1F1"));
        contentView().addSubview(m_lineView);
        m_lineView->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));
    }
    return *m_lineView;
}

Label& JOVMyDownloadCell::emptyLab()
{
    // Needs no icon, unlike the texts of a game, so showing the empty row does not create one.
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

Button& JOVMyDownloadCell::yunGameBtn()
{
    if (!m_yunGameBtn) {
        iconImgView();
        m_yunGameBtn = View::make<Button>();
        // Only the look is set here; the list using the button supplies the action, best where a
        // row is new, so that reuse does not add it twice.
        buttonTitle(*m_yunGameBtn, "开始云游", fontPt(35), hex("#ffffff"));
        buttonRadiusPT(*m_yunGameBtn, whole(w(40)), hex("#2089FE"), hex("#2089FE"));
        contentView().addSubview(m_yunGameBtn);
        m_yunGameBtn->anchors()
            .right(parent().right(), -w(20))
            .centerY(of(m_iconImgView).centerY())
            .width(w(260))
            .height(h(100));
    }
    return *m_yunGameBtn;
}

void JOVMyDownloadCell::hideAll()
{
    // Reads the members and not the accessors, which would create all seven views just to hide
    // them. A part not made yet is null and is skipped.
    for (View* each : std::initializer_list<View*> { m_iconImgView.get(), m_game_nameLab.get(), m_featuresLab.get(),
             m_chooseBtn.get(), m_lineView.get(), m_emptyLab.get(), m_yunGameBtn.get() }) {
        if (each)
            each->setHidden(true);
    }
}

void JOVMyDownloadCell::showEmpty()
{
    hideAll();
    emptyLab().setHidden(false);
}

void JOVMyDownloadCell::showGame(const JOVMyGameListModel& game, const std::string& secondLine)
{
    hideAll();
    auto& icon = iconImgView();
    icon.setHidden(false);
    // The grey square until the picture comes, and for good when none comes.
    imageViewWebImage(icon, game.icon, hex("#E2E2E2"));
    game_nameLab().setHidden(false);
    game_nameLab().setText(game.game_name.str());
    // With no second line the name keeps its place, because both labels are anchored to the icon
    // and not to each other.
    featuresLab().setHidden(secondLine.empty());
    featuresLab().setText(secondLine);
    lineView().setHidden(false);
}
