#pragma once

#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
}

// What a web page shows in the place of a page that went for good (its process crashed or hung and
// was ended): a short text in the middle, in the body text's colour, that loads the page anew when
// it is tapped, or when the view is pulled down as a list is. Main thread only.
class WebPageFailureView : public platform::ui::ScrollView {
public:
    static constexpr char failureText[] = "页面开小差啦，点击重试";

    explicit WebPageFailureView(std::function<void()> reload);

    std::string className() const override { return "WebPageFailureView"; }
    void layoutSubviews() override;

private:
    void askForReload();

    std::function<void()> m_reload;
    std::shared_ptr<platform::ui::Button> m_button;
};
