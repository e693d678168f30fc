#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of the mine tab, messages, settings, address and my games.
void drawMineArtwork(const Folders& folders)
{
    const auto& folder = folders.bundle;

    // The grid's "我的礼包": a gift box on a soft orange tile.
    write(folder, "my_ico_gift", { 37, 37 }, [](Canvas& canvas, cairo_t* cr) {
        canvas.fillRoundedRect({ 0, 0, 37, 37 }, 11, CornerMask::all(), Color::fromRGB(0xFFF1E6));
        drawScaled(cr, { 6.5, 5.5, 24, 24 }, 25, [cr] { giftBox(cr, Color::fromRGB(0xFF7B34)); });
    });
}

} // namespace artwork
