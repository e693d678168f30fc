#pragma once

struct JOVVideoListsModel;
class JOVVideoView;

// What a pager's owner hears of the taps on its pages, each with the record of the tapped page. Every
// operation is optional: one the owner leaves alone does nothing.
class JOVVideoViewDelegate {
public:
    virtual ~JOVVideoViewDelegate() = default;
    virtual void videoViewDidClickFollow(JOVVideoView&, const JOVVideoListsModel&) { }
    virtual void videoViewDidClickShare(JOVVideoView&, const JOVVideoListsModel&) { }
    virtual void videoViewDidClickDetail(JOVVideoView&, const JOVVideoListsModel&) { }
};
