#pragma once

// Where the one video of a player wrapper stands, as its delegate hears it.
enum class VideoPlayerStatus : unsigned {
    none = 0,
    preparing = 1,
    loading = 2,
    playing = 3,
    paused = 4,
    ended = 5,
    error = 6,
};
