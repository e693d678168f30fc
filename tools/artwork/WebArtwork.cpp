#include "tools/artwork/ArtworkKit.h"

#include <numbers>

namespace artwork {

// The pictures of web pages, the H5 game player, the share sheet.
void drawWebArtwork(const Folders& folders)
{
    // The share sheet's four targets: a coloured disc with the target's mark.
    struct Target {
        const char* name;
        Color disc;
        const char* mark;
    };
    const Target targets[] = {
        { "game_share_qq", Color::fromRGB(0x12B7F5), "QQ" },
        { "game_share_qqkongjian", Color::fromRGB(0xFDBE3D), "空间" },
        { "game_share_weixin", Color::fromRGB(0x2DC100), "微信" },
        { "game_share_pengyouquan", Color::fromRGB(0x5D7FE8), "朋友圈" },
    };
    const Size side { 48, 48 };
    for (const auto& target : targets) {
        write(folders.bundle, target.name, side, [&](Canvas& canvas, cairo_t* cr) {
            setColor(cr, target.disc);
            cairo_arc(cr, 24, 24, 23, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            text(canvas, target.mark, { 2, 15, 44, 18 }, target.mark[0] == 'Q' ? 15 : 11, Color::white());
        });
    }
}

} // namespace artwork
