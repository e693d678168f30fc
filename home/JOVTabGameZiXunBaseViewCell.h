#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVInfomationListModel;

// A row of the articles in the section's white card: the article's picture, its title on up to two
// lines and its date under the title's right end; a record without id or title shows "暂无公告".
class JOVTabGameZiXunBaseViewCell : public platform::ui::CollectionViewCell {
public:
    static constexpr char emptyText[] = "暂无公告";
    // A longer title shows this many UTF-16 units and "...".
    static constexpr std::size_t titleLimit = 24;

    JOVTabGameZiXunBaseViewCell();

    std::string className() const override { return "JOVTabGameZiXunBaseViewCell"; }

    void setTabGameZiXunBaseViewCellWithModel(const JOVInfomationListModel& model);

    const std::shared_ptr<platform::ui::Label>& emptyLab() const { return m_emptyLab; }
    const std::shared_ptr<platform::ui::ImageView>& iconImgView() const { return m_iconImgView; }
    const std::shared_ptr<platform::ui::Label>& post_titleLab() const { return m_postTitleLab; }
    const std::shared_ptr<platform::ui::Label>& create_timeLab() const { return m_createTimeLab; }

private:
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_postTitleLab;
    std::shared_ptr<platform::ui::Label> m_createTimeLab;
};
