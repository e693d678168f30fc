#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of the game tab's feed, lists, rankings and search.
void drawHomeArtwork(const Folders&)
{
}

} // namespace artwork
