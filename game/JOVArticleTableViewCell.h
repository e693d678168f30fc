#pragma once

#include "game/JOVDetailCardCell.h"

// A row of the "活动" tab of a game's detail page: the article's category on a coloured label and
// its title. The page fills it; the labels are made on first use.
class JOVArticleTableViewCell : public JOVDetailCardCell {
public:
    static constexpr char reuseIdentifier[] = "JOVArticleTableViewCell";

    explicit JOVArticleTableViewCell(std::string identifier = reuseIdentifier)
        : JOVDetailCardCell(std::move(identifier), "~暂无活动~")
    {
    }
    std::string className() const override { return "JOVArticleTableViewCell"; }

    platform::ui::Label& category_nameLab();
    platform::ui::Label& post_titleLab();

private:
    std::shared_ptr<platform::ui::Label> m_categoryNameLab;
    std::shared_ptr<platform::ui::Label> m_postTitleLab;
};
