/*
 * Reads the stored user record once, when the view loads, and puts its address or a placeholder
 * into one centred label. Nothing here reads the record again later.
 */
#include "mine/JOVMyAddressVC.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

void JOVMyAddressVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("我的收货地址");

    const auto user = JOVLoginInfoTools::getUserInformation();
    const auto& address = *user->addressModel;
    std::string shown = "暂无地址";
    // The detail decides: a record with only a name or a phone keeps the placeholder.
    if (user->addressModel.isPresent() && !address.address_detail.isEmpty()) {
        shown = address.address_name.str() + " " + address.address_phone.str() + "\n" + address.consignee_address.str()
            + " " + address.address_detail.str();
    }
    auto label = View::make<Label>();
    labelText(*label, shown, hex("#333333"), fontPt(42));
    // The text holds a line break and a long address wraps, so the label must not be limited to
    // one line.
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    bContentView->addSubview(label);
    label->anchors().left(parent().left(), w(48)).right(parent().right(), -w(48)).top(parent().top(), h(90)).height(h(240));
}
