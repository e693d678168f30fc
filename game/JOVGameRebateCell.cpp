/*
 * Builds the row's star, offer text and empty-page label on first use, each getter making its view
 * once and returning the same one afterwards. The getters neither hide nor fill anything, so
 * whoever uses the row sets the text and which views show.
 */
#include "game/JOVGameRebateCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVEmptyRowLabel.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

ImageView& JOVGameRebateCell::iconImgView()
{
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        m_iconImgView->setImage(platform::graphics::Image::named("ico_xing"));
        m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        contentView().addSubview(m_iconImgView);
        m_iconImgView->anchors().left(parent().left(), w(74)).centerY(parent().centerY()).width(w(30)).height(h(30));
    }
    return *m_iconImgView;
}

Label& JOVGameRebateCell::titleLab()
{
    if (!m_titleLab) {
        // The label's left edge and vertical centre hang on the star, so the star must exist
        // before these anchors are set, even if the caller asks for the label first.
        iconImgView();
        m_titleLab = View::make<Label>();
        labelText(*m_titleLab, "", hex("#333333"), whole(w(38)));
        contentView().addSubview(m_titleLab);
        m_titleLab->anchors()
            .left(of(m_iconImgView).right(), w(18))
            .right(parent().right(), -w(70))
            .centerY(of(m_iconImgView).centerY())
            .height(h(50));
    }
    return *m_titleLab;
}

Label& JOVGameRebateCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), "该游戏暂无福利");
    return *m_emptyLab;
}
