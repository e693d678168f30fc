#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of the video feed, its overlay and bullet comments.
void drawVideoArtwork(const Folders&)
{
}

} // namespace artwork
