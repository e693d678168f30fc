#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// A text value of a server record or a stored setting that remembers whether it was given at all.
// The server's missing or null entries and the store's absent keys are "absent", which is not the
// same as the empty text: a record may rely on the difference. Whatever shows or sends a value
// takes str(), where absent reads as "".
//
// Equality compares presence too, so an absent value never equals "" or "1"; isEmpty() is the test
// for "nothing to show".
class Text {
public:
    Text() = default;
    Text(std::string value)
        : m_value(std::move(value))
    {
    }
    // A null pointer gives the absent value rather than undefined behaviour.
    Text(const char* value);
    Text(std::optional<std::string> value)
        : m_value(std::move(value))
    {
    }

    bool isPresent() const { return m_value.has_value(); }
    // Absent or the empty text.
    bool isEmpty() const { return !m_value || m_value->empty(); }
    // The value, or the empty text when absent.
    const std::string& str() const;
    const std::optional<std::string>& optional() const { return m_value; }

    friend bool operator==(const Text&, const Text&) = default;
    // Absent prints as (absent), a value in quotes, so test failures tell the two apart.
    friend std::ostream& operator<<(std::ostream& stream, const Text& text);

private:
    std::optional<std::string> m_value;
};
