#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class TextView;
} // namespace platform::ui

// Where a comment or a reply is written: a full-screen layer on the key window whose white panel
// rides on the keyboard, holding a grey field with the text area, its placeholder, a counter and the
// send button. It keeps the text to 500 UTF-16 units (never splitting a character), refuses to send
// fewer than 10, and hands the text over as typed. The bar stays, with its text, until the opener
// says whether the post was accepted: then the keyboard goes down and the bar removes itself, and
// with it its handler and its keyboard observers; a refused post leaves the text in place for another
// try, so nothing typed is lost to a failure. While a text is out, "发送" sends nothing. A tap
// outside the panel closes the bar too. One bar serves one text: the opener makes a new one each
// time. Main thread only.
class JOVCommentInputView : public JOVBaseView {
public:
    // Run by the opener once the post's answer came: whether the text was accepted.
    using Done = std::function<void(bool accepted)>;
    using Block = std::function<void(const std::string& text, Done done)>;

    // The keyboard's animation time that bars assume before any bar was told one.
    static constexpr double initialKeyboardDuration = 0.5;

    // The frame is not used: the bar covers the screen. The opener sets the block and adds the bar to
    // the key window at once; the bar then takes the keyboard.
    static std::shared_ptr<JOVCommentInputView> initWithFrame(platform::ui::Rect frame, const std::string& placeStr);

    JOVCommentInputView();
    std::string className() const override { return "JOVCommentInputView"; }

    const std::string& placeStr() const { return m_placeStr; }
    // Whether a text was handed over and its answer has not come yet.
    bool isSending() const { return m_sending; }
    int maxCount() const { return m_maxCount; }
    void setBlock(Block block) { m_block = std::move(block); }

    // Empties the text, shows the placeholder and the counter at 0 and asks for the keyboard.
    void show();
    // Lets the keyboard go; the bar closes as it goes down.
    void hide();

    void textViewDidChange();
    // Whether the bar's own tap takes a touch on `touched`: only outside the panel.
    bool gestureRecognizerShouldReceiveTouch(const platform::ui::View& touched) const;
    void sendButtonClick(platform::ui::Button& sender);
    void bgViewClick();
    void keyboardWillAppear(const platform::core::Notification& notice);
    void keyboardWillDisappear(const platform::core::Notification& notice);

    // The animation time of the last keyboard that any bar saw rise, which every bar goes down with.
    static double keyboardDuration();

    std::shared_ptr<platform::ui::View> inputView;
    std::shared_ptr<platform::ui::View> textBgView;
    std::shared_ptr<platform::ui::TextView> textView;
    std::shared_ptr<platform::ui::Label> placeholderLab;
    std::shared_ptr<platform::ui::Label> countLab;
    std::shared_ptr<platform::ui::Button> sendButton;

protected:
    // The keyboard can be had only in a window: the focus that show() asked for is taken here.
    void didMoveToWindow() override;

private:
    void setupUI();
    void observeKeyboard();
    void showCount(std::size_t length);
    double panelHeight() const;

    std::string m_placeStr;
    int m_maxCount { 0 };
    Block m_block;
    bool m_wantsFocus { false };
    bool m_sending { false };
    std::vector<platform::core::NotificationCenter::Observation> m_keyboardObservations;
};
