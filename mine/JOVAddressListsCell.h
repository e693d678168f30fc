#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui

struct ReceiveAddressModel;

// The one row of the shipping address list: the consignee, the phone, the region and the detail with
// the drop-down arrow; or the list's empty text "暂无地址", which lies below the row's lower edge, in
// the table under it, since rows do not clip. Each part is made on first access; each fill hides the
// empty text first.
class JOVAddressListsCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVAddressListsCell";
    static constexpr const char* emptyText = "暂无地址";

    JOVAddressListsCell();
    std::string className() const override { return "JOVAddressListsCell"; }

    platform::ui::Label& nameLab();
    platform::ui::Label& phoneLab();
    platform::ui::Label& addressLab();
    platform::ui::ImageView& arrowImgView();
    platform::ui::View& lineView();
    platform::ui::Label& emptyLab();

    void showEmpty();
    // `isLastRow` hides the line below the row.
    void showAddress(const ReceiveAddressModel& address, bool isLastRow);

private:
    std::shared_ptr<platform::ui::Label> m_nameLab;
    std::shared_ptr<platform::ui::Label> m_phoneLab;
    std::shared_ptr<platform::ui::Label> m_addressLab;
    std::shared_ptr<platform::ui::ImageView> m_arrowImgView;
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
