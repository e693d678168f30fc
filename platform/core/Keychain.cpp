#include "platform/core/Keychain.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace platform::core {

namespace {

// Item data is arbitrary bytes; hex keeps the file valid JSON whatever they are.
std::string toHex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xf]);
    }
    return hex;
}

std::optional<std::string> fromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

} // namespace

struct Keychain::Contents {
    nlohmann::json items = nlohmann::json::object();

    static std::string key(const std::string& service, const std::string& account)
    {
        return service + '\n' + account;
    }
};

Keychain::Keychain(std::filesystem::path file)
    : m_file(std::move(file))
{
}

Keychain& Keychain::current()
{
    return *Environment::current().keychain;
}

Keychain::Contents Keychain::read() const
{
    Contents contents;
    auto text = FileIO::read(m_file);
    if (!text)
        return contents;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::error("keychain file " + m_file.string() + " is damaged; reading it as empty");
        return contents;
    }
    contents.items = std::move(parsed);
    return contents;
}

bool Keychain::write(const Contents& contents)
{
    using std::filesystem::perms;
    return FileIO::writeAtomically(m_file, contents.items.dump(2), perms::owner_read | perms::owner_write);
}

Keychain::Status Keychain::add(const std::string& service, const std::string& account, const std::string& data)
{
    if (m_failsWrites)
        return Status::writeFailed;
    auto contents = read();
    const auto key = Contents::key(service, account);
    if (contents.items.contains(key))
        return Status::duplicateItem;
    contents.items[key] = toHex(data);
    return write(contents) ? Status::success : Status::writeFailed;
}

std::optional<std::string> Keychain::load(const std::string& service, const std::string& account) const
{
    const auto contents = read();
    const auto found = contents.items.find(Contents::key(service, account));
    if (found == contents.items.end() || !found->is_string())
        return std::nullopt;
    return fromHex(found->get<std::string>());
}

Keychain::Status Keychain::remove(const std::string& service, const std::string& account)
{
    if (m_failsWrites)
        return Status::writeFailed;
    auto contents = read();
    if (contents.items.erase(Contents::key(service, account)) == 0)
        return Status::itemNotFound;
    return write(contents) ? Status::success : Status::writeFailed;
}

} // namespace platform::core
