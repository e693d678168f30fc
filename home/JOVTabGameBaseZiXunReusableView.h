#pragma once

#include "platform/ui/CollectionReusableView.h"

#include <functional>

// The header of the articles "活动公告": the top of the section's white card with its title and the
// "更多" button, which the feed answers with the information centre.
class JOVTabGameBaseZiXunReusableView : public platform::ui::CollectionReusableView {
public:
    JOVTabGameBaseZiXunReusableView();

    std::string className() const override { return "JOVTabGameBaseZiXunReusableView"; }

    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    void clickMoreBtn() const;

private:
    std::function<void()> m_block;
};
