#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVTabGameServerModel;

// A tile of today's servers: the game's icon, name and type, and below them the server's name on a
// pale blue band.
class JOVTabGameServerCell : public platform::ui::CollectionViewCell {
public:
    JOVTabGameServerCell();

    std::string className() const override { return "JOVTabGameServerCell"; }

    void setTabGameServerCellWithModel(const JOVTabGameServerModel& model);

    const platform::ui::ImageView& iconView() const { return *m_iconView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& typeLab() const { return *m_typeLab; }
    const platform::ui::Label& server_nameLab() const { return *m_serverNameLab; }

private:
    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_typeLab;
    std::shared_ptr<platform::ui::Label> m_serverNameLab;
};
