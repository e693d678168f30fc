#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of gift packs, claims and my gifts.
void drawGiftArtwork(const Folders&)
{
}

} // namespace artwork
