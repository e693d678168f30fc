#include "platform/web/UserAgentText.h"

#include <cctype>
#include <cstddef>

namespace platform::web {

namespace {

bool isTokenCharacter(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
        return true;
    for (const char allowed : std::string_view("!#$%&'*+-.^_`|~")) {
        if (c == allowed)
            return true;
    }
    return false;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads a token at `at`; false when there is none.
bool readToken(std::string_view text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && isTokenCharacter(text[at]))
        ++at;
    return at > start;
}

// Reads a comment starting at the "(" at `at`, nested ones included; false when it does not close.
bool readComment(std::string_view text, std::size_t& at)
{
    int depth = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '\\') {
            if (at + 1 >= text.size())
                return false;
            at += 2;
            continue;
        }
        ++at;
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return true;
        else if (c < 0x20 && c != '\t')
            return false;
        else if (c == 0x7f)
            return false;
    }
    return false;
}

} // namespace

bool UserAgentText::isValid(std::string_view agent)
{
    std::size_t at = 0;
    bool first = true;
    while (at < agent.size()) {
        if (!first) {
            if (!isBlank(agent[at]))
                return false;
            while (at < agent.size() && isBlank(agent[at]))
                ++at;
            if (at == agent.size())
                return false;
        }
        if (agent[at] == '(') {
            if (first || !readComment(agent, at))
                return false;
        } else {
            if (!readToken(agent, at))
                return false;
            if (at < agent.size() && agent[at] == '/') {
                ++at;
                if (!readToken(agent, at))
                    return false;
            }
        }
        first = false;
    }
    return !first;
}

} // namespace platform::web
