#include "platform/core/JsonReader.h"

#include "platform/core/Hex.h"
#include "platform/core/Unicode.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace platform::core {

namespace {

bool isJsonDigit(char c) { return c >= '0' && c <= '9'; }

void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// A number's text as a double, as nlohmann reads it: correctly rounded, an overflow infinite and
// an underflow the nearest value (zero or subnormal).
double floatingValue(const char* start, const char* end)
{
    double value = 0;
    const auto [stop, error] = std::from_chars(start, end, value);
    if (error != std::errc::result_out_of_range)
        return value;
    // Out of range: strtod tells an overflow (infinite) from an underflow, in the locale's own
    // decimal point, as nlohmann hands it the text.
    std::string text(start, end);
    if (const char point = *std::localeconv()->decimal_point; point != '.') {
        for (auto& c : text) {
            if (c == '.')
                c = point;
        }
    }
    return std::strtod(text.c_str(), nullptr);
}

template<typename Json>
class TextReader {
public:
    using String = typename Json::string_t;

    TextReader(std::string_view text, int maximumNesting)
        : m_at(text.data())
        , m_end(text.data() + text.size())
        , m_maximumNesting(maximumNesting)
    {
    }

    std::optional<Json> readWhole()
    {
        // A byte-order mark may open the text; a byte that begins one must complete it.
        if (m_at != m_end && static_cast<unsigned char>(*m_at) == 0xEF) {
            if (m_end - m_at < 3 || static_cast<unsigned char>(m_at[1]) != 0xBB || static_cast<unsigned char>(m_at[2]) != 0xBF)
                return std::nullopt;
            m_at += 3;
        }
        Json value;
        if (!readValue(value, 0))
            return std::nullopt;
        skipWhitespace();
        // nlohmann reads a NUL byte as the end of the text, whatever follows it.
        if (m_at != m_end && *m_at != '\0')
            return std::nullopt;
        return value;
    }

private:
    void skipWhitespace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool next(char c)
    {
        skipWhitespace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // `depth`: how many objects and arrays are open around the value.
    bool readValue(Json& out, int depth)
    {
        skipWhitespace();
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return readObject(out, depth);
        case '[':
            return readArray(out, depth);
        case '"': {
            String text;
            if (!readString(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return readWord("true", out, true);
        case 'f':
            return readWord("false", out, false);
        case 'n':
            return readWord("null", out, nullptr);
        default:
            return (*m_at == '-' || isJsonDigit(*m_at)) && readNumber(out);
        }
    }

    template<typename Value>
    bool readWord(std::string_view word, Json& out, Value value)
    {
        if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        out = value;
        return true;
    }

    bool readObject(Json& out, int depth)
    {
        if (depth >= m_maximumNesting)
            return false;
        ++m_at;
        out = Json::object();
        auto& members = out.template get_ref<typename Json::object_t&>();
        if (next('}'))
            return true;
        while (true) {
            skipWhitespace();
            if (m_at == m_end || *m_at != '"')
                return false;
            String key;
            if (!readString(key) || !next(':'))
                return false;
            Json member;
            if (!readValue(member, depth + 1))
                return false;
            // A key given twice keeps its last value, as nlohmann's parser leaves it.
            members[std::move(key)] = std::move(member);
            if (next(','))
                continue;
            return next('}');
        }
    }

    bool readArray(Json& out, int depth)
    {
        if (depth >= m_maximumNesting)
            return false;
        ++m_at;
        out = Json::array();
        auto& items = out.template get_ref<typename Json::array_t&>();
        if (next(']'))
            return true;
        while (true) {
            items.emplace_back();
            if (!readValue(items.back(), depth + 1))
                return false;
            if (next(','))
                continue;
            return next(']');
        }
    }

    // From the opening quote: runs of bytes that stand for themselves are copied whole.
    bool readString(String& out)
    {
        ++m_at;
        const char* run = m_at;
        while (m_at != m_end) {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                out.append(run, m_at);
                ++m_at;
                return true;
            }
            if (c == '\\') {
                out.append(run, m_at);
                if (!readEscape(out))
                    return false;
                run = m_at;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_at;
            } else {
                // Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
                const auto character = Unicode::decode(std::string_view(m_at, static_cast<std::size_t>(m_end - m_at)), 0);
                if (!character.valid)
                    return false;
                m_at += character.size;
            }
        }
        return false;
    }

    // From the backslash.
    bool readEscape(String& out)
    {
        ++m_at;
        if (m_at == m_end)
            return false;
        switch (*m_at++) {
        case '"':
            out.push_back('"');
            return true;
        case '\\':
            out.push_back('\\');
            return true;
        case '/':
            out.push_back('/');
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            return readCodePoint(out);
        default:
            return false;
        }
    }

    // After "\u": a character, or a surrogate pair written as two escapes; a lone surrogate is refused.
    bool readCodePoint(String& out)
    {
        const int unit = readHexUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            appendUtf8(out, static_cast<std::uint32_t>(unit));
            return true;
        }
        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
            return false;
        m_at += 2;
        const int low = readHexUnit();
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        appendUtf8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00));
        return true;
    }

    int readHexUnit()
    {
        if (m_end - m_at < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex::digitValue(m_at[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        m_at += 4;
        return unit;
    }

    void skipDigits()
    {
        while (m_at != m_end && isJsonDigit(*m_at))
            ++m_at;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number is unsigned, or signed when
    // negative, while it fits in 64 bits; any other number is a double, which must be finite.
    bool readNumber(Json& out)
    {
        const char* start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        if (m_at == m_end || !isJsonDigit(*m_at))
            return false;
        if (*m_at++ != '0')
            skipDigits();
        bool whole = true;
        if (m_at != m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            if (m_at == m_end || !isJsonDigit(*m_at))
                return false;
            skipDigits();
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !isJsonDigit(*m_at))
                return false;
            skipDigits();
        }
        if (whole && negative) {
            std::int64_t value = 0;
            if (std::from_chars(start, m_at, value).ec == std::errc()) {
                out = static_cast<typename Json::number_integer_t>(value);
                return true;
            }
        } else if (whole) {
            std::uint64_t value = 0;
            if (std::from_chars(start, m_at, value).ec == std::errc()) {
                out = static_cast<typename Json::number_unsigned_t>(value);
                return true;
            }
        }
        const double value = floatingValue(start, m_at);
        if (!std::isfinite(value))
            return false;
        out = static_cast<typename Json::number_float_t>(value);
        return true;
    }

    const char* m_at;
    const char* const m_end;
    const int m_maximumNesting;
};

} // namespace

template<typename Json>
std::optional<Json> JsonReader::read(std::string_view text, int maximumNesting)
{
    return TextReader<Json>(text, maximumNesting).readWhole();
}

template std::optional<nlohmann::json> JsonReader::read<nlohmann::json>(std::string_view, int);
template std::optional<nlohmann::ordered_json> JsonReader::read<nlohmann::ordered_json>(std::string_view, int);

} // namespace platform::core
