#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "gift/JOVGiftDetailModel.h"

#include <memory>

// A gift pack's instructions over the whole screen: a dimmed overlay with a white panel titled
// "礼包详情", added by the detail page to the key window and removed only by its close button. For
// now the panel keeps the pack it is given; its contents, instructions and validity come with the
// pop-up's own screen work.
class JOVGameDetailGiftView : public JOVBaseView {
public:
    static std::shared_ptr<JOVGameDetailGiftView> initWithGiftData(const JOVGiftDetailModel& model);

    JOVGameDetailGiftView();
    std::string className() const override { return "JOVGameDetailGiftView"; }

    const JOVGiftDetailModel& model() const { return m_model; }
    void clickExitBtn();

private:
    void setMainView();

    JOVGiftDetailModel m_model;
};
