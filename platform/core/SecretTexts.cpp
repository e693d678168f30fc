#include "platform/core/SecretTexts.h"

#include "platform/core/Environment.h"

#include <openssl/evp.h>

#include <algorithm>

namespace platform::core {

namespace {

std::string base64(const std::string& bytes)
{
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(std::max(length, 0)));
    return encoded;
}

void replaceAll(std::string& text, const std::string& secret)
{
    if (secret.empty())
        return;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + sizeof SecretTexts::mask - 1))
        text.replace(at, secret.size(), SecretTexts::mask);
}

} // namespace

SecretTexts& SecretTexts::current()
{
    return *Environment::current().shared<SecretTexts>();
}

std::string SecretTexts::maskedIfInstalled(std::string text)
{
    if (!Environment::isInstalled())
        return text;
    return current().masked(std::move(text));
}

void SecretTexts::setSource(const std::string& name, std::function<std::vector<std::string>()> source)
{
    m_sources[name] = std::move(source);
}

std::string SecretTexts::masked(std::string text) const
{
    for (const auto& [name, source] : m_sources) {
        for (const auto& secret : source()) {
            if (secret.empty())
                continue;
            replaceAll(text, secret);
            for (const auto& run : encodedRuns(secret))
                replaceAll(text, run);
        }
    }
    return text;
}

std::vector<std::string> SecretTexts::encodedRuns(const std::string& secret)
{
    std::vector<std::string> runs;
    for (std::size_t lead = 0; lead < 3; ++lead) {
        // Encoded after `lead` other bytes, the secret's bits start at bit 8 * lead; a character is
        // the secret's own when all six of its bits are.
        const std::string encoded = base64(std::string(lead, '\0') + secret);
        const std::size_t first = (8 * lead + 5) / 6;
        const std::size_t end = (8 * (lead + secret.size())) / 6;
        if (end > first && end - first >= shortestEncodedRun)
            runs.push_back(encoded.substr(first, end - first));
    }
    return runs;
}

} // namespace platform::core
