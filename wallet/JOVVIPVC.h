#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>

namespace platform::ui {
class ImageView;
}

// A game's VIP table: one picture from the server, shown whole in the content area under the bar
// "VIP表". A picture that cannot be loaded is announced with a toast and the page goes back, unless
// the user has left it by then. Main thread only.
class JOVVIPVC : public JOVBaseViewController {
public:
    static constexpr char failureMessage[] = "VIP页面加载失败，请稍后再试~";

    std::string className() const override { return "JOVVIPVC"; }

    const std::string& vip_table_pic() const { return m_vipTablePic; }
    void setVip_table_pic(std::string address) { m_vipTablePic = std::move(address); }

    std::shared_ptr<platform::ui::ImageView> imgView;

    void viewDidLoad() override;
    // Builds the picture view and starts loading the picture.
    void setMainView();

private:
    void pictureDidFail();

    std::string m_vipTablePic;
};
