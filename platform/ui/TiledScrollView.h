#pragma once

#include "platform/ui/ScrollView.h"

namespace platform::ui {

// A scroll view that shows only the views meeting its visible rectangle, made from data it loads
// at reloadData or at its first layout: the common ground of tables, collections and carousels.
// Subclasses load their data and sizes, place their content, and tile: make the views that came into
// sight and give back those that left. Tiling runs after every change of the offset and every layout,
// one pass at a time.
class TiledScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;

    // Asks the data and every size again and refills what is visible. Asked from inside a data call
    // (while tiling), it waits for the next layout instead of pulling views from under the pass.
    void reloadData();

    void layoutSubviews() override;

protected:
    bool isLoaded() const { return m_loaded; }
    virtual void giveBackEverything() = 0;
    // Reads the data and sizes, then places the content.
    virtual void load() = 0;
    // Whether the content must be placed again (a new size) without reading the data again.
    virtual bool needsPlacing() const = 0;
    virtual void placeContent() = 0;
    virtual void tileVisible(const Rect& visible) = 0;
    void tile();

    void contentOffsetDidChange() override { tile(); }

private:
    void loadAfresh();

    bool m_loaded { false };
    bool m_tiling { false };
};

} // namespace platform::ui
