#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>

// One game's comment sheet over the whole screen: a dimmed layer with a white panel at the bottom,
// added to the key window by the screen that opens it. For now it keeps the game it shows and closes
// on any tap; the list, likes and writing come with the comment screens.
class JOVCusCommentListView : public JOVBaseView {
public:
    // The frame is not used: the sheet always covers the screen.
    static std::shared_ptr<JOVCusCommentListView> initWithFrame(platform::ui::Rect frame, const std::string& gameId);

    JOVCusCommentListView();
    std::string className() const override { return "JOVCusCommentListView"; }

    const std::string& game_id() const { return m_gameId; }
    void hideView();

private:
    void setMainView();

    std::string m_gameId;
};
