/*
 * Places the avatar on the left and a column of name, number of comments and text beside it, then
 * refills them for each comment. The texts change at once, while the avatar arrives later through
 * a callback that may outlive the view.
 */
#include "game/JOVCusCommentReusableHeaderView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

using namespace platform::ui;
using namespace design;

JOVCusCommentReusableHeaderView::JOVCusCommentReusableHeaderView()
{
    setMainView();
}

void JOVCusCommentReusableHeaderView::setMainView()
{
    setBackgroundColor(hex("#ffffff").withAlpha(0.7));
    View& content = contentView();

    iconImgView = View::make<ImageView>();
    // Half of the 90 px side as the radius turns the square image into a circle.
    imageViewRadiusPT(*iconImgView, whole(w(90) / 2));
    content.addSubview(iconImgView);
    iconImgView->anchors().left(parent().left(), w(30)).top(parent().top(), h(10)).width(w(90)).height(h(90));

    accountLab = View::make<Label>();
    labelText(*accountLab, "", hex("#618FC2"), whole(w(36)), "PingFang-SC-Medium");
    content.addSubview(accountLab);
    accountLab->anchors().left(parent().left(), w(150)).right(parent().right(), -w(30)).top(of(iconImgView).top()).height(h(50));

    total_numLab = View::make<Label>();
    labelText(*total_numLab, "", hex("#999999"), whole(w(32)), "PingFang-SC-Medium");
    content.addSubview(total_numLab);
    total_numLab->anchors()
        .left(of(accountLab).left())
        .right(of(accountLab).right())
        .top(of(accountLab).bottom(), h(10))
        .height(h(50));

    contentLab = View::make<Label>();
    labelText(*contentLab, "", hex("#333333"), whole(w(38)));
    contentLab->setNumberOfLines(0);
    content.addSubview(contentLab);
    // The text starts at 10 + 50 + 10 + 50 + 14 = 134 px and gets whatever height is left down to
    // the bottom. Whoever sizes this header must therefore give it 134 px plus the height of the
    // wrapped text.
    contentLab->anchors()
        .left(of(accountLab).left())
        .right(of(accountLab).right())
        .top(of(total_numLab).bottom(), h(14))
        .bottom(parent().bottom());
}

void JOVCusCommentReusableHeaderView::setCusCommentReusableHeaderViewWithData(const JOVCusCommentListModel& model)
{
    // A reused header never shows the previous author's face, not even for an empty address.
    iconImgView->setImage(nullptr);
    // Held weakly because the load can end after the header is gone; the callback then finds no
    // view and does nothing.
    std::weak_ptr<ImageView> icon = iconImgView;
    WebImage::setImage(*iconImgView, model.head_img.str(), [icon](std::shared_ptr<platform::graphics::Image>, int error) {
        if (auto view = icon.lock(); view && error != 0)
            view->setBackgroundColor(hex("#E2E2E2"));
    });
    accountLab->setText(model.user_account.str());
    total_numLab->setText("共发表" + model.total_num.str() + "个评论");
    contentLab->setText(model.content.str());
}
