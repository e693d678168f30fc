#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui
struct JOVTabGameServerModel;

// A row of the upcoming or opened servers: the game's icon and name, the opening time (blue) with
// the server's name, up to three coloured tags fitted to the room left of the button, and the
// button: the start reminder ("提醒" / "取消") on an upcoming row, a disabled "下载" or "去玩" on an
// opened one.
class JOVTabGameServer1Cell : public platform::ui::CollectionViewCell {
public:
    JOVTabGameServer1Cell();

    std::string className() const override { return "JOVTabGameServer1Cell"; }

    // `type` is the list's ServerListType.
    void setTabGameServerCellWithModel(const JOVTabGameServerModel& model, const std::string& type);

    // The room for the tags on a screen `screenWidth` wide, for a record with `count` tag entries
    // (every entry counts, also those past the third).
    static double tagRoom(double screenWidth, std::size_t count, const std::string& type);

    // What the button's tap does; the list sets it when it hands the row out.
    std::function<void(platform::ui::Button&)> onDownBtn;

    platform::ui::Button& downBtn() { return *m_downBtn; }
    const platform::ui::ImageView& iconView() const { return *m_iconView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& timeLab() const { return *m_timeLab; }
    // tag1Lab ... tag3Lab.
    const platform::ui::Label& tagLab(std::size_t index) const { return *m_tagLabs.at(index); }

private:
    void fillButton(const JOVTabGameServerModel& model, const std::string& type);
    void fitTags(const JOVTabGameServerModel& model, const std::string& type);

    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Button> m_downBtn;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::array<std::shared_ptr<platform::ui::Label>, 3> m_tagLabs;
};
