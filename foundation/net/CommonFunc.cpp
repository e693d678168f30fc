#include "foundation/net/CommonFunc.h"

#include "platform/core/Hex.h"
#include "platform/core/Log.h"
#include "platform/core/Unicode.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What a character means to the decoder: a 6-bit value, or one of these.
constexpr std::int8_t skipped = -1;
constexpr std::int8_t invalid = -2;

const std::array<std::int8_t, 256>& base64DecodingTable()
{
    // Every byte of 0x80 and above is invalid, which is how text that is not ASCII fails.
    static const auto table = [] {
        std::array<std::int8_t, 256> values {};
        values.fill(invalid);
        for (int index = 0; index < 64; ++index)
            values[static_cast<unsigned char>(base64Alphabet[index])] = static_cast<std::int8_t>(index);
        for (unsigned char space : { ' ', '\t', '\n', '\v', '\f', '\r' })
            values[space] = skipped;
        values['='] = skipped;
        return values;
    }();
    return table;
}

// DES lives in OpenSSL's legacy provider, which is loaded once, when the cipher is first needed. The
// default provider stays available beside it for everything else.
const EVP_CIPHER* desCipher()
{
    static const EVP_CIPHER* cipher = []() -> const EVP_CIPHER* {
        if (!OSSL_PROVIDER_try_load(nullptr, "legacy", 1)) {
            platform::core::Log::error("OpenSSL's legacy provider cannot be loaded; DES is not available");
            return nullptr;
        }
        auto* fetched = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        if (!fetched)
            platform::core::Log::error("OpenSSL offers no DES-ECB cipher");
        return fetched;
    }();
    return cipher;
}

// Fetched once: every request's signature is a digest, and looking the algorithm up again for each
// costs more than the digest itself.
const EVP_MD* md5Digest()
{
    static const EVP_MD* digest = []() -> const EVP_MD* {
        auto* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    return digest;
}

std::optional<std::string> runDes(std::string_view data, std::string_view key, bool encrypt)
{
    const auto* cipher = desCipher();
    // The cipher works on int lengths; room for one block of padding is needed on top.
    if (!cipher || data.size() > static_cast<std::size_t>(INT_MAX) - 16)
        return std::nullopt;

    std::array<unsigned char, 8> keyBytes {};
    std::copy_n(key.begin(), std::min(key.size(), keyBytes.size()), keyBytes.begin());

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex2(context.get(), cipher, keyBytes.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1)
        return std::nullopt;

    std::string output(data.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

std::uint32_t random32()
{
    std::uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
        static thread_local std::random_device device;
        value = device();
    }
    return value;
}

} // namespace

std::string CommonFunc::md5(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, md5Digest(), nullptr) != 1) {
        platform::core::Log::error("MD5 digest failed");
        return {};
    }
    return platform::core::Hex::encode({ reinterpret_cast<const char*>(digest.data()), length });
}

std::string CommonFunc::base64StringFromText(const Text& text)
{
    if (text.isEmpty())
        return {};
    return base64EncodedStringFrom(text.str());
}

std::optional<std::string> CommonFunc::textFromBase64String(const Text& text)
{
    if (text.isEmpty())
        return std::string();
    auto bytes = dataWithBase64EncodedString(text.str());
    if (!bytes || !platform::core::Unicode::isValidUtf8(*bytes))
        return std::nullopt;
    return bytes;
}

std::string CommonFunc::base64EncodedStringFrom(std::string_view bytes)
{
    std::string encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        const std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16
            | static_cast<unsigned char>(bytes[index + 1]) << 8 | static_cast<unsigned char>(bytes[index + 2]);
        encoded.push_back(base64Alphabet[(group >> 18) & 0x3f]);
        encoded.push_back(base64Alphabet[(group >> 12) & 0x3f]);
        encoded.push_back(base64Alphabet[(group >> 6) & 0x3f]);
        encoded.push_back(base64Alphabet[group & 0x3f]);
    }
    const std::size_t left = bytes.size() - index;
    if (left > 0) {
        std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16;
        if (left == 2)
            group |= static_cast<unsigned char>(bytes[index + 1]) << 8;
        encoded.push_back(base64Alphabet[(group >> 18) & 0x3f]);
        encoded.push_back(base64Alphabet[(group >> 12) & 0x3f]);
        encoded.push_back(left == 2 ? base64Alphabet[(group >> 6) & 0x3f] : '=');
        encoded.push_back('=');
    }
    return encoded;
}

std::optional<std::string> CommonFunc::dataWithBase64EncodedString(std::string_view text)
{
    const auto& table = base64DecodingTable();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (char character : text) {
        const auto value = table[static_cast<unsigned char>(character)];
        if (value == skipped)
            continue;
        if (value == invalid)
            return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>(group >> 8 & 0xff));
            bytes.push_back(static_cast<char>(group & 0xff));
            group = 0;
            count = 0;
        }
    }
    switch (count) {
    case 1:
        // Six bits cannot make a byte.
        return std::nullopt;
    case 2:
        bytes.push_back(static_cast<char>(group >> 4));
        break;
    case 3:
        bytes.push_back(static_cast<char>(group >> 10));
        bytes.push_back(static_cast<char>(group >> 2 & 0xff));
        break;
    default:
        break;
    }
    return bytes;
}

std::optional<std::string> CommonFunc::DESEncrypt(std::string_view data, std::string_view key)
{
    return runDes(data, key, true);
}

std::optional<std::string> CommonFunc::DESDecrypt(std::string_view data, std::string_view key)
{
    return runDes(data, key, false);
}

std::string CommonFunc::generateTradeNO()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    localtime_r(&now, &local);
    char text[16] {};
    std::strftime(text, sizeof text, "%y%m%d%H%M%S", &local);
    return std::string(text) + "000";
}

std::string CommonFunc::accountRandom()
{
    return std::to_string(getRandomNumber(100001, 999999));
}

int CommonFunc::getRandomNumber(int low, int high)
{
    if (high < low)
        std::swap(low, high);
    // Computed in 64 bits so that the widest range, every int, neither overflows nor divides by zero.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(random32() % span));
}
