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
// try, so nothing typed is lost to a failure. A post whose outcome no one can tell (its answer was
// lost, and a comment awaiting review shows nowhere) leaves the text too, but "发送" then asks before
// it sends it again. While a text is out, "发送" sends nothing. A tap outside the panel closes the bar
// too. One bar serves one text: the opener makes a new one each time. Main thread only.
class JOVCommentInputView : public JOVBaseView {
public:
    enum class Outcome { accepted, refused, unknown };
    // Run by the opener once the post's answer came: what became of the text.
    using Done = std::function<void(Outcome outcome)>;
    using Block = std::function<void(const std::string& text, Done done)>;

    // What "发送" asks after a post whose outcome is unknown, and its buttons.
    static constexpr char sendAgainQuestion[] = "评论可能已提交，确定再次发送吗？";
    static constexpr char sendAgainTitle[] = "再次发送";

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
    // Whether a text of this bar may have been posted without the bar hearing so.
    bool mayHaveBeenPosted() const { return m_mayHaveBeenPosted; }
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
    // Hands the text over.
    void send();
    // Asks whether to send a text again that may have been posted already.
    void askBeforeSendingAgain();

    std::string m_placeStr;
    int m_maxCount { 0 };
    Block m_block;
    bool m_wantsFocus { false };
    bool m_sending { false };
    bool m_mayHaveBeenPosted { false };
    std::vector<platform::core::NotificationCenter::Observation> m_keyboardObservations;
};
