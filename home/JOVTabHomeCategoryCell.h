#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <array>
#include <memory>
#include <string>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVTabGameCategoryModel;

// A game of the categories page: icon, name, the type line (type, then by the game's kind its size
// and download count or its player count, the count in orange) and up to three coloured tags that
// share the row's room. A record without id or name leaves only the bottom rule.
class JOVTabHomeCategoryCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVTabHomeCategoryCell";
    static constexpr char countColor[] = "#FF7E00";

    JOVTabHomeCategoryCell();
    std::string className() const override { return "JOVTabHomeCategoryCell"; }

    void setTabHomeCategoryCellWithModel(const JOVTabGameCategoryModel& model);

    // The type line's text: "角色扮演 | 1.2G  | 125800人下载", "休闲益智 | 98300人在玩".
    static std::string typeLineOf(const JOVTabGameCategoryModel& model);

    const platform::ui::ImageView& iconImgView() const { return *m_iconImgView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& game_type_nameLab() const { return *m_gameTypeNameLab; }
    // tag_name1Lab ... tag_name3Lab.
    const platform::ui::Label& tagLab(std::size_t index) const { return *m_tagLabs.at(index); }

private:
    void setMainView();
    void fitTags(const JOVTabGameCategoryModel& model);

    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_gameTypeNameLab;
    std::array<std::shared_ptr<platform::ui::Label>, 3> m_tagLabs;
};
