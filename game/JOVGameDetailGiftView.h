#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "gift/JOVGiftDetailModel.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
}

// A gift pack's instructions over the whole screen: a dimmed overlay with a white panel titled
// "礼包详情" that lists the pack's contents, usage instructions and validity, each a section of its
// own when the pack has it, each row as tall as its text. The detail page adds it to the key window;
// only its close button removes it, and taps on the dimmed area do nothing. Its sections are fixed
// when it is made. Main thread only.
class JOVGameDetailGiftView : public JOVBaseView {
public:
    static std::shared_ptr<JOVGameDetailGiftView> initWithGiftData(const JOVGiftDetailModel& model);

    JOVGameDetailGiftView();
    std::string className() const override { return "JOVGameDetailGiftView"; }

    const JOVGiftDetailModel& model() const { return m_model; }
    // The section titles in display order, and each section's row height as last measured.
    const std::vector<std::string>& sectionMutArr() const { return m_sectionMutArr; }
    const std::vector<double>& cellHArr() const { return m_cellHArr; }
    std::shared_ptr<platform::ui::TableView> tableView;

    void clickExitBtn();
    // Unix seconds as text to the local date "yyyy年MM月dd日".
    static std::string timeYMDHMSWithString(const Text& seconds);
    // What the section titled `title` says of the pack.
    std::string sectionText(const std::string& title) const;

private:
    void setMainView();
    double heightForSection(int section);

    JOVGiftDetailModel m_model;
    std::vector<std::string> m_sectionMutArr;
    std::vector<double> m_cellHArr;
};
