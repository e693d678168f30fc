#pragma once

class JOVVideoControlView;

// What a video page hands to its pager: the taps on share, detail and the picture. The like is sent by
// the page itself; its operation is kept for pagers that want to hear it, and the page never calls it.
class JOVVideoControlViewDelegate {
public:
    virtual ~JOVVideoControlViewDelegate() = default;
    virtual void videoControlViewDidClickFollow(JOVVideoControlView& view) = 0;
    virtual void videoControlViewDidClickShare(JOVVideoControlView& view) = 0;
    virtual void videoControlViewDidClickDetail(JOVVideoControlView& view) = 0;
    virtual void videoControlViewDidClickPlayerStatus(JOVVideoControlView& view) = 0;
};
