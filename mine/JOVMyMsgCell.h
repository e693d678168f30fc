#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

struct JOVMyMessageModel;

// One row of the message centre: a white card with the title, up to two lines of text and the time,
// an orange dot for an unread message; or the empty list's "暂无消息". Each subview is made on first
// access; each fill first hides the empty text, so a reused row never shows what it showed before.
class JOVMyMsgCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVMyMsgCell";
    static constexpr const char* emptyText = "暂无消息";

    JOVMyMsgCell();
    std::string className() const override { return "JOVMyMsgCell"; }

    platform::ui::View& baseView();
    platform::ui::View& pointView();
    platform::ui::Label& titelLab();
    platform::ui::Label& contentLab();
    platform::ui::Label& timeLab();
    platform::ui::Label& emptyLab();

    void showEmpty();
    // The title covers the dot of a read message: only an unread one shows it.
    void showMessage(const JOVMyMessageModel& message);

private:
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::View> m_pointView;
    std::shared_ptr<platform::ui::Label> m_titelLab;
    std::shared_ptr<platform::ui::Label> m_contentLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
