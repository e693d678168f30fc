#include "gift/JOVReceiveSucView.h"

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

JOVReceiveSucView::JOVReceiveSucView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#333333").withAlpha(0.4));
}

std::shared_ptr<JOVReceiveSucView> JOVReceiveSucView::initWithGiftNovice(const std::string& novice)
{
    auto popUp = View::make<JOVReceiveSucView>();
    popUp->m_noviceStr = novice;
    popUp->setMainView();
    return popUp;
}

void JOVReceiveSucView::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(w(924)).height(h(520));

    auto title = View::make<Label>();
    labelText(*title, "领取成功！", hex("#2089FE"), whole(w(54)));
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(76)).height(h(54));

    auto code = View::make<Label>();
    labelText(*code, "激活码 :" + m_noviceStr, hex("#666666"), whole(w(36)));
    code->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(code);
    code->anchors().left(parent().left(), w(54)).right(parent().right(), -w(54)).top(of(title).bottom(), h(116)).height(
        h(102));

    auto close = View::make<Button>();
    buttonTitle(*close, "关闭", whole(w(44)), hex("#333333"));
    close->addAction([this] { clickExitBtn(); });
    card->addSubview(close);
    close->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(122));

    auto divider = View::make();
    divider->setBackgroundColor(hex("#EDEEEF"));
    card->addSubview(divider);
    divider->anchors().left(parent().left()).right(parent().right()).bottom(of(close).top()).height(h(3));
}

void JOVReceiveSucView::clickExitBtn()
{
    auto keep = shared_from_this();
    removeFromSuperview();
}
