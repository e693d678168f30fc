#pragma once

// A section of the recommend feed; the codes are the ones the section views are handed.
enum class FeedSectionType : int {
    // The banner carousel, with the announcement ticker as its footer.
    banner = 0,
    recommendMobile = 1,
    // Drawn entirely by its header.
    recommendH5 = 2,
    hot = 3,
    news = 4,
    article = 5,
    // Drawn entirely by its header; only in H5 mode with recently played games.
    recentlyPlayed = 6,
};
