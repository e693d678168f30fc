#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of a game's detail page, its comments, rebates and the information centre.
void drawGameArtwork(const Folders&)
{
}

} // namespace artwork
