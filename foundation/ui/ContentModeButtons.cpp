#include "foundation/ui/ContentModeButtons.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

struct ContentMode {
    const char* normalImage;
    const char* selectedImage;
    const char* modelStatus;
};

constexpr ContentMode contentModes[] = { { "shouyou-wx", "shouyou-xz", "1" }, { "h5-wx", "h5-xz", "2" } };

} // namespace

void ContentModeButtons::build(View& bar, std::function<void(Button&)> onTap)
{
    const Text stored = JOVLoginInfoTools::getAPPBaseModelStatus();
    for (int index = 0; index < 2; ++index) {
        const auto& mode = contentModes[index];
        auto button = View::make<Button>();
        buttonNormalImg(*button, mode.normalImage, mode.selectedImage);
        button->setImageContentMode(platform::graphics::ContentMode::scaleAspectFill);
        button->setTag(mobileModeTag + index);
        button->addAction([onTap, weak = std::weak_ptr<Button>(button)] {
            if (auto tapped = weak.lock())
                onTap(*tapped);
        });
        bar.addSubview(button);
        button->anchors().left(parent().left(), w(35 + 208 * index)).bottom(parent().bottom(), -h(10)).width(w(208)).height(h(111));
        if (stored == Text(mode.modelStatus))
            select(*button);
        m_buttons.push_back(button);
    }
}

void ContentModeButtons::select(Button& button)
{
    if (m_selected)
        m_selected->setSelected(false);
    button.setSelected(true);
    m_selected = &button;
}

Button* ContentModeButtons::storedModeButton(View& root)
{
    const Text stored = JOVLoginInfoTools::getAPPBaseModelStatus();
    int tag = 0;
    if (stored == Text("1"))
        tag = mobileModeTag;
    else if (stored == Text("2"))
        tag = h5ModeTag;
    else
        return nullptr;
    return dynamic_cast<Button*>(root.viewWithTag(tag));
}

void ContentModeButtons::storeAndPost(const Button& button)
{
    JOVLoginInfoTools::saveAPPBaseModelStatus(button.tag() == mobileModeTag ? "1" : "2");
    platform::core::NotificationCenter::current().post(JOVLoginInfoTools::kCenterModelInfoChange);
}

std::shared_ptr<Button> ContentModeButtons::makeSearchBox(double glassLeft, std::function<void()> onTap)
{
    auto search = View::make<Button>();
    search->setBackgroundColor(hex("#F3F5F4"));
    search->layer().cornerRadius = whole(h(46));
    search->addAction(std::move(onTap));
    auto glass = View::make<ImageView>();
    glass->setImage(platform::graphics::Image::named("home_seach_ico_seach"));
    search->addSubview(glass);
    glass->anchors().left(parent().left(), glassLeft).centerY(parent().centerY()).width(w(36)).height(h(36));
    auto hint = View::make<Label>();
    labelText(*hint, "搜索你想要的游戏", hex("#999999"), whole(JOVToolClass::sizeWithPX(36)));
    search->addSubview(hint);
    hint->anchors().left(of(glass).right(), w(24)).top(parent().top()).bottom(parent().bottom()).width(w(500));
    return search;
}
