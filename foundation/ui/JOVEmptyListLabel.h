#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>

// The grey text of a list's one empty row ("~空空如也~", "暂无消息", ...): centred across the row, 450
// design pixels below its top and 50 high. A row shorter than that shows it below itself, in the
// empty table, as rows do not clip.
class JOVEmptyListLabel : public platform::ui::Label {
public:
    explicit JOVEmptyListLabel(const std::string& text);

    std::string className() const override { return "JOVEmptyListLabel"; }

    // A new one in `contentView`, placed as above.
    static std::shared_ptr<JOVEmptyListLabel> addTo(platform::ui::View& contentView, const std::string& text);
};
