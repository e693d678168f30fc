#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// The video feed: its pages of videos, the clips themselves and likes.
class VideoArea : public DemoArea {
public:
    explicit VideoArea(DemoServer& server);
};

} // namespace demo
