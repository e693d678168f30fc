#pragma once

#include "foundation/store/Text.h"

#include <optional>
#include <string>
#include <string_view>

// The app's text codecs: the MD5 of request signatures and order checks, Base64 between text, bytes
// and Base64 text, single DES, and a few random and time-based numbers. Byte strings are carried in
// std::string, whatever their content. Nothing here throws; a failure gives nothing.
//
// Thread-safe: the shared decoding table and the cipher provider are made once, on first use.
class CommonFunc {
public:
    CommonFunc() = delete;

    // The MD5 of the text's bytes as 32 lower-case hexadecimal digits.
    static std::string md5(std::string_view text);

    // Base64 of the text's bytes; absent or empty text gives "".
    static std::string base64StringFromText(const Text& text);
    // The text that Base64 text holds; absent or empty text gives "". Nothing when the Base64 cannot
    // be decoded or its bytes are not UTF-8.
    static std::optional<std::string> textFromBase64String(const Text& text);

    // Standard Base64 with "=" padding and no line breaks.
    static std::string base64EncodedStringFrom(std::string_view bytes);
    // Lenient decoding: white space and "=" are skipped wherever they stand. Nothing for text that is
    // not ASCII, holds any other character outside the alphabet, or leaves a single character over.
    static std::optional<std::string> dataWithBase64EncodedString(std::string_view text);

    // Single DES, ECB, PKCS#7 padding. The key's first 8 bytes are the DES key, padded with zero
    // bytes when shorter. Nothing when the cipher fails (for decryption: a length that is not a whole
    // number of blocks, or bad padding).
    static std::optional<std::string> DESEncrypt(std::string_view data, std::string_view key);
    static std::optional<std::string> DESDecrypt(std::string_view data, std::string_view key);

    // The current local time as "yyMMddHHmmssSSS", cut to whole seconds: the last three digits are
    // always "000", so two calls within one second give the same number.
    static std::string generateTradeNO();
    // A random number from 100001 to 999999, as decimal text.
    static std::string accountRandom();
    // A random number from low to high, both included. Bounds given the wrong way round are taken
    // the right way round.
    static int getRandomNumber(int low, int high);
};
