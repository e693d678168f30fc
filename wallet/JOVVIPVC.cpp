#include "wallet/JOVVIPVC.h"

#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebImage.h"

using namespace platform::ui;

void JOVVIPVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("VIP表");
    setMainView();
}

void JOVVIPVC::setMainView()
{
    imgView = View::make<ImageView>();
    imgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    bContentView->addSubview(imgView);
    imgView->anchors().edges(parent());
    std::weak_ptr<JOVVIPVC> weak = std::static_pointer_cast<JOVVIPVC>(shared_from_this());
    WebImage::setImage(*imgView, m_vipTablePic, [weak](const std::shared_ptr<platform::graphics::Image>&, int errorCode) {
        if (auto self = weak.lock(); self && errorCode != 0)
            self->pictureDidFail();
    });
}

void JOVVIPVC::pictureDidFail()
{
    // Only the page the user is looking at goes back: once it has been left (popped, or covered by
    // another page), a late failure must not take away whatever screen is shown now.
    auto* navigation = navigationController();
    if (!navigation || navigation->topViewController() != this)
        return;
    JOVBaseTipsView::showWithTitle(failureMessage);
    navigation->popViewController(true);
}
