#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <array>
#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui
struct JOVRecGameListsModel;

// A row of the hot and new games: icon, name, genre-and-server line, up to three coloured tags
// fitted to the room between the name's left edge and the round mark, and the mark itself ("下载",
// grey without a package, in mode "1"; "去玩" in mode "2"), which only shows and takes no tap. A
// record without id or name shows the row "暂无游戏".
class JOVTabGameHotNewBaseViewCell : public platform::ui::CollectionViewCell {
public:
    static constexpr char emptyText[] = "暂无游戏";
    static constexpr std::size_t typeLineLimit = 26;

    JOVTabGameHotNewBaseViewCell();

    std::string className() const override { return "JOVTabGameHotNewBaseViewCell"; }

    void setTabGameHotNewViewCellWithModel(const JOVRecGameListsModel& model);

    const platform::ui::Label& emptyLab() const { return *m_emptyLab; }
    const platform::ui::ImageView& iconImgView() const { return *m_iconImgView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& game_type_nameLab() const { return *m_gameTypeNameLab; }
    // tag_name1Lab ... tag_name3Lab.
    const platform::ui::Label& tagLab(std::size_t index) const { return *m_tagLabs.at(index); }
    const platform::ui::Button& downloadBtn() const { return *m_downloadBtn; }

private:
    void setMainView();
    void fillMark(const JOVRecGameListsModel& model);
    void fitTags(const JOVRecGameListsModel& model);

    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_gameTypeNameLab;
    std::array<std::shared_ptr<platform::ui::Label>, 3> m_tagLabs;
    std::shared_ptr<platform::ui::Button> m_downloadBtn;
};
