/*
 * Builds the frame that the login screens fill in, and runs the logins that need none of their
 * fields. viewDidLoad clears the base bar, adds the close button and hands over to the subclass's
 * setMainView, which has to add the greeting first, then the rows, then the login buttons, because
 * each part is anchored to or updates an earlier one. A tap on another way in goes through a
 * bridge or the captcha step to thirdLogin, whose reply is stored before the screen closes or the
 * guest dialog shows. Two late answers change a screen already built: the app information and the
 * server's list of ways in.
 */
#include "account/JOVLoginBaseVC.h"

#include "account/AccountForm.h"
#include "account/JOVGT3VerifyManager.h"
#include "account/JOVRegisterVC.h"
#include "account/JOVYkLoginDialogView.h"
#include "account/LoginFlowStack.h"
#include "account/LoginReply.h"
#include "account/LoginWaysRequest.h"
#include "account/YiDunLoginManager.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/KZAverageShowView.h"
#include "foundation/ui/StackRoot.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

constexpr char isBanPath[] = "user/is_ban";

// Reads the app information afresh on each call, so calling it again after the information has
// arrived turns the default name into the real one.
std::string greeting()
{
    const Text appName = JOVLoginInfoTools::getIndexAppInformation()->app_name;
    return "您好，\n欢迎来到" + (appName.isEmpty() ? std::string("游戏盒子") : appName.str());
}

// A failed reply's "msg" as text; a missing one leaves the toast its own default text.
void showFailure(const nlohmann::json& reply)
{
    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
}

std::string textOfEntry(const nlohmann::json& object, const char* key)
{
    return JsonRecord::textOfEntry(object, key).str();
}

} // namespace

void JOVLoginBaseVC::viewDidLoad()
{
    // The base set-up comes first, because the lines below hide parts of its bar and the close
    // button is placed in it.
    JOVBaseViewController::viewDidLoad();
    bBackBtn->setHidden(true);
    backImgView->setHidden(true);
    lineView->setHidden(true);
    setNavTitle("");
    addCloseButton();
    // Called from here and not from a constructor: the call is virtual, and addLoginButtons uses
    // shared_from_this, which needs a screen already owned by a shared_ptr.
    setMainView();
}

void JOVLoginBaseVC::addCloseButton()
{
    closeBtn = View::make<Button>();
    buttonNormalImg(*closeBtn, "loading_btn_close", "loading_btn_close");
    // The button is 120 by 120 design pixels; 36 off each side leaves 48 by 48 for the picture,
    // while the tap area stays larger.
    closeBtn->setImageEdgeInsets({ h(36), w(36), h(36), w(36) });
    closeBtn->addAction([this] { clickBackBtn(); });
    bNaviView->addSubview(closeBtn);
    closeBtn->anchors().right(parent().right()).bottom(parent().bottom()).width(w(120)).height(h(120));
}

void JOVLoginBaseVC::addGreeting()
{
    greetingLab = View::make<Label>();
    labelText(*greetingLab, greeting(), hex("#333333"), fontPt(60));
    greetingLab->setNumberOfLines(2);
    bContentView->addSubview(greetingLab);
    // The design's 150 px hold the two lines in the phone's font; ours runs taller, and a cut-off
    // second line would lose the app's name.
    const double greetingWidth = JOVDeviceFacts::screenBounds().size.width - 2 * w(78);
    // The measured height counts only when it exceeds h(150); a shorter text keeps the design's
    // height. The width it is measured at is the screen's less the two margins of 78 that the
    // anchors below use.
    const double greetingHeight = std::max(h(150), greetingLab->sizeThatFits({ greetingWidth, 0 }).height);
    greetingLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top()).height(greetingHeight);
}

// Call it with row 0, 1, 2 and so on, without gaps: the icon goes to the end of btnViewMutArr
// while the field is tagged `row`. Adding row 1 first would put its icon at index 0, and the tag
// would no longer find it.
JOVLoginBaseVC::Row JOVLoginBaseVC::addRow(int row, const RowLook& look, const std::shared_ptr<View>& above, int gapPx)
{
    auto built = AccountForm::addRow(*bContentView, row, look, greetingLab, above, gapPx, [this](const TextField& field) { textFieldDidChange(field); });
    btnViewMutArr.push_back(built.icon);
    return { built.field, built.separator };
}

void JOVLoginBaseVC::addLoginButtons(const std::shared_ptr<View>& lastSeparator, const char* otherScreenTitle)
{
    auto& content = *bContentView;
    loginBtn = AccountForm::makeMainButton("登录");
    content.addSubview(loginBtn);
    loginBtn->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(lastSeparator).bottom(), h(100)).height(h(114));

    const std::pair<const char*, int> textButtons[] = { { otherScreenTitle, 0 }, { "注册", 1 } };
    for (const auto& [title, tag] : textButtons) {
        auto button = View::make<Button>();
        buttonTitle(*button, title, fontPt(40), hex("#666666"));
        button->setTag(tag);
        // A button whose own action held a shared pointer to it would keep itself alive for good,
        // hence the weak one.
        std::weak_ptr<Button> sender = button;
        button->addAction([this, sender] {
            if (auto tapped = sender.lock())
                clickTypeBtn(*tapped);
        });
        content.addSubview(button);
        // Only the sides are fixed here. The top depends on whether the one-tap button stands in
        // between, so showAppInformation sets it.
        if (tag == 0)
            button->anchors().left(of(loginBtn).left());
        else
            button->anchors().right(of(loginBtn).right());
        m_textButtons.push_back(button);
    }
    // Has to follow the loop, since it places the buttons collected in m_textButtons, and needs
    // addGreeting to have run, since it sets the greeting's text.
    showAppInformation();
    // The app information may still be on its way: the greeting and the one-tap button follow it.
    if (!LaunchRecords::appInformation().hasArrived()) {
        // Weak, so that waiting for the app information does not keep a closed screen alive.
        std::weak_ptr<JOVLoginBaseVC> weak = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
        LaunchRecords::appInformation().whenArrived(
            [weak] {
                if (auto self = weak.lock())
                    self->showAppInformation();
            },
            SharedRecordRequest::Failure::quiet);
    }
}

// Runs once while the screen is built and perhaps again when the app information arrives, so it
// must bear repetition: the one-tap button is made only if there is none yet, and the text and the
// gap are set anew.
void JOVLoginBaseVC::showAppInformation()
{
    greetingLab->setText(greeting());
    int textButtonsGapPx = 70;
    if (JOVLoginInfoTools::getIndexAppInformation()->yidun_login_switch == Text("1")) {
        if (!yidunBtn) {
            yidunBtn = View::make<Button>();
            buttonTitle(*yidunBtn, "本机号码一键登录", fontPt(42), hex("#2089FE"));
            // The radius of 57 is half the button's height of 114, which makes its ends round.
            buttonRadiusPT(*yidunBtn, whole(h(57)), hex("#2089FE"), whole(w(3)));
            yidunBtn->addAction([this] { clickYidunBtn(); });
            bContentView->addSubview(yidunBtn);
            yidunBtn->anchors().left(of(loginBtn).left()).right(of(loginBtn).right()).top(of(loginBtn).bottom(), h(50)).height(h(114));
        }
        // The one-tap button takes a gap of 50 and a height of 114, so the text buttons start 234
        // below the login button and keep their distance of 70 from what is above them.
        textButtonsGapPx = 70 + 50 + 114;
    }
    for (const auto& button : m_textButtons)
        button->anchors().top(of(loginBtn).bottom(), h(textButtonsGapPx));
}

void JOVLoginBaseVC::setLoginButtonEnabled(bool enabled)
{
    AccountForm::setMainButtonEnabled(*loginBtn, enabled);
}

RequestParameters JOVLoginBaseVC::withCaptchaValues(RequestParameters fields)
{
    return JOVGT3VerifyManager::sharedInstance()->withCaptchaValues(std::move(fields));
}

bool JOVLoginBaseVC::goHomeIfNeeded()
{
    // False leaves the closing to the caller. A screen opened for a web page goes home only while
    // nobody is logged in; once the login is stored, the same screen answers false, unless it was
    // also opened by a log-out.
    if (!m_isLoginOut && !(m_isTransaction && !JOVLoginInfoTools::isLoggedIn()))
        return false;
    // On the launch advert's stack the root is the launch screen, which hands over to the tab bar.
    StackRoot::popToRoot(*this, true, [](platform::ui::TabBarController& tabs) {
        // The last tab is chosen, index 4 of five. The test for an empty list matters because
        // size() is unsigned, and 0 - 1 would wrap to a huge index.
        if (!tabs.viewControllers().empty())
            tabs.setSelectedIndex(tabs.viewControllers().size() - 1);
    });
    return true;
}

void JOVLoginBaseVC::requestForkUserChecIsBan()
{
    auto self = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    // The request has its own guard, apart from m_loginRequest, so a login under way does not hold
    // up the way to registration.
    m_isBanRequest.post(isBanPath, {}, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            showFailure(reply);
            return;
        }
        // The reply may find the screen without a navigation controller; then there is nowhere to
        // push and nothing happens.
        if (auto* navigation = self->navigationController())
            navigation->pushViewController(std::make_shared<JOVRegisterVC>(), true);
    });
}

void JOVLoginBaseVC::requestForkUserThirdparty()
{
    // Each question takes the next number. If questions 1 and 2 are out and reply 2 comes first,
    // m_thirdpartyApplied becomes 2, and reply 1 is dropped because 1 <= 2.
    const auto asked = ++m_thirdpartyAsked;
    auto self = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    // The captcha switch of the reply goes to the captcha step as the shared request stores it.
    LoginWaysRequest::shared().ask([self, asked](const nlohmann::json& reply) {
        // Each appearance of the password screen asks anew: an older reply that comes late must not
        // undo a newer one.
        if (asked <= self->m_thirdpartyApplied)
            return;
        // Set before the reply is judged, so a failed reply counts too: after a failed reply 2, a
        // late success of question 1 is still dropped. The failure itself leaves `ways` empty, and
        // the row on screen stays.
        self->m_thirdpartyApplied = asked;
        std::vector<std::string> ways;
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
            // Pairs the server's key with the name setThirdLoginView knows; they differ only for
            // the guest login. A way is offered only when its entry reads "1".
            const std::pair<const char*, const char*> offers[] = { { "qq", "qq" }, { "wx", "wx" }, { "youke_login_switch", "yk" } };
            for (const auto& [key, way] : offers) {
                if (textOfEntry(data, key) == "1")
                    ways.push_back(way);
            }
        }
        self->setThirdLoginView(ways);
    });
}

void JOVLoginBaseVC::removeThirdLoginView()
{
    // The three parts have different types, so they are cast to View for one loop. They are null
    // before the first row is built, hence the test.
    for (const std::shared_ptr<View>& part : { m_otherLoginLine, std::static_pointer_cast<View>(m_otherLoginCaption),
             std::static_pointer_cast<View>(otherLoginSubView) }) {
        if (part)
            part->removeFromSuperview();
    }
    m_otherLoginLine.reset();
    m_otherLoginCaption.reset();
    otherLoginSubView.reset();
}

void JOVLoginBaseVC::setThirdLoginView(const std::vector<std::string>& ways)
{
    if (ways.empty())
        return;
    // A later reply may offer other ways, so the old row goes as a whole; otherwise the new one
    // would be laid over it.
    removeThirdLoginView();
    auto& content = *bContentView;

    m_otherLoginLine = View::make();
    m_otherLoginLine->setBackgroundColor(hex("#E9E9E9"));
    content.addSubview(m_otherLoginLine);
    // The distance is measured from the login button, so the row stays in place whether or not the
    // one-tap button appears later.
    m_otherLoginLine->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(loginBtn).bottom(), h(520)).height(h(3));

    m_otherLoginCaption = View::make<Label>();
    m_otherLoginCaption->setText("其他方式登录");
    m_otherLoginCaption->setFont(platform::graphics::Font::system(13));
    m_otherLoginCaption->setTextColor(hex("#999999"));
    m_otherLoginCaption->setTextAlignment(platform::graphics::TextAlignment::center);
    // Hides the line behind it.
    m_otherLoginCaption->setBackgroundColor(hex("#ffffff"));
    // Added after the line, since a later sibling is drawn on top.
    content.addSubview(m_otherLoginCaption);
    m_otherLoginCaption->anchors().center(of(m_otherLoginLine)).width(w(280)).height(h(40));

    // The actions end up in a view that this screen owns; a shared pointer in them would be a
    // cycle that keeps the screen alive.
    std::weak_ptr<JOVLoginBaseVC> weak = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    std::vector<KZSubControlEntity> items;
    // Icons follow the order of the tests below, not that of `ways`, and a name none of them asks
    // for is ignored.
    const auto offered = [&ways](const char* way) { return std::find(ways.begin(), ways.end(), way) != ways.end(); };
    if (offered("qq")) {
        items.push_back({ "", "loading_btn_loading_QQ", false, [weak] {
                             if (auto self = weak.lock())
                                 ZHQQManager::shareInstance()->qqLoginWithdelegate(self);
                         } });
    }
    if (offered("wx")) {
        items.push_back({ "", "loading_btn_loading_wechat", false, [weak] {
                             if (auto self = weak.lock())
                                 ZHWechatManager::shareInstance()->weChatLoginWithdelegate(self);
                         } });
    }
    if (offered("yk")) {
        // The captcha step keeps a single completion, so this tap replaces one that another login
        // left waiting there.
        items.push_back({ "", "home_login_btn_tourist", false, [weak] {
                             if (auto self = weak.lock())
                                 self->afterCaptcha(&JOVLoginBaseVC::ykLogin);
                         } });
    }
    otherLoginSubView = View::make<KZAverageShowView>();
    otherLoginSubView->updateControlData(std::move(items));
    content.addSubview(otherLoginSubView);
    otherLoginSubView->anchors()
        .left(parent().left(), w(78))
        .right(parent().right(), -w(78))
        .top(of(m_otherLoginLine).bottom(), h(80))
        .height(h(170));
}

void JOVLoginBaseVC::oauthSuccessWithoauthType(ZHOauthType type, const nlohmann::json& callBackData)
{
    // One test decides: whatever is not WeChat is handled as QQ.
    if (type == ZHOauthType::wechat)
        wxLogin(callBackData);
    else
        qqLogin(callBackData);
}

void JOVLoginBaseVC::oauthFailed(ZHOauthType)
{
    JOVBaseTipsView::showWithTitle("授权失败，请稍后再试~");
}

void JOVLoginBaseVC::wxLogin(const nlohmann::json& callBackData)
{
    thirdLogin({ { "login_type", "wx" }, { "code", textOfEntry(callBackData, "code") } });
}

// WeChat's report is passed on as a "code", QQ's as a token with its "openid". The token is read
// as "access_token" but sent as "accessToken".
void JOVLoginBaseVC::qqLogin(const nlohmann::json& callBackData)
{
    thirdLogin({ { "login_type", "qq" }, { "accessToken", textOfEntry(callBackData, "access_token") },
        { "openid", textOfEntry(callBackData, "openid") } });
}

void JOVLoginBaseVC::ykLogin()
{
    const std::string account = JOVLoginInfoTools::getYKAccount();
    // Read only now, after the captcha step has let the login through, so the values are those of
    // the captcha just solved, if one was shown.
    auto fields = withCaptchaValues({ { "login_type", "yk" } });
    // A known guest goes without a callback, so thirdLogin stores the login and closes the screen.
    // A new guest needs the dialog first, so the reply is taken over below.
    if (!account.empty()) {
        fields.emplace("account", account);
        thirdLogin(fields);
        return;
    }
    auto self = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    thirdLogin(fields, [self](const nlohmann::json& reply) { self->showNewGuestDialog(reply); });
}

void JOVLoginBaseVC::showNewGuestDialog(const nlohmann::json& reply)
{
    const auto* login = LoginReply::login(reply);
    if (!login) {
        JOVBaseTipsView::showWithTitle(LoginReply::failureText(reply));
        return;
    }
    const auto& data = *login;
    // Stored before the dialog shows, so the login does not depend on what the user does with the
    // dialog.
    JOVLoginInfoTools::saveUserLoginInfo(data);
    auto dialog = std::make_shared<JOVYkLoginDialogView>();
    dialog->setYKLoginInfo(textOfEntry(data, "account"), textOfEntry(data, "password"));
    view()->addSubview(dialog);
}

void JOVLoginBaseVC::thirdLogin(const RequestParameters& fields, RequestResultBlock callback)
{
    auto self = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    // The callback holds the screen strongly, so a login that succeeds after the user has left is
    // still handled.
    m_loginRequest.post(oauthLoginPath, fields, [self, callback = std::move(callback)](const nlohmann::json& reply) {
        // Whoever passes a callback gets failures as well, and must store the login and show
        // messages itself.
        if (callback) {
            callback(reply);
            return;
        }
        const auto* login = LoginReply::login(reply);
        if (!login) {
            JOVBaseTipsView::showWithTitle(LoginReply::failureText(reply));
            return;
        }
        // Storing comes before closing because the back rule may ask whether the user is logged
        // in, as goHomeIfNeeded does.
        JOVLoginInfoTools::saveUserLoginInfo(*login);
        self->closeAfterLogin();
    });
}

void JOVLoginBaseVC::closeAfterLogin()
{
    if (LoginFlowStack::isOnTop(*this))
        clickBackBtn();
}

void JOVLoginBaseVC::clickYidunBtn()
{
    auto* navigation = navigationController();
    // The one-tap login is started with the navigation controller, so without one the tap does
    // nothing.
    if (!navigation)
        return;
    std::weak_ptr<JOVLoginBaseVC> weak = std::static_pointer_cast<JOVLoginBaseVC>(shared_from_this());
    YiDunLoginManager::shareInstance()->startYiDunLoginWithVC(navigation->shared_from_this(), 2, [weak](int code) {
        // Only code 0 goes on to close the screen; any other leaves it as it is.
        if (code != 0)
            return;
        // The closing is posted to the main queue, and the screen is looked up and tested inside
        // the posted block, because it may have gone or been covered before the block runs.
        platform::core::MainQueue::post([weak] {
            if (auto self = weak.lock(); self && LoginFlowStack::isOnTop(*self))
                self->closeAfterOneTapLogin();
        });
    });
}
