#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::core {

// Generic-password items by service and account, kept in a file only the owner can read (0600).
// Main thread only.
class Keychain {
public:
    enum class Status { success, duplicateItem, itemNotFound, writeFailed };

    explicit Keychain(std::filesystem::path file);

    static Keychain& current();

    Status add(const std::string& service, const std::string& account, const std::string& data);
    std::optional<std::string> load(const std::string& service, const std::string& account) const;
    Status remove(const std::string& service, const std::string& account);

    // Makes every add and remove fail, as a locked or broken keychain would.
    void setFailsWrites(bool fails) { m_failsWrites = fails; }

private:
    struct Contents;
    Contents read() const;
    bool write(const Contents& contents);

    std::filesystem::path m_file;
    bool m_failsWrites { false };
};

} // namespace platform::core
