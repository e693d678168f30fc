#include "platform/graphics/Font.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::graphics {

namespace {

std::optional<Font::Weight> pingFangWeight(std::string_view suffix)
{
    static constexpr std::array<std::pair<std::string_view, Font::Weight>, 8> weights { {
        { "Regular", Font::Weight::regular },
        { "Medium", Font::Weight::medium },
        { "Semibold", Font::Weight::semibold },
        { "Bold", Font::Weight::bold },
        { "Heavy", Font::Weight::heavy },
        { "Light", Font::Weight::regular },
        { "Thin", Font::Weight::regular },
        { "Ultralight", Font::Weight::regular },
    } };
    for (const auto& [name, weight] : weights) {
        if (name == suffix)
            return weight;
    }
    return std::nullopt;
}

// The weight of a "PingFang-SC-<Weight>" or "PingFangSC-<Weight>" name, if it is one.
std::optional<Font::Weight> pingFangFace(std::string_view name)
{
    for (std::string_view prefix : { "PingFang-SC-", "PingFangSC-" }) {
        if (name.starts_with(prefix))
            return pingFangWeight(name.substr(prefix.size()));
    }
    return std::nullopt;
}

struct LatinFace {
    std::string_view name;
    Font::Weight weight;
    bool italic;
};

constexpr std::array<LatinFace, 4> helveticaFaces { {
    { "Helvetica", Font::Weight::regular, false },
    { "Helvetica-Bold", Font::Weight::bold, false },
    { "Helvetica-Oblique", Font::Weight::regular, true },
    { "Helvetica-BoldOblique", Font::Weight::bold, true },
} };

} // namespace

Font Font::system(double size, Weight weight)
{
    Font font;
    font.size = size;
    font.weight = weight;
    return font;
}

Font Font::named(const std::string& name, double size)
{
    Font font = system(size);
    font.name = name;
    if (auto weight = pingFangFace(name)) {
        font.weight = *weight;
        return font;
    }
    for (const auto& face : helveticaFaces) {
        if (face.name == name) {
            font.family = latinFamily;
            font.weight = face.weight;
            font.italic = face.italic;
            return font;
        }
    }
    return font;
}

} // namespace platform::graphics
