#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::core {

// XML property lists as ordered JSON: a dict becomes an object whose keys keep their document order,
// an array an array, string, date and data their text, integer and real a number, true and false a
// boolean. A document that is not a well-formed property list of these elements (a dict key without
// its value, an unknown element, a number that is no number, text outside a value) reads as nothing,
// never as part of a tree. Nothing is fetched while reading: the document type is not loaded and no
// external entity is followed.
class PropertyList {
public:
    PropertyList() = delete;

    static std::optional<nlohmann::ordered_json> parse(std::string_view xml);
    // Nothing when the file cannot be read.
    static std::optional<nlohmann::ordered_json> readFile(const std::filesystem::path& path);
};

} // namespace platform::core
