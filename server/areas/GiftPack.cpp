/*
 * Turns fixture entries into gift packs, tells whether a pack's validity is over, and derives the
 * codes of claims made before the demo began. Those codes are computed from the pack's id and the
 * user's id instead of being stored, so they come out the same after a restart.
 */
#include "server/areas/GiftPack.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace demo {

namespace {

// A number is taken as its JSON text, so an id written 12 or "12" gives the same string. A missing
// key or another type gives empty text.
std::string packText(const nlohmann::json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end())
        return {};
    if (found->is_string())
        return found->get<std::string>();
    return found->is_number() ? found->dump() : std::string();
}

// A whole number of the entry; 0 when it has none.
long long packWholeNumber(const nlohmann::json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

// The letters of the pools' codes: no 0, 1, I or O, which read alike.
constexpr std::string_view kCodeLetters = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

} // namespace

std::optional<GiftPack> GiftPack::fromJson(const nlohmann::json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    GiftPack pack {
        .giftId = packText(entry, "gift_id"),
        .gameId = packText(entry, "game_id"),
        .name = packText(entry, "giftbag_name"),
        .version = packText(entry, "giftbag_version"),
        .digest = packText(entry, "digest"),
        .desribe = packText(entry, "desribe"),
        .notice = packText(entry, "notice"),
        .competence = packText(entry, "competence"),
        .startTime = packWholeNumber(entry, "start_time"),
        .endTime = packWholeNumber(entry, "end_time"),
        .vip = packText(entry, "vip"),
        .icon = packText(entry, "icon"),
        .codes = {},
        .handedOut = 0,
    };
    if (pack.giftId.empty() || pack.gameId.empty())
        return std::nullopt;
    if (const auto codes = entry.find("codes"); codes != entry.end() && codes->is_array()) {
        for (const auto& code : *codes) {
            if (code.is_string() && !code.get<std::string>().empty())
                pack.codes.push_back(code.get<std::string>());
        }
    }
    // Clamped after the codes are read, since the limit is the number of codes kept: 8 handed out
    // of 5 codes becomes 5, and a negative number becomes 0.
    pack.handedOut = static_cast<std::size_t>(std::clamp<long long>(packWholeNumber(entry, "handed_out"), 0, static_cast<long long>(pack.codes.size())));
    return pack;
}

bool GiftPack::hasEnded(long long now) const
{
    // The end itself still counts as valid: with an end of 100, the pack runs at 100 and is over
    // at 101.
    return endTime != 0 && endTime < now;
}

std::string GiftPack::seededCodeFor(const std::string& userId) const
{
    if (codes.empty())
        return {};
    // The prefix runs up to and including the first dash of the first code; a pool code without a
    // dash gives none.
    const auto dash = codes.front().find('-');
    const std::string prefix = dash == std::string::npos ? std::string() : codes.front().substr(0, dash + 1);
    for (unsigned attempt = 0;; ++attempt) {
        // The attempt number changes the hash when a code turns out to be in the pool; without it
        // the loop would produce the same code forever.
        const std::string seed = giftId + "\n" + userId + "\n" + std::to_string(attempt);
        std::array<unsigned char, EVP_MAX_MD_SIZE> hash {};
        unsigned length = 0;
        EVP_Digest(seed.data(), seed.size(), hash.data(), &length, EVP_sha256(), nullptr);
        std::string code = prefix;
        for (std::size_t i = 0; i < 8; ++i) {
            if (i == 4)
                code += '-';
            code += kCodeLetters[hash[i] % kCodeLetters.size()];
        }
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            return code;
    }
}

} // namespace demo
