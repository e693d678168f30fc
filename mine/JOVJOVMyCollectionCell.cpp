/*
 * Builds the four views of a grid item once, in the constructor, and fixes their places with
 * anchors. The choice button is anchored to the icon, so the icon has to exist first. Nothing here
 * hides a view or fills in a game; that is left to the code that dequeues the item.
 */
#include "mine/JOVJOVMyCollectionCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVJOVMyCollectionCell::JOVJOVMyCollectionCell()
    : CollectionViewCell(reuseIdentifier)
{
    auto& content = contentView();

    iconImgView = View::make<ImageView>();
    iconImgView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*iconImgView, whole(w(35)));
    content.addSubview(iconImgView);
    iconImgView->anchors().centerX(parent().centerX()).top(parent().top(), h(40)).width(w(142)).height(w(142));

    game_nameLab = View::make<Label>();
    labelText(*game_nameLab, "", hex("#222222"), fontPt(34));
    game_nameLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(game_nameLab);
    game_nameLab->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(20)).height(h(40));

    // Over the icon's lower right corner.
    chooseBtn = View::make<Button>();
    buttonNormalImg(*chooseBtn, "downlaod_btn_normal", "downlaod_btn_selected");
    // Of the button's 100 units of width the insets take 24 on each side, leaving 52 for the
    // picture.
    chooseBtn->setImageEdgeInsets({ h(24), w(24), h(24), w(24) });
    content.addSubview(chooseBtn);
    // The centre lies 10 units inside the icon's right edge, so half of the 100 wide button, less
    // those 10, reaches 40 units past the icon.
    chooseBtn->anchors()
        .centerX(of(iconImgView).right(), -w(10))
        .centerY(of(iconImgView).bottom(), -h(16))
        .width(w(100))
        .height(w(100));

    emptyLab = View::make<Label>();
    labelText(*emptyLab, emptyText, hex("#D2D2D2"), fontPt(42));
    emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(emptyLab);
    emptyLab->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(450)).height(h(50));
}
