#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of web pages, the H5 game player, the share sheet.
void drawWebArtwork(const Folders&)
{
}

} // namespace artwork
