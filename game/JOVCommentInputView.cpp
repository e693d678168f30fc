/*
 * Runs one comment bar from its creation to its removal. The factory builds the views, asks for
 * the focus and starts to observe the keyboard; a focus refused outside a window is asked for
 * again once the bar is in one. From then on the keyboard's notices drive the panel: rising lifts
 * it, and going down slides it out and removes the bar, so closing means giving up the focus. A
 * text passes the checks in sendButtonClick, and maybe a question, before send() hands it to the
 * block, whose answer is kept in m_sending and m_mayHaveBeenPosted.
 */
#include "game/JOVCommentInputView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/QuestionAlert.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Environment.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"

using namespace platform::ui;
using namespace design;
using platform::core::Notification;
using platform::core::NotificationCenter;

namespace {

constexpr int commentMaxCount = 500;
constexpr std::size_t commentMinCount = 10;

// The keyboard time that all bars share, one per environment.
struct SharedKeyboardDuration {
    double seconds { JOVCommentInputView::initialKeyboardDuration };
};

} // namespace

JOVCommentInputView::JOVCommentInputView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(Color::clear());
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { bgViewClick(); });
    tap->setShouldReceiveTouch([this](View& touched) { return gestureRecognizerShouldReceiveTouch(touched); });
    addGestureRecognizer(std::move(tap));
}

std::shared_ptr<JOVCommentInputView> JOVCommentInputView::initWithFrame(Rect, const std::string& placeStr)
{
    // The order matters: setupUI needs the placeholder text, and observeKeyboard registers for the
    // text view that setupUI makes.
    auto bar = View::make<JOVCommentInputView>();
    bar->m_placeStr = placeStr;
    bar->setupUI();
    bar->observeKeyboard();
    return bar;
}

double JOVCommentInputView::keyboardDuration()
{
    return platform::core::Environment::current().shared<SharedKeyboardDuration>()->seconds;
}

double JOVCommentInputView::panelHeight() const
{
    return h(360);
}

void JOVCommentInputView::setupUI()
{
    // Set before show() runs at the end, which writes the counter only for a limit above 0.
    m_maxCount = commentMaxCount;
    const Rect screen = bounds();

    // Placed by frame, not anchors: it moves with the keyboard.
    inputView = View::make();
    inputView->setBackgroundColor(hex("#ffffff"));
    // Starts just below the screen's bottom edge, so nothing of the panel shows until the keyboard
    // rises.
    inputView->setFrame({ 0, screen.height(), screen.width(), panelHeight() });
    addSubview(inputView);

    textBgView = View::make();
    textBgView->setBackgroundColor(hex("#F2F2F2"));
    inputView->addSubview(textBgView);
    textBgView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(30)).height(h(300));

    textView = View::make<TextView>();
    textView->setBackgroundColor(hex("#F2F2F2"));
    textView->setTextColor(hex("#333333"));
    textView->setFont(platform::graphics::Font::system(w(38)));
    textView->layer().cornerRadius = whole(w(10));
    // The phone's own margins of a text area: 8 points above and below, 5 beside the text.
    textView->setTextContainerInset({ 8, 5, 8, 5 });
    textView->setOnDidChange([this] { textViewDidChange(); });
    textBgView->addSubview(textView);
    // Of the 110 px kept free below the text, the send button takes a gap of 20 and its height of
    // 70, which leaves 20 under it.
    textView->anchors().left(parent().left()).right(parent().right()).top(parent().top()).bottom(parent().bottom(), -h(110));

    placeholderLab = View::make<Label>();
    labelText(*placeholderLab, m_placeStr, hex("#CCCCCC"), whole(w(38)), "PingFang-SC-Medium");
    textView->addSubview(placeholderLab);
    placeholderLab->anchors().left(parent().left(), w(20)).top(parent().top(), h(20)).right(parent().right(), -w(20)).height(h(50));

    sendButton = View::make<Button>();
    buttonTitle(*sendButton, "发送", whole(w(36)), hex("#ffffff"), "PingFang-SC-Medium");
    buttonRadiusPT(*sendButton, whole(w(6)), hex("#2089FE"), Color::clear());
    sendButton->addAction([this] { sendButtonClick(*sendButton); });
    textBgView->addSubview(sendButton);
    // The right inset is the field's own inset in whole points, taken again as design pixels.
    sendButton->anchors()
        .right(parent().right(), -w(whole(w(30))))
        .top(of(textView).bottom(), h(20))
        .width(w(136))
        .height(h(70));

    countLab = View::make<Label>();
    labelText(*countLab, "", hex("#999999"), whole(w(38)), "PingFang-SC-Medium");
    countLab->setTextAlignment(platform::graphics::TextAlignment::right);
    textBgView->addSubview(countLab);
    countLab->anchors()
        .left(parent().left())
        .right(of(sendButton).left(), -w(20))
        .centerY(of(sendButton).centerY())
        .height(of(sendButton).height());

    show();
}

void JOVCommentInputView::observeKeyboard()
{
    // Only the own text area's keyboard counts: the notices name the input they concern.
    auto& center = NotificationCenter::current();
    m_keyboardObservations.push_back(center.addObserver(Keyboard::willShowNotification,
        [this](const Notification& notice) { keyboardWillAppear(notice); }, textView.get()));
    m_keyboardObservations.push_back(center.addObserver(Keyboard::willHideNotification,
        [this](const Notification& notice) { keyboardWillDisappear(notice); }, textView.get()));
}

void JOVCommentInputView::show()
{
    textView->setText("");
    placeholderLab->setHidden(false);
    if (m_maxCount > 0)
        showCount(0);
    // A request that fails is remembered here, and didMoveToWindow repeats it.
    m_wantsFocus = !textView->becomeFirstResponder();
}

void JOVCommentInputView::didMoveToWindow()
{
    if (m_wantsFocus && window())
        m_wantsFocus = !textView->becomeFirstResponder();
}

void JOVCommentInputView::hide()
{
    // Dropped too, so that a bar still waiting for a window does not take the keyboard after all.
    m_wantsFocus = false;
    textView->resignFirstResponder();
}

void JOVCommentInputView::showCount(std::size_t length)
{
    countLab->setText(std::to_string(length) + "/" + std::to_string(m_maxCount));
}

void JOVCommentInputView::textViewDidChange()
{
    placeholderLab->setHidden(!textView->text().empty());
    if (m_maxCount <= 0)
        return;
    const auto limit = static_cast<std::size_t>(m_maxCount);
    // A cut can end below the limit, which is why the length is measured again for the counter:
    // 499 units plus an emoji of 2 make 501, the prefix keeps 499, and the counter reads
    // "499/500".
    if (Utf16Text::length(textView->text()) >= limit)
        textView->setText(Utf16Text::prefix(textView->text(), limit));
    showCount(Utf16Text::length(textView->text()));
}

// Too short a text gets a tip, a tap without a block or while a text is out is ignored, and a text
// that may be in already goes through the question. Spaces and line breaks count towards the 10,
// as the text is measured untrimmed.
void JOVCommentInputView::sendButtonClick(Button&)
{
    if (Utf16Text::length(textView->text()) < commentMinCount) {
        JOVBaseTipsView::showWithTitle("评论字数不可少于10个");
        return;
    }
    if (!m_block || m_sending)
        return;
    if (m_mayHaveBeenPosted) {
        askBeforeSendingAgain();
        return;
    }
    send();
}

void JOVCommentInputView::send()
{
    // Checked again because the question leaves time in between: another send may have started
    // since sendButtonClick looked.
    if (!m_block || m_sending)
        return;
    m_sending = true;
    // The block may answer before it returns, and an accepted text closes the bar; this reference
    // keeps the bar alive until the call is over.
    auto keep = shared_from_this();
    // Run from a copy, so that a setBlock() during the call cannot destroy the function being run.
    auto block = m_block;
    std::weak_ptr<JOVCommentInputView> weak = std::static_pointer_cast<JOVCommentInputView>(shared_from_this());
    block(textView->text(), [weak](Outcome outcome) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_sending = false;
        // Not cleared again, even by a later refusal: the earlier text may still be in, so each
        // further send from this bar asks first.
        if (outcome == Outcome::unknown)
            self->m_mayHaveBeenPosted = true;
        if (outcome == Outcome::accepted)
            self->hide();
    });
}

void JOVCommentInputView::askBeforeSendingAgain()
{
    std::weak_ptr<JOVCommentInputView> weak = std::static_pointer_cast<JOVCommentInputView>(shared_from_this());
    QuestionAlert::ask(sendAgainQuestion, sendAgainTitle, [weak] {
        if (auto self = weak.lock())
            self->send();
    });
}

bool JOVCommentInputView::gestureRecognizerShouldReceiveTouch(const View& touched) const
{
    // A touch on the panel or on a view inside it is left to them, so typing and sending do not
    // close the bar.
    return &touched != inputView.get() && !touched.isDescendantOf(*inputView);
}

void JOVCommentInputView::bgViewClick()
{
    hide();
}

void JOVCommentInputView::keyboardWillAppear(const Notification& notice)
{
    const Rect keyboard = Keyboard::endFrame(notice);
    const double duration = Keyboard::duration(notice);
    // Kept for the way down, which takes its time from here and not from its own notice.
    platform::core::Environment::current().shared<SharedKeyboardDuration>()->seconds = duration;
    const Rect screen = bounds();
    AnimationGroup::animate(duration, [&] {
        // The panel's lower edge lands on the keyboard's upper edge: with a screen of 800, a
        // keyboard of 300 and a panel of 120, y is 380.
        inputView->setFrame({ 0, screen.height() - keyboard.height() - panelHeight(), screen.width(), panelHeight() });
        setBackgroundColor(hex("#000000").withAlpha(0.3));
    });
}

// Whatever lowers this text area's keyboard closes the bar, not just hide(). The removal waits for
// the end of the animation, so the panel is seen sliding out.
void JOVCommentInputView::keyboardWillDisappear(const Notification&)
{
    const Rect screen = bounds();
    std::weak_ptr<View> weak = weak_from_this();
    AnimationGroup::animate(
        keyboardDuration(),
        [&] {
            inputView->setFrame({ 0, screen.height(), screen.width(), panelHeight() });
            setBackgroundColor(Color::clear());
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}
