#include "web/JOVShareView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace platform::ui;
using namespace design;

JOVShareView::JOVShareView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#000000").withAlpha(0.6));
}

std::shared_ptr<JOVShareView> JOVShareView::initShareViewWithTitle(const std::string& title, const std::string& icon,
    const std::string& content, const std::string& gameId)
{
    auto sheet = View::make<JOVShareView>();
    sheet->m_titleStr = title;
    sheet->m_iconStr = icon;
    sheet->m_contentStr = content;
    sheet->m_gameId = gameId;
    sheet->setMainView();
    return sheet;
}

void JOVShareView::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(30)), hex("#ffffff"));
    card->setUserInteractionEnabled(false);
    addSubview(card);
    card->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).bottom(parent().bottom(), -h(30)).height(
        h(600));

    auto title = View::make<Label>();
    labelText(*title, "游戏分享", hex("#222222"), whole(w(50)), "PingFang-SC-Bold");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(60)).height(h(60));

    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { clickExitBtn(); }));
}

void JOVShareView::clickExitBtn()
{
    auto keep = shared_from_this();
    removeFromSuperview();
}
