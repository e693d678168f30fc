#include "mine/JOVTabMineVC.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "gift/JOVMyGiftVC.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

void JOVTabMineVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    setFunMainView();
}

// One cell of the grid, as wide as a quarter of the grid (the screen less 30 design pixels each side)
// and 180 design pixels high: the icon, the title at the bottom, and a clear button over both.
void JOVTabMineVC::setFunMainView()
{
    const char* title = "我的礼包";
    const double cellWidth = (JOVDeviceFacts::screenBounds().width() - 2 * w(30)) / 4;
    auto cell = View::make();
    view()->addSubview(cell);
    cell->anchors()
        .left(parent().left(), w(30))
        .top(parent().top(), JOVDeviceFacts::statusBarAllowance() + h(30))
        .width(cellWidth)
        .height(h(180));

    auto icon = View::make<ImageView>();
    icon->setImage(platform::graphics::Image::named("my_ico_gift"));
    cell->addSubview(icon);
    icon->anchors().centerX(parent().centerX()).top(parent().top(), h(20)).width(w(110)).height(h(110));

    auto label = View::make<Label>();
    labelText(*label, title, hex("#444444"), whole(JOVToolClass::sizeWithPX(36)));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    cell->addSubview(label);
    label->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(50));

    auto button = View::make<Button>();
    button->setTag(myGiftTag);
    // Tours and tests tap the entry by its title.
    button->setAccessibilityIdentifier(title);
    std::weak_ptr<Button> weak = button;
    button->addAction([this, weak] {
        if (auto tapped = weak.lock())
            clickFunBtn(*tapped);
    });
    cell->addSubview(button);
    button->anchors().edges(parent());
}

void JOVTabMineVC::clickFunBtn(const Button& button)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    auto* navigation = navigationController();
    if (!navigation)
        return;
    switch (button.tag()) {
    case myGiftTag:
        navigation->pushViewController(std::make_shared<JOVMyGiftVC>(), true);
        break;
    default:
        break;
    }
}
