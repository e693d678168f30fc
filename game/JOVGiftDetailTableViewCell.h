#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class Label;
}

// The one row of a section of the gift instructions pop-up: the section's text over as many lines
// as it needs. The pop-up fills it and sets the label's height; the label is made on first use.
class JOVGiftDetailTableViewCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVGiftDetailTableViewCell";

    explicit JOVGiftDetailTableViewCell(std::string identifier = reuseIdentifier)
        : JOVBaseCell(std::move(identifier))
    {
    }
    std::string className() const override { return "JOVGiftDetailTableViewCell"; }

    platform::ui::Label& contentLab();

private:
    std::shared_ptr<platform::ui::Label> m_contentLab;
};
