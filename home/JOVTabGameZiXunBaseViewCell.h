#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class Label;
}
struct JOVInfomationListModel;

// A row of the articles: for now the article's title and date in the section's white card (its
// picture comes with the article rows' own views); a record without id or title shows "暂无公告".
class JOVTabGameZiXunBaseViewCell : public platform::ui::CollectionViewCell {
public:
    static constexpr char emptyText[] = "暂无公告";

    JOVTabGameZiXunBaseViewCell();

    std::string className() const override { return "JOVTabGameZiXunBaseViewCell"; }

    void setTabGameZiXunBaseViewCellWithModel(const JOVInfomationListModel& model);

private:
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::Label> m_postTitleLab;
    std::shared_ptr<platform::ui::Label> m_createTimeLab;
};
