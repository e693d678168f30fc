#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of the mine tab, messages, settings, address and my games.
void drawMineArtwork(const Folders&)
{
}

} // namespace artwork
