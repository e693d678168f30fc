#include "platform/core/PropertyList.h"

#include "platform/core/FileIO.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace platform::core {

namespace {

// Deeper nesting than any real list is refused rather than read by ever deeper recursion.
constexpr int plistMaxDepth = 64;

bool plistNameIs(const xmlNode* node, const char* name)
{
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The node's text; false when it holds anything but text (an element inside a string).
bool plistTextOf(const xmlNode* node, std::string& text)
{
    text.clear();
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content)
                text += reinterpret_cast<const char*>(child->content);
        } else if (child->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    return true;
}

bool plistIsBlank(const xmlNode* node)
{
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE)
        return true;
    if (node->type != XML_TEXT_NODE)
        return false;
    for (const char* c = reinterpret_cast<const char*>(node->content); c && *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

// The next element among `node` and its following siblings, skipping blanks and comments; false
// when something else (stray text) stands in the way.
bool plistNextElement(const xmlNode*& node)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            return true;
        if (!plistIsBlank(node))
            return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> plistValue(const xmlNode* node, int depth);

std::optional<nlohmann::ordered_json> plistDict(const xmlNode* node, int depth)
{
    auto object = nlohmann::ordered_json::object();
    const xmlNode* child = node->children;
    while (true) {
        if (!plistNextElement(child))
            return std::nullopt;
        if (!child)
            return object;
        std::string key;
        if (!plistNameIs(child, "key") || !plistTextOf(child, key))
            return std::nullopt;
        child = child->next;
        if (!plistNextElement(child) || !child)
            return std::nullopt;
        auto value = plistValue(child, depth + 1);
        if (!value)
            return std::nullopt;
        // A repeated key keeps its first place and takes the later value, as a reader filling a
        // dictionary would.
        object[key] = std::move(*value);
        child = child->next;
    }
}

std::optional<nlohmann::ordered_json> plistArray(const xmlNode* node, int depth)
{
    auto array = nlohmann::ordered_json::array();
    const xmlNode* child = node->children;
    while (true) {
        if (!plistNextElement(child))
            return std::nullopt;
        if (!child)
            return array;
        auto value = plistValue(child, depth + 1);
        if (!value)
            return std::nullopt;
        array.push_back(std::move(*value));
        child = child->next;
    }
}

std::optional<nlohmann::ordered_json> plistNumber(const std::string& text, bool integer)
{
    if (integer) {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end)
            return std::nullopt;
        return nlohmann::ordered_json(value);
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size())
            return std::nullopt;
        return nlohmann::ordered_json(value);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<nlohmann::ordered_json> plistValue(const xmlNode* node, int depth)
{
    if (depth > plistMaxDepth)
        return std::nullopt;
    if (plistNameIs(node, "dict"))
        return plistDict(node, depth);
    if (plistNameIs(node, "array"))
        return plistArray(node, depth);
    if (plistNameIs(node, "true") || plistNameIs(node, "false")) {
        const xmlNode* inside = node->children;
        if (!plistNextElement(inside) || inside)
            return std::nullopt;
        return nlohmann::ordered_json(plistNameIs(node, "true"));
    }
    std::string text;
    if (!plistTextOf(node, text))
        return std::nullopt;
    if (plistNameIs(node, "string") || plistNameIs(node, "date") || plistNameIs(node, "data"))
        return nlohmann::ordered_json(text);
    if (plistNameIs(node, "integer"))
        return plistNumber(text, true);
    if (plistNameIs(node, "real"))
        return plistNumber(text, false);
    return std::nullopt;
}

struct PlistDocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

} // namespace

std::optional<nlohmann::ordered_json> PropertyList::parse(std::string_view xml)
{
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    // No network, no entity substitution, no DTD loading: the document is read as it stands.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, PlistDocumentFree> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", options));
    if (!document)
        return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root || !plistNameIs(root, "plist"))
        return std::nullopt;
    const xmlNode* top = root->children;
    if (!plistNextElement(top) || !top)
        return std::nullopt;
    auto value = plistValue(top, 0);
    const xmlNode* rest = top->next;
    if (!plistNextElement(rest) || rest)
        return std::nullopt;
    return value;
}

std::optional<nlohmann::ordered_json> PropertyList::readFile(const std::filesystem::path& path)
{
    const auto contents = FileIO::read(path);
    if (!contents)
        return std::nullopt;
    return parse(*contents);
}

} // namespace platform::core
