#include "game/JOVCusCommentListView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace platform::ui;
using namespace design;

JOVCusCommentListView::JOVCusCommentListView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#000000").withAlpha(0.2));
}

std::shared_ptr<JOVCusCommentListView> JOVCusCommentListView::initWithFrame(Rect, const std::string& gameId)
{
    auto sheet = View::make<JOVCusCommentListView>();
    sheet->m_gameId = gameId;
    sheet->setMainView();
    return sheet;
}

void JOVCusCommentListView::setMainView()
{
    const double homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice() ? 30 : 0;
    auto panel = View::make();
    panel->setBackgroundColor(hex("#ffffff"));
    panel->layer().cornerRadius = whole(w(30));
    panel->layer().maskedCorners = platform::graphics::CornerMask::top();
    panel->setUserInteractionEnabled(false);
    addSubview(panel);
    panel->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(
        h(120) + h(1000) + h(140) + homeIndicator);

    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { hideView(); }));
}

void JOVCusCommentListView::hideView()
{
    auto keep = shared_from_this();
    removeFromSuperview();
}
