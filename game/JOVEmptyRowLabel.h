#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>

// The grey line that an empty tab of a game's detail page shows at the top of its one row.
class JOVEmptyRowLabel : public platform::ui::Label {
public:
    explicit JOVEmptyRowLabel(const std::string& text);

    std::string className() const override { return "JOVEmptyRowLabel"; }

    // A new one across the whole width of `contentView`, at its top, 400 design pixels high.
    static std::shared_ptr<JOVEmptyRowLabel> addTo(platform::ui::View& contentView, const std::string& text);
};
