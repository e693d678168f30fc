#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform::sdk {

// How a video's picture meets the view it is shown in.
enum class VideoRenderMode {
    // Fills the view; what overflows is cropped.
    fill = 0,
    // The whole picture inside the view, with black bars where the shapes differ.
    fit = 1,
};

// The picture of a video player: its latest frame over the whole of the view it is attached to,
// placed by the render mode. Without a frame it draws nothing, so what lies under it (a cover) shows.
// Touches go through it to the views behind. Main thread only.
class VideoPictureView : public ui::View {
public:
    VideoPictureView();

    std::string className() const override { return "VideoPictureView"; }

    VideoRenderMode renderMode() const { return m_renderMode; }
    void setRenderMode(VideoRenderMode mode) { m_renderMode = mode; }
    const std::shared_ptr<graphics::Image>& picture() const { return m_picture; }
    void setPicture(std::shared_ptr<graphics::Image> frame) { m_picture = std::move(frame); }

    void drawContent(graphics::Canvas& canvas) const override;
    std::string describe() const override;

private:
    VideoRenderMode m_renderMode { VideoRenderMode::fill };
    std::shared_ptr<graphics::Image> m_picture;
};

} // namespace platform::sdk
