#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class Button;
class Label;

// The navigation controller's own bar: the top screen's title and a back button below the root.
class NavigationBar : public View {
public:
    static constexpr double contentHeight = 44;

    NavigationBar();

    std::string className() const override { return "NavigationBar"; }

    void setTitle(const std::string& title);
    void setBackVisible(bool visible);
    void setOnBack(std::function<void()> onBack);

    void layoutSubviews() override;

private:
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Button> m_back;
};

} // namespace platform::ui
