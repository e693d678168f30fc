#pragma once

#include "game/JOVDetailCardCell.h"

// A row of the "开服" tab of a game's detail page: a dot coloured by the opening's day, the opening
// time and the server's name. The page fills it; the views are made on first use.
class JOVServerTableViewCell : public JOVDetailCardCell {
public:
    static constexpr char reuseIdentifier[] = "JOVServerTableViewCell";

    explicit JOVServerTableViewCell(std::string identifier = reuseIdentifier)
        : JOVDetailCardCell(std::move(identifier), "~暂无开服~")
    {
    }
    std::string className() const override { return "JOVServerTableViewCell"; }

    platform::ui::View& pointView();
    platform::ui::Label& start_timeLab();
    platform::ui::Label& server_nameLab();

private:
    std::shared_ptr<platform::ui::View> m_pointView;
    std::shared_ptr<platform::ui::Label> m_startTimeLab;
    std::shared_ptr<platform::ui::Label> m_serverNameLab;
};
