#pragma once

#include <optional>
#include <string>

namespace platform::web {

// What a page got back from an alert, confirm or text input panel. Only the first answer counts,
// as the page's script resumes once; until then the panel is still open.
struct JavaScriptPanelReply {
    bool answered { false };
    // Confirm panels: the user's choice.
    bool confirmed { false };
    // Text input panels: the text entered, or nothing when the panel was dismissed.
    std::optional<std::string> text;
};

} // namespace platform::web
