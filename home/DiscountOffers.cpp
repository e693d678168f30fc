/*
 * Turns a game's discount fields into coloured lines in two steps. offersOf reads each field as a
 * number and words those that are not 0; linesOf then joins the offers in pairs and colours their
 * values. An offer keeps its value apart from its full text because linesOf finds the part to
 * colour by searching for that value.
 */
#include "home/DiscountOffers.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/Utf16Text.h"
#include "home/JOVWelfareListModel.h"

#include <charconv>
#include <cstdio>

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;
using platform::graphics::TextRange;

namespace {

std::string twoDecimals(float value, const char* unit)
{
    // The largest float, about 3.4e38, prints 39 digits before the point, so sign, decimals, unit
    // and terminator still fit in 64 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(value), unit);
    return text;
}

void addDiscountOffer(std::vector<DiscountOffers::Offer>& offers, const Text& field, const char* label)
{
    const float number = DiscountOffers::leadingNumber(field.str());
    if (number == 0)
        return;
    // A field of "9.5" labelled "首充" gives the value "9.50折" and the text "9.50折 首充".
    const auto value = twoDecimals(number, "折");
    offers.push_back({ value, value + " " + label });
}

// Colours the first occurrence of `value` at or after byte `from` of the line.
void colourValue(AttributedString& line, const std::string& value, std::size_t from)
{
    const auto& text = line.text();
    const auto at = text.find(value, from);
    if (value.empty() || at == std::string::npos)
        return;
    // find counts bytes but the attribute range counts UTF-16 units, so both ends are converted:
    // "9.50折" is 7 bytes in UTF-8 and only 5 units.
    const auto start = Utf16Text::unitOffset(text, at);
    const auto end = Utf16Text::unitOffset(text, at + value.size());
    TextAttributes red;
    red.color = design::hex(DiscountOffers::valueColor);
    line.addAttributes(TextRange { start, end - start }, red);
}

} // namespace

float DiscountOffers::leadingNumber(const std::string& text)
{
    // The server's numbers always use a point, whatever locale the process runs in.
    std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos)
        return 0;
    // from_chars takes a leading minus but refuses a plus, which is therefore stepped over first.
    if (text[start] == '+')
        ++start;
    float number = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), number);
    // Text after the number is no error, as parsing just stops there; a text without a number, or
    // one out of a float's range, reads 0.
    return error == std::errc() ? number : 0.0f;
}

std::vector<DiscountOffers::Offer> DiscountOffers::offersOf(const JOVWelfareListModel& model)
{
    std::vector<Offer> offers;
    if (const float ratio = leadingNumber(model.ratio.str()); ratio != 0) {
        const auto value = twoDecimals(ratio, "%");
        offers.push_back({ value, value + " 返利" });
    }
    addDiscountOffer(offers, model.first_discount, "首充");
    if (model.bind_first_status == Text("1"))
        addDiscountOffer(offers, model.bind_first_discount, "首冲绑币");
    if (model.bind_continue_status == Text("1"))
        addDiscountOffer(offers, model.bind_continue_discount, "续冲绑币");
    addDiscountOffer(offers, model.continue_discount, "续充");
    return offers;
}

std::vector<AttributedString> DiscountOffers::linesOf(const std::vector<Offer>& offers)
{
    std::vector<AttributedString> lines;
    // Five offers give lines of two, two and one, starting at offers 0, 2 and 4.
    for (std::size_t first = 0; first < offers.size() && lines.size() < lineCount; first += 2) {
        const auto& left = offers[first];
        const bool pair = first + 1 < offers.size();
        // The separator is three bytes long, which the search offset for the second value relies
        // on: "5.00% 返利" takes 12 bytes, so the second offer starts at byte 15.
        const std::string text = pair ? left.text + " | " + offers[first + 1].text : left.text;
        TextAttributes grey;
        grey.color = design::hex(lineColor);
        AttributedString line(text, grey);
        colourValue(line, left.value, 0);
        // The second value is looked for only in its own offer's part, so a value equal to the first
        // one is red in both places.
        if (pair)
            colourValue(line, offers[first + 1].value, left.text.size() + 3);
        lines.push_back(std::move(line));
    }
    return lines;
}
