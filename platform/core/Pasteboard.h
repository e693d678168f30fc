#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::core {

// The general pasteboard. A write can fail (as a restricted one does), so callers read back. It keeps
// its text itself, or, while a shared clipboard is set (the desktop's, when the app runs in a window),
// there, so that what the app copies can be pasted elsewhere and the other way round. Main thread only.
class Pasteboard {
public:
    // A clipboard outside the app.
    class SharedClipboard {
    public:
        virtual ~SharedClipboard() = default;
        virtual bool write(const std::string& text) = 0;
        virtual std::optional<std::string> read() const = 0;
    };

    static Pasteboard& current();

    void setString(const std::string& text);
    std::optional<std::string> string() const;

    void setFailsWrites(bool fails) { m_failsWrites = fails; }
    // Null keeps the text in the pasteboard again.
    void setSharedClipboard(std::shared_ptr<SharedClipboard> clipboard) { m_shared = std::move(clipboard); }

private:
    std::optional<std::string> m_text;
    bool m_failsWrites { false };
    std::shared_ptr<SharedClipboard> m_shared;
};

} // namespace platform::core
