#include "game/JOVGameDetailGiftView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVGameDetailGiftView::JOVGameDetailGiftView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#333333").withAlpha(0.4));
}

std::shared_ptr<JOVGameDetailGiftView> JOVGameDetailGiftView::initWithGiftData(const JOVGiftDetailModel& model)
{
    auto popUp = View::make<JOVGameDetailGiftView>();
    popUp->m_model = model;
    popUp->setMainView();
    return popUp;
}

void JOVGameDetailGiftView::setMainView()
{
    auto panel = View::make();
    viewRadiusPT(*panel, whole(w(20)), hex("#ffffff"));
    addSubview(panel);
    panel->anchors().center(parent()).width(w(924)).height(h(950));

    auto title = View::make<Label>();
    labelText(*title, "礼包详情", hex("#333333"), 16, "PingFang-SC-Medium");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    title->setBackgroundColor(hex("#A2A2A2").withAlpha(0.3));
    panel->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(124));

    auto close = View::make<Button>();
    buttonNormalImg(*close, "detalis_windows_btn_close", "detalis_windows_btn_close");
    close->setImageEdgeInsets({ h(38), w(43), h(38), w(43) });
    close->addAction([this] { clickExitBtn(); });
    panel->addSubview(close);
    close->anchors().top(parent().top()).right(parent().right()).width(w(134)).height(h(124));
}

void JOVGameDetailGiftView::clickExitBtn()
{
    auto keep = shared_from_this();
    removeFromSuperview();
}
