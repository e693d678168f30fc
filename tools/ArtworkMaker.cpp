// Draws the app's own artwork (icons, bars, cards, launch and guide pages) into the bundle folder as
// PNG files at 2x and 3x, and the pictures that the demo server's fixtures name into its images
// folder. Run it through scripts/make-artwork.sh after changing a drawing; the PNG files are committed.

#include "tools/artwork/ArtworkKit.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    const artwork::Folders folders { argc > 1 ? argv[1] : "resources", argc > 2 ? argv[2] : "server/fixtures/images",
        argc > 3 ? argv[3] : "scripts" };
    std::filesystem::create_directories(folders.bundle);
    std::filesystem::create_directories(folders.serverImages);
    std::filesystem::create_directories(folders.demoPictures);
    for (const auto draw : { artwork::drawShellArtwork, artwork::drawServerPictures, artwork::drawWebArtwork,
             artwork::drawHomeArtwork, artwork::drawRankingArtwork, artwork::drawGameArtwork, artwork::drawAccountArtwork, artwork::drawGiftArtwork,
             artwork::drawMineArtwork, artwork::drawMyGamesArtwork, artwork::drawWalletArtwork, artwork::drawVideoArtwork })
        draw(folders);
    if (!artwork::allWritten())
        return 1;
    std::printf("artwork written to %s, %s and %s\n", folders.bundle.c_str(), folders.serverImages.c_str(), folders.demoPictures.c_str());
    return 0;
}
