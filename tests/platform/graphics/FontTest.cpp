#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

using namespace platform::graphics;
using Weight = Font::Weight;

namespace {

struct FaceCase {
    const char* name;
    const char* family;
    Weight weight;
    bool italic;
};

constexpr const char* cjk = "Noto Sans CJK SC";
constexpr const char* latin = "Liberation Sans";

const FaceCase faces[] = {
    { "PingFang-SC-Regular", cjk, Weight::regular, false },
    { "PingFang-SC-Medium", cjk, Weight::medium, false },
    { "PingFang-SC-Semibold", cjk, Weight::semibold, false },
    { "PingFang-SC-Bold", cjk, Weight::bold, false },
    { "PingFang-SC-Heavy", cjk, Weight::heavy, false },
    { "PingFang-SC-Light", cjk, Weight::regular, false },
    { "PingFang-SC-Thin", cjk, Weight::regular, false },
    { "PingFang-SC-Ultralight", cjk, Weight::regular, false },
    { "PingFangSC-Regular", cjk, Weight::regular, false },
    { "PingFangSC-Medium", cjk, Weight::medium, false },
    { "PingFangSC-Semibold", cjk, Weight::semibold, false },
    { "Helvetica", latin, Weight::regular, false },
    { "Helvetica-Bold", latin, Weight::bold, false },
    { "Helvetica-Oblique", latin, Weight::regular, true },
    { "Helvetica-BoldOblique", latin, Weight::bold, true },
    // Unknown faces and weights draw as the system font.
    { "MicrosoftYaHei", cjk, Weight::regular, false },
    { "PingFang-SC-Black", cjk, Weight::regular, false },
    { "pingfang-sc-bold", cjk, Weight::regular, false },
    { "Helvetica-Neue", cjk, Weight::regular, false },
    { "", cjk, Weight::regular, false },
};

} // namespace

TEST(FontTest, NamedFacesMapToInstalledFamiliesKeepingTheAskedName)
{
    for (const auto& face : faces) {
        SCOPED_TRACE(face.name);
        const auto font = Font::named(face.name, 15);
        EXPECT_EQ(font.name, face.name);
        EXPECT_EQ(font.family, face.family);
        EXPECT_EQ(font.weight, face.weight);
        EXPECT_EQ(font.italic, face.italic);
        EXPECT_EQ(font.size, 15);
    }
}

TEST(FontTest, SystemFontIsNotoSansCJKOfTheAskedWeight)
{
    const auto font = Font::system(14, Weight::medium);
    EXPECT_EQ(font.name, "");
    EXPECT_EQ(font.family, "Noto Sans CJK SC");
    EXPECT_EQ(font.weight, Weight::medium);
    EXPECT_EQ(font.size, 14);
    EXPECT_EQ(Font::boldSystem(20).weight, Weight::bold);
    EXPECT_EQ(Font::named("", 14), Font::system(14));
}
