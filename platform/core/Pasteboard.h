#pragma once

#include <optional>
#include <string>

namespace platform::core {

// The general pasteboard. A write can fail (as a restricted one does), so callers read back.
class Pasteboard {
public:
    static Pasteboard& current();

    void setString(const std::string& text);
    std::optional<std::string> string() const { return m_text; }

    void setFailsWrites(bool fails) { m_failsWrites = fails; }

private:
    std::optional<std::string> m_text;
    bool m_failsWrites { false };
};

} // namespace platform::core
