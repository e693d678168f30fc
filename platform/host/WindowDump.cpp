#include "platform/host/WindowDump.h"

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/SecretTexts.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::host {

nlohmann::ordered_json WindowDump::view(const ui::View& view)
{
    const ui::Rect frame = view.frame();
    nlohmann::ordered_json node {
        { "class", view.className() },
        { "frame", { frame.origin.x, frame.origin.y, frame.size.width, frame.size.height } },
        { "text", core::SecretTexts::maskedIfInstalled(view.visibleText()) },
        { "hidden", view.isHidden() },
        { "alpha", view.alpha() },
    };
    auto children = nlohmann::ordered_json::array();
    for (const auto& child : view.subviews())
        children.push_back(WindowDump::view(*child));
    node["children"] = std::move(children);
    return node;
}

nlohmann::ordered_json WindowDump::make(const WindowDriver& driver)
{
    nlohmann::ordered_json dump;
    const ui::ViewController* top = driver.topScreen();
    dump["topScreen"] = top ? nlohmann::ordered_json(top->className()) : nlohmann::ordered_json();

    if (ui::TabBarController* tabs = driver.tabBarController()) {
        auto titles = nlohmann::ordered_json::array();
        for (const auto& child : tabs->viewControllers())
            titles.push_back(ui::TabBarController::itemOf(*child).title());
        dump["tabs"] = { { "titles", std::move(titles) }, { "selectedIndex", tabs->selectedIndex() } };
    } else {
        dump["tabs"] = nullptr;
    }

    auto overlays = nlohmann::ordered_json::array();
    for (ui::View* overlay : driver.overlays()) {
        if (overlay->isHidden())
            continue;
        auto texts = driver.visibleTexts(overlay);
        for (auto& text : texts)
            text = core::SecretTexts::maskedIfInstalled(std::move(text));
        overlays.push_back({ { "class", overlay->className() }, { "texts", std::move(texts) } });
    }
    dump["overlays"] = std::move(overlays);

    auto opened = nlohmann::ordered_json::array();
    for (const auto& request : core::Application::current().openedURLs())
        opened.push_back(core::SecretTexts::maskedIfInstalled(request.url));
    dump["openedURLs"] = std::move(opened);

    const auto window = driver.window();
    dump["window"] = window ? view(*window) : nlohmann::ordered_json();
    return dump;
}

bool WindowDump::write(const WindowDriver& driver, const std::filesystem::path& path)
{
    return core::FileIO::writeAtomically(path, make(driver).dump(2) + "\n");
}

} // namespace platform::host
