#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>
#include <string>

namespace platform::ui {
class Label;
}

// What the article and server rows of a game's detail page share: the grey card across the row, 30
// design pixels in from each side, which the rows of one list join into one card with rounded ends,
// and the grey line of an empty list. Both are made on first use.
class JOVDetailCardCell : public JOVBaseCell {
public:
    JOVDetailCardCell(std::string reuseIdentifier, std::string emptyText);

    platform::ui::View& baseView();
    platform::ui::Label& emptyLab();

private:
    std::string m_emptyText;
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
