#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of the login, registration, recovery, binding and real-name screens.
void drawAccountArtwork(const Folders&)
{
}

} // namespace artwork
