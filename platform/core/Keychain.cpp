#include "platform/core/Keychain.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Hex.h"
#include "platform/core/Log.h"
#include "platform/core/SafeJson.h"

#include <nlohmann/json.hpp>

namespace platform::core {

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
    auto parsed = SafeJson::parse(*text);
    if (!parsed || !parsed->is_object()) {
        Log::error("keychain file " + m_file.string() + " is damaged; reading it as empty, the file kept as .damaged");
        FileIO::setAside(m_file);
        return contents;
    }
    contents.items = std::move(*parsed);
    return contents;
}

bool Keychain::write(const Contents& contents)
{
    const auto text = SafeJson::write(contents.items, 2);
    return text && FileIO::writeAtomically(m_file, *text, FileIO::privateFile);
}

Keychain::Status Keychain::add(const std::string& service, const std::string& account, const std::string& data)
{
    if (m_failsWrites)
        return Status::writeFailed;
    auto contents = read();
    const auto key = Contents::key(service, account);
    if (contents.items.contains(key))
        return Status::duplicateItem;
    // Item data is arbitrary bytes; hex keeps the file valid JSON whatever they are.
    contents.items[key] = Hex::encode(data);
    return write(contents) ? Status::success : Status::writeFailed;
}

std::optional<std::string> Keychain::load(const std::string& service, const std::string& account) const
{
    const auto contents = read();
    const auto found = contents.items.find(Contents::key(service, account));
    if (found == contents.items.end() || !found->is_string())
        return std::nullopt;
    return Hex::decode(found->get<std::string>());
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
