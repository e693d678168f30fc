#include "foundation/store/Text.h"

#include <iomanip>
#include <ostream>

Text::Text(const char* value)
{
    if (value)
        m_value = std::string(value);
}

const std::string& Text::str() const
{
    static const std::string empty;
    return m_value ? *m_value : empty;
}

std::ostream& operator<<(std::ostream& stream, const Text& text)
{
    if (!text.isPresent())
        return stream << "(absent)";
    return stream << std::quoted(text.str());
}
