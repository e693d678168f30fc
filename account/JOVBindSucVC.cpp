#include "account/JOVBindSucVC.h"

#include "foundation/ui/DesignUnits.h"
#include "mine/JOVAccountSettingVC.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

void JOVBindSucVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    auto& content = *bContentView;

    auto titleLab = View::make<Label>();
    labelText(*titleLab, "绑定成功！", hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(titleLab);
    titleLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(120)).height(h(60));

    auto noteLab = View::make<Label>();
    labelText(*noteLab, m_isPhone ? "该手机号可用于找回密码" : "该邮箱可用于找回密码", hex("#999999"), fontPt(38));
    noteLab->setTextAlignment(platform::graphics::TextAlignment::center);
    content.addSubview(noteLab);
    noteLab->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(titleLab).bottom(), h(40)).height(h(45));

    auto backBtn = View::make<Button>();
    buttonTitle(*backBtn, "返回", fontPt(42), hex("#ffffff"));
    buttonRadiusPT(*backBtn, whole(h(57)), hex("#2089FE"), hex("#2089FE"));
    backBtn->addAction([this] { clickBackBtn(); });
    content.addSubview(backBtn);
    backBtn->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(noteLab).bottom(), h(100)).height(h(114));
}

void JOVBindSucVC::clickBackBtn()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    for (const auto& screen : navigation->viewControllers()) {
        if (dynamic_cast<const JOVAccountSettingVC*>(screen.get())) {
            navigation->popToViewController(*screen, true);
            return;
        }
    }
}
