#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class NavigationController;
class TabBarController;

// A screen: owns its root view, loaded on first access. The appearance cycle is driven by the
// containers (navigation, tab bar, window, modal presentation). Main thread only.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view (loadView, then viewDidLoad) on first access.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }

    virtual std::string className() const { return "ViewController"; }

protected:
    // Makes the root view; the default is a plain full-screen view.
    virtual void loadView();
    void setView(std::shared_ptr<View> view);

public:
    virtual void viewDidLoad() { }

private:
    std::shared_ptr<View> m_view;
};

} // namespace platform::ui
