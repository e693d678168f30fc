#pragma once

#include "video/VideoPlayerStatus.h"

class JOVVideoPlayerTools;

// Hears every status report of a player wrapper, also one that repeats the last status.
class GKDYVideoPlayerDelegate {
public:
    virtual ~GKDYVideoPlayerDelegate() = default;
    // player:statusChanged:
    virtual void player(JOVVideoPlayerTools& player, VideoPlayerStatus status) = 0;
};
