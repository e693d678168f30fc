#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ImageView;
class ScrollView;
} // namespace platform::ui

// The first-run guide: full-screen pages swiped through once per build, each with its row of dots,
// the last with the button that goes on. The splash decides whether to show it and fills it.
class JOVGuideVC : public JOVBaseViewController {
public:
    static constexpr const char* versionKey = "kGuideNewFeatureVersionKey";

    std::string className() const override { return "JOVGuideVC"; }

    // Yes once per build ("CFBundleVersion"): the build is stored at the moment of the decision.
    static bool canShowNewFeature();

    // One entry per page: a web image address or the name of an image of the app.
    void setImgNameArr(std::vector<std::string> pages) { m_pages = std::move(pages); }
    // Yes when the pages came from the server; both kinds are shown the same way.
    void setIsImgURLStr(bool fromServer) { m_isImgURLStr = fromServer; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    std::shared_ptr<platform::ui::ScrollView> scrollView;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void setMainView();
    void clickEmterBtn();

    const std::vector<std::shared_ptr<platform::ui::ImageView>>& pageViews() const { return m_pageViews; }

private:
    enum class PagesToLetGo { outOfSight, all };
    void letGoOfPagesOffScreen();
    void letGoOfPages(PagesToLetGo which);
    void keepPicturesNearSight();
    void askForPicture(std::size_t index);
    void letGoOfPicture(std::size_t index);

    std::vector<std::string> m_pages;
    bool m_isImgURLStr { false };
    std::function<void()> m_block;
    std::vector<std::shared_ptr<platform::ui::ImageView>> m_pageViews;
    // Whether each page's picture is shown or on its way.
    std::vector<bool> m_picturesAsked;
};
