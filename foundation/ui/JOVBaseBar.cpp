#include "foundation/ui/JOVBaseBar.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

double JOVBaseBar::height()
{
    return JOVDeviceFacts::statusBarAllowance() + JOVToolClass::heightWithPX(130);
}

double JOVBaseBar::pageBottomInset()
{
    return JOVDeviceFacts::isHomeIndicatorDevice() ? 30 : 0;
}

JOVBaseBar JOVBaseBar::make(View& page)
{
    return build(page, nullptr);
}

JOVBaseBar JOVBaseBar::makeWithBack(View& page, std::function<void()> onBack)
{
    return build(page, onBack ? std::move(onBack) : [] { });
}

JOVBaseBar JOVBaseBar::build(View& page, std::function<void()> onBack)
{
    JOVBaseBar made;
    made.bar = View::make();
    made.bar->setBackgroundColor(hex("#ffffff"));
    page.addSubview(made.bar);
    made.bar->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(height());

    made.title = View::make<Label>();
    made.title->setText("");
    made.title->setTextColor(hex("#222222"));
    // The font takes the whole points of 48 design pixels.
    made.title->setFont(platform::graphics::Font::system(static_cast<int>(JOVToolClass::sizeWithPX(48))));
    made.title->setTextAlignment(platform::graphics::TextAlignment::center);
    made.bar->addSubview(made.title);
    made.title->anchors()
        .width(parent().width(), 0.8)
        .centerX(parent().centerX())
        .bottom(parent().bottom())
        .height(JOVToolClass::heightWithPX(130));

    if (onBack) {
        made.backImage = View::make<ImageView>();
        made.backImage->setImage(platform::graphics::Image::named("registration_btn_close"));
        made.bar->addSubview(made.backImage);
        made.backImage->anchors()
            .left(parent().left(), JOVToolClass::weightWithPX(30))
            .centerY(of(made.title).centerY())
            .width(JOVToolClass::weightWithPX(30))
            .height(JOVToolClass::heightWithPX(52));

        made.backButton = View::make<Button>();
        // It shows no text of its own (the arrow is the image beside it), so scripts and tests find
        // it by this name.
        made.backButton->setAccessibilityIdentifier("back");
        made.backButton->addAction(std::move(onBack));
        made.bar->addSubview(made.backButton);
        made.backButton->anchors()
            .left(parent().left())
            .bottom(parent().bottom())
            .width(JOVToolClass::weightWithPX(200))
            .height(JOVToolClass::heightWithPX(180));
    }

    made.line = View::make();
    made.line->setBackgroundColor(hex("#EDEEEF"));
    made.bar->addSubview(made.line);
    made.line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(
        JOVToolClass::heightWithPX(3));
    return made;
}

std::shared_ptr<View> JOVBaseBar::makeContentView(View& page, double bottomInset) const
{
    auto content = View::make();
    content->setBackgroundColor(hex("#ffffff"));
    page.addSubview(content);
    content->anchors()
        .left(parent().left())
        .right(parent().right())
        .top(of(bar).bottom())
        .bottom(parent().bottom(), -bottomInset);
    return content;
}
