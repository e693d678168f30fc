#include "tools/artwork/ArtworkKit.h"

namespace artwork {

// The pictures of balance, withdrawals, bills, coupons and the VIP table.
void drawWalletArtwork(const Folders&)
{
}

} // namespace artwork
