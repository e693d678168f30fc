#include "mine/KZCloseAccountView.h"

#include "foundation/ui/DesignUnits.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

KZCloseAccountView::KZCloseAccountView(Rect frame)
    : JOVCardOverlay(frame, 900, 480)
{
    addCardText("确认注销账号？", 48, "PingFang-SC-Bold", 60, 60);

    protocolNameBtn = View::make<Button>();
    protocolNameBtn->setHidden(true);
    protocolNameBtn->addAction([this] {
        // The block may push a page; the card stays.
        if (auto agree = m_agreeBlock)
            agree(2);
    });
    card->addSubview(protocolNameBtn);
    protocolNameBtn->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(170)).height(h(80));

    thinkAgainBtn = addCardButton("我再想想", "#999999");
    thinkAgainBtn->addAction([this] { close(); });
    thinkAgainBtn->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(120));
}

void KZCloseAccountView::setProtocolNameBtn(const std::string& title)
{
    protocolNameBtn->setHidden(title.empty());
    platform::graphics::TextAttributes look;
    look.font = platform::graphics::Font::system(fontPt(38));
    look.color = hex("#2089FE");
    look.underline = true;
    protocolNameBtn->setAttributedTitle(platform::graphics::AttributedString(title, look));
}
