/*
 * Runs the account settings as a table driven by title strings: setMainView lays out leftTitleArr,
 * fillRow looks a title up to decide what its row shows, and didSelectTitle looks up the same
 * title to decide what a tap does. Account values are read from the stored user record on filling,
 * so a change reaches the screen by saving the record and reloading the table. Sheets, cards and
 * the agreement request hold the screen weakly, while the two guarded requests, for the closure
 * and the avatar, hold it strongly because they use its members after the reply.
 */
#include "mine/JOVAccountSettingVC.h"

#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVCeritifitionVC.h"
#include "account/JOVChangePWDVC.h"
#include "account/JOVLoginVC.h"
#include "account/JOVToBindPhoneTipsView.h"
#include "foundation/net/BaseNetManager.h"
#include "foundation/net/LostProfileChange.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/UploadImage.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "mine/AccountMasks.h"
#include "mine/JOVAccountSetCell.h"
#include "mine/JOVBindQQView.h"
#include "mine/JOVChangeNickNameVC.h"
#include "mine/JOVMyAddressVC.h"
#include "mine/KZCloseAccountView.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Environment.h"
#include "platform/core/FileTree.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "wallet/JOVPayPWDVC.h"
#include "web/JOVWkWebViewVC.h"

#include <cstdio>

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

namespace {

// Grey marks the group captions and the placeholders for values not yet set; dark marks ordinary
// titles and real values.
constexpr const char* kGrey = "#999999";
constexpr const char* kDark = "#222222";

// The picker's sources as the sheet offers them.
enum PickerSource { pickFromAlbum = 0, pickFromCamera = 1 };

// Two decimals of 1024 * 1024 bytes: 1572864 gives "1.50MB", and an empty folder gives "0.00MB",
// as does anything under about 5 KB.
std::string megabytes(std::int64_t bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2fMB", static_cast<double>(static_cast<float>(bytes) * (1.0f / 1048576.0f)));
    return text;
}

// A reply's entry when it is text; anything else counts as missing.
std::string textEntry(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}


} // namespace

void JOVAccountSettingVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // Its own label beside the back image; the bar's centred title stays empty.
    auto title = View::make<Label>();
    labelText(*title, "账户设置", hex("#222222"), fontPt(44));
    setTitle(title->text());
    bNaviView->addSubview(title);
    title->anchors().left(parent().left(), w(100)).width(w(200)).top(of(bTitleLab).top()).bottom(of(bTitleLab).bottom());
    requestLogoutAgree();
    setMainView();
    // The footer names the app and the agreements: when either is still on its way, it follows them.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // A record that has already arrived needs no waiting, since the first filling reads it from
    // the store. The blocks hold the screen weakly, so a record that comes after the screen has
    // gone reloads nothing.
    for (auto* record : { &LaunchRecords::appInformation(), &LaunchRecords::agreements() }) {
        if (record->hasArrived())
            continue;
        record->whenArrived(
            [weak] {
                if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
                    screen->reloadLater();
            },
            SharedRecordRequest::Failure::quiet);
    }
}

void JOVAccountSettingVC::viewDidAppear(bool animated)
{
    JOVBaseViewController::viewDidAppear(animated);
    // A sheet can only be presented by a screen on screen; it was asked for during the set-up.
    if (m_iconSheetPending) {
        // Cleared before the sheet opens, so coming back later from a pushed screen doesn't open
        // it a second time.
        m_iconSheetPending = false;
        clickIconBtn();
    }
}

void JOVAccountSettingVC::statusCenterUserInfoChange(const platform::core::Notification&)
{
    // The table exists only once setMainView has run; a change told before that needs no reload,
    // because the first filling reads the new record anyway.
    if (tableView)
        tableView->reloadData();
}

// The closures read leftTitleArr when the table calls them, not when they are set, so the titles
// may be assigned after the table is in place. Until then the table would be told of zero
// sections. The last section is found by comparing with the array's size, so a group added before
// it moves the log-out row and the footer along; the header gaps, though, are tied to sections 1
// and 2.
void JOVAccountSettingVC::setMainView()
{
    tableView = View::make<TableView>(Rect {}, TableViewStyle::grouped);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#FEFEFE"));
    // The table calls back only while this screen holds it.
    tableView->numberOfSections = [this] { return static_cast<int>(leftTitleArr.size()); };
    tableView->numberOfRows = [this](int section) { return static_cast<int>(leftTitleArr.at(static_cast<std::size_t>(section)).size()); };
    tableView->heightForRow = [this](IndexPath path) {
        // The log-out row is taller than the others because it holds a button 114 high, centred in
        // its 250.
        return path.section + 1 == static_cast<int>(leftTitleArr.size()) ? h(250) : h(120);
    };
    // Only the gaps between the three titled groups are shown: above section 1 and above section
    // 2. The first group and the log-out row get none.
    tableView->heightForHeader = [](int section) { return section == 1 || section == 2 ? h(20) : TableView::hiddenHeight; };
    tableView->heightForFooter = [this](int section) {
        return section + 1 == static_cast<int>(leftTitleArr.size()) ? h(300) : TableView::hiddenHeight;
    };
    tableView->viewForHeader = [](TableView&, int) {
        auto header = View::make();
        header->setBackgroundColor(hex("#F6F6F6"));
        return header;
    };
    tableView->viewForFooter = [this](TableView& table, int section) -> std::shared_ptr<View> {
        if (section + 1 != static_cast<int>(leftTitleArr.size()))
            return nullptr;
        return makeFooterView(table.bounds().width());
    };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        // A dequeued cell still carries the texts, hidden flags and button action of its last row;
        // fillRow has to overwrite them before the cell is returned.
        auto cell = table.dequeueReusableCell<JOVAccountSetCell>(JOVAccountSetCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVAccountSetCell>();
        fillRow(*cell, path.section, path.row);
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        // The tap is passed on as the title, not as a position, so rows can be reordered without
        // touching didSelectTitle. The unchanged array entry is used, not the text on the label,
        // which fillRow may have replaced.
        didSelectTitle(leftTitleArr.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.row)));
    };
    bContentView->addSubview(tableView);
    tableView->anchors().edges(parent());

    // These strings are keys as well as display text: changing one here means changing it in
    // fillRow and didSelectTitle too, or the row loses its value and its action. The first entry
    // of the three titled groups is a caption, and the single empty title stands for the log-out
    // row.
    leftTitleArr = {
        { "资料信息", "账号", "头像", "昵称", "QQ", "收货地址" },
        { "安全信息", "手机绑定", "邮箱绑定", "实名认证", "修改登录密码", "支付密码", "注销账号" },
        { "设置", "清除缓存", "检查更新" },
        { "" },
    };

    // The QQ card goes straight onto the key window, so it can open now; the avatar sheet is
    // presented by this screen and waits for viewDidAppear. Another type, or none, opens nothing.
    if (m_typeStr == "qq")
        clickToBindQQ();
    else if (m_typeStr == "icon")
        m_iconSheetPending = true;
}

// Works in two passes: first the shared parts are put back to a neutral state, then the branch for
// the title fills in what differs. A title without a branch, such as "支付密码", keeps the neutral
// state: no text at the right and the arrow decided by position.
void JOVAccountSettingVC::fillRow(JOVAccountSetCell& cell, int section, int row)
{
    cell.setSelectionStyle(TableViewCellSelectionStyle::none);
    const std::string& title = leftTitleArr.at(static_cast<std::size_t>(section)).at(static_cast<std::size_t>(row));
    const bool lastSection = section + 1 == static_cast<int>(leftTitleArr.size());
    auto& left = cell.leftTitleLab();
    left.setTextColor(hex(row == 0 ? kGrey : kDark));
    left.setText(title);

    cell.headImgView().setHidden(true);
    // Arrows mark rows that react to a tap. Row 0 is a caption or the log-out row, and section 0,
    // row 1 is the account, which can only be read: so section 0, row 1 has no arrow, while
    // section 1, row 1, the phone, has one.
    const bool noArrow = (section == 0 && row <= 1) || row == 0 || lastSection;
    cell.arrowImgView().setHidden(noArrow);

    auto& right = cell.rightTitleLab();
    right.setText("");
    right.setTextColor(hex(kDark));
    // Text and colour are set together so they can't disagree: a value shows dark, and nothing
    // shows the given words in grey. A user without a QQ number gets "未添加" in grey.
    const auto showOrGrey = [&right](const std::optional<std::string>& shown, const char* otherwise) {
        right.setText(shown.value_or(otherwise));
        right.setTextColor(hex(shown ? kDark : kGrey));
    };

    const auto user = JOVLoginInfoTools::getUserInformation();
    if (title == "账号") {
        right.setText(user->account.str());
    } else if (title == "头像") {
        auto& avatar = cell.headImgView();
        avatar.setHidden(false);
        imageViewWebImage(avatar, user->head_img, "my_img_head", hex("#E2E2E2"));
    } else if (title == "昵称") {
        right.setText(user->nickname.str());
    } else if (title == "QQ") {
        showOrGrey(user->qq.isEmpty() ? std::nullopt : std::optional(user->qq.str()), "未添加");
    } else if (title == "收货地址") {
        // A complete address is not spelled out: the right text simply stays empty, and only a
        // missing or partial one is marked.
        if (!user->addressModel->isComplete())
            showOrGrey(std::nullopt, "未添加");
    } else if (title == "手机绑定") {
        // The masking helpers for phone, email and real name return an optional; when it is empty,
        // the row falls back to the prompt to bind or verify.
        showOrGrey(AccountMasks::phone(user->phone), "未绑定");
    } else if (title == "邮箱绑定") {
        showOrGrey(AccountMasks::email(user->email), "未绑定");
    } else if (title == "实名认证") {
        showOrGrey(AccountMasks::realName(user->real_name, user->idcard), "去认证");
    } else if (title == "注销账号") {
        // Only the label changes while a closure is pending. The entry in leftTitleArr stays
        // "注销账号", so a tap still reaches that branch of didSelectTitle, which checks the same flag
        // to withdraw the closure instead.
        if (user->is_unsubscribe == Text("1"))
            left.setText("取消注销");
    } else if (title == "清除缓存") {
        // The caches folder is measured whenever this row is filled, so the cost of a reload grows
        // with the number of files in it.
        right.setText(megabytes(getCacheSize()));
    } else if (title == "检查更新") {
        right.setText(platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or(""));
    }

    auto& exitButton = cell.exitBtn();
    // Without this a reused cell would gather one action per filling, and a single tap would log
    // out and push the login screen several times.
    exitButton.removeAllActions();
    if (lastSection) {
        exitButton.setHidden(false);
        cell.lineView().setHidden(true);
        // The screen holds the table, which holds the cell and its button; a strong pointer in the
        // action would close that circle and keep the screen from being freed.
        exitButton.addAction([weak = weak_from_this()] {
            if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
                screen->clickExitBtn();
        });
    } else {
        exitButton.setHidden(true);
        cell.lineView().setHidden(false);
    }
}

std::shared_ptr<View> JOVAccountSettingVC::makeFooterView(double width)
{
    auto footer = View::make(Rect { 0, 0, width, h(300) });
    footer->setBackgroundColor(platform::graphics::Color::clear());
    double bottomOffset = h(50);

    const auto app = JOVLoginInfoTools::getIndexAppInformation();
    // The two languages share one label split by the line break, so the block needs both texts;
    // with either empty it is left out.
    if (!app->app_copyright.isEmpty() && !app->app_copyright_en.isEmpty()) {
        auto copyright = View::make<Label>();
        labelText(*copyright, app->app_copyright.str() + "\n" + app->app_copyright_en.str(), hex("#9A9A9A"), fontPt(34));
        copyright->setNumberOfLines(0);
        copyright->setTextAlignment(platform::graphics::TextAlignment::center);
        footer->addSubview(copyright);
        copyright->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).bottom(parent().bottom(), -h(50)).height(h(100));
        bottomOffset = h(140);
    }

    const auto agreements = JOVLoginInfoTools::getJOVUserProtocolModel();
    if (!agreements->privacy_title.isEmpty() && !agreements->post_title.isEmpty()) {
        auto links = View::make<Label>();
        const std::string text = "《" + agreements->privacy_title.str() + "》 与 《" + agreements->post_title.str() + "》  ";
        labelText(*links, "", hex("#2089FE"), fontPt(34), "PingFang-SC-Medium");
        links->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(text, "与", hex("#9A9A9A")));
        links->setTextAlignment(platform::graphics::TextAlignment::center);
        footer->addSubview(links);
        links->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -bottomOffset).height(h(50));

        // Two untitled buttons lie over the label to catch the taps, split at the middle of the
        // screen and not at the "与" itself. On a screen 390 wide, tag 0 covers 0 to 195 and tag 1
        // covers 195 to 390.
        const double half = JOVDeviceFacts::screenBounds().width() / 2;
        for (int tag : { 0, 1 }) {
            auto button = View::make<Button>();
            button->setTag(tag);
            // The button owns this action, so a strong pointer to itself would keep it alive after
            // the footer has been replaced.
            button->addAction([weak = weak_from_this(), weakButton = std::weak_ptr<Button>(button)] {
                auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock());
                if (auto tapped = weakButton.lock(); screen && tapped)
                    screen->clickAgreeBtn(*tapped);
            });
            footer->addSubview(button);
            button->anchors().left(parent().left(), tag * half).width(half).top(of(links).top()).bottom(of(links).bottom());
        }
    }
    return footer;
}

// Matches the title against the known rows; captions, the account row and the empty log-out title
// match nothing, so tapping them does nothing. Rows that need a bound phone check the stored
// record at the tap.
void JOVAccountSettingVC::didSelectTitle(const std::string& title)
{
    auto* navigation = navigationController();
    // Holds a plain pointer to the navigation controller, so use it only before this method
    // returns; the blocks that run later go through the weakly held screen instead. Without a
    // navigation controller the push is skipped.
    const auto push = [navigation](std::shared_ptr<ViewController> screen) {
        if (navigation)
            navigation->pushViewController(std::move(screen), true);
    };
    const auto user = JOVLoginInfoTools::getUserInformation();
    if (title == "头像") {
        clickIconBtn();
    } else if (title == "昵称") {
        push(std::make_shared<JOVChangeNickNameVC>());
    } else if (title == "收货地址") {
        push(std::make_shared<JOVMyAddressVC>());
    } else if (title == "手机绑定") {
        clickToBindPhone();
    } else if (title == "邮箱绑定") {
        // The email can be bound only after a phone: without one the user gets a tip and stays on
        // this screen.
        if (user->phone.isEmpty()) {
            JOVBaseTipsView::showWithTitle("绑定邮箱前需先绑定手机号");
            return;
        }
        auto binding = std::make_shared<JOVBindPhoneOrEmailVC>();
        binding->setIsPhone(false);
        binding->setNumberStr(user->email.str());
        push(binding);
    } else if (title == "实名认证") {
        auto verification = std::make_shared<JOVCeritifitionVC>();
        verification->setReal_name(user->real_name.str());
        verification->setUserIdCard(user->idcard.str());
        push(verification);
    } else if (title == "修改登录密码") {
        push(std::make_shared<JOVChangePWDVC>());
    } else if (title == "QQ") {
        clickToBindQQ();
    } else if (title == "清除缓存") {
        // The table is reloaded after a failure too, since part of the folder may have been
        // removed and the size shown would be out of date.
        const bool cleared = clearCache();
        JOVBaseTipsView::showWithTitle(cleared ? "清除成功" : "清除失败，请稍后再试~");
        tableView->reloadData();
    } else if (title == "检查更新") {
        // The newest version is the app information's: before it has come, the check waits for it.
        std::weak_ptr<ViewController> weak = weak_from_this();
        m_appInformationWait.run(LaunchRecords::appInformation(), [weak] {
            auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock());
            if (!screen)
                return;
            if (JOVToolClass::canShowUploadView())
                screen->clickUploadBtn();
            else
                JOVBaseTipsView::showWithTitle("已是最新版本");
        });
    } else if (title == "支付密码") {
        // A payment password needs a bound phone. Without one the prompt is shown over the whole
        // window, and its block leads to the phone binding screen if this screen still exists.
        if (!user->phone.isEmpty()) {
            push(std::make_shared<JOVPayPWDVC>());
            return;
        }
        auto prompt = std::make_shared<JOVToBindPhoneTipsView>();
        prompt->setBlock([weak = weak_from_this()] {
            if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
                screen->clickToBindPhone();
        });
        if (auto window = platform::core::Application::current().keyWindow())
            window->addSubview(prompt);
    } else if (title == "注销账号") {
        // Read from the record at the tap, as fillRow does for the label: "1" withdraws the
        // pending closure at once, anything else opens the card that asks for one.
        if (user->is_unsubscribe == Text("1"))
            requestForExitAccount();
        else
            openCloseAccountView();
    }
}

void JOVAccountSettingVC::openCloseAccountView()
{
    // A new card is made for each opening, and the member goes on holding the last one after it
    // has left the screen. That is why requestLogoutAgree checks the superview before naming the
    // agreement on it.
    closeAccountView = std::make_shared<KZCloseAccountView>(JOVDeviceFacts::screenBounds());
    closeAccountView->setProtocolNameBtn(logoutTitle);
    // The closure agreement not yet had (its request failed): asked again, and named once it comes.
    if (logoutTitle.empty() && !m_askingLogoutAgree)
        requestLogoutAgree();
    // The screen holds the view: the view's blocks must not hold the screen.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Only code 2 leads to a reload, so that the closure row shows its new state; other codes
    // change nothing here.
    closeAccountView->setBlock([weak](int code) {
        if (code != 2)
            return;
        if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
            screen->reloadLater();
    });
    // Address and title are taken from the screen at the tap, not when the card opens, so a reply
    // that came in between is used.
    closeAccountView->setAgreeBlock([weak](int) {
        auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock());
        if (!screen || !screen->navigationController())
            return;
        auto page = std::make_shared<JOVWkWebViewVC>();
        page->setWkWebViewType(WkWebViewType::url);
        page->setUrlStr(screen->logoutUrl);
        page->setTitleStr(screen->logoutTitle);
        screen->navigationController()->pushViewController(page, true);
    });
    view()->addSubview(closeAccountView);
}

// Posting lets the calling block finish before rows are refilled. Both the screen and its table
// are checked when the turn comes, not when it is asked for.
void JOVAccountSettingVC::reloadLater()
{
    platform::core::MainQueue::post([weak = weak_from_this()] {
        if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()); screen && screen->tableView)
            screen->tableView->reloadData();
    });
}

// The flag stops openCloseAccountView from asking again while an answer is due. The reply clears
// it before looking at the result, so after a failed result the next opening can ask once more;
// the title and address then keep their former values.
void JOVAccountSettingVC::requestLogoutAgree()
{
    m_askingLogoutAgree = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(protocolPath, {}, [weak](const nlohmann::json& reply) {
        auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock());
        if (!screen)
            return;
        screen->m_askingLogoutAgree = false;
        if (!RequestHttpEngine::resultIsSuccess(reply))
            return;
        const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
        // An entry that is missing or not text becomes empty, and an empty title makes the next
        // opening of the card ask again.
        screen->logoutTitle = textEntry(data, "unsubscribe_protocol_title");
        screen->logoutUrl = textEntry(data, "unsubscribe_protocol_url");
        // A closure card opened before the reply names the agreement now.
        if (screen->closeAccountView && screen->closeAccountView->superview())
            screen->closeAccountView->setProtocolNameBtn(screen->logoutTitle);
    });
}

// Withdraws a pending closure. The block holds the screen strongly, because settling a failed
// reply needs m_exitAccountRequest, which must still exist at that point.
void JOVAccountSettingVC::requestForExitAccount()
{
    auto self = std::static_pointer_cast<JOVAccountSettingVC>(shared_from_this());
    m_exitAccountRequest.post(unsubscribePath, { { "type", "0" } }, [self](const nlohmann::json& reply) {
        const std::string message = JsonRecord::textOfEntry(reply, "msg").str();
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            // The row's label follows is_unsubscribe in the stored record, so the record is
            // fetched again; the reload below shows what is stored by then, and saving the fetched
            // record reloads the table once more.
            RequestHttpEngine::requestForkUserUserInfo();
            self->reloadLater();
            JOVBaseTipsView::showWithTitle(message);
            return;
        }
        // Whether the closure is still pending is the record's to say; the row follows it, and only a
        // closure that stays pending is told as a failure.
        LostProfileChange::settle(
            reply, self->m_exitAccountRequest, message,
            [](const BaseUserInfomation& user) { return user.is_unsubscribe != Text(KZCloseAccountView::closurePending); },
            [self] { self->reloadLater(); });
    });
}

// Ends in the login screen whatever the outcome; the result of removing the login only decides
// whether a warning about the storage is shown first.
void JOVAccountSettingVC::clickExitBtn()
{
    switch (JOVLoginInfoTools::removeLoginInfo()) {
    case JOVLoginInfoTools::EndedLogin::written:
        break;
    case JOVLoginInfoTools::EndedLogin::keptByKeychain:
        JOVBaseTipsView::showWithTitle(logOutUnsavedMessage);
        break;
    case JOVLoginInfoTools::EndedLogin::notKept:
        JOVBaseTipsView::showWithTitle(logOutNotKeptMessage);
        break;
    }
    goToLoginVC();
}

void JOVAccountSettingVC::goToLoginVC()
{
    auto login = std::make_shared<JOVLoginVC>();
    login->setIsLoginOut(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(login, false);
}

// The window alone holds the card once this returns; without a key window it is never made.
void JOVAccountSettingVC::clickToBindQQ()
{
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(std::make_shared<JOVBindQQView>());
}

// The link is the app information's: before it has come, the tap waits for it (the update check has
// had it already).
void JOVAccountSettingVC::clickUploadBtn()
{
    // The block uses nothing of the screen, so it needs no weak pointer. The link is read when the
    // block runs, by which time the record can have arrived.
    m_appInformationWait.run(LaunchRecords::appInformation(), [] {
        const std::string link = JOVLoginInfoTools::getIndexAppInformation()->ios_app_download.str();
        if (link.empty()) {
            JOVBaseTipsView::showWithTitle("更新链接出问题了，请稍后再试~");
            return;
        }
        // A link with "plist" anywhere in it is taken as an install manifest and wrapped in the
        // itms-services scheme, which iOS uses to install an app from one; "app.plist" is wrapped,
        // while a plain download page opens as it is.
        const bool isManifest = link.find("plist") != std::string::npos;
        platform::core::Application::current().openURL(isManifest ? "itms-services://?action=download-manifest&url=" + link : link);
    });
}

// The tag comes from makeFooterView, where 0 is the left half. The agreements are read again at
// the tap, so the page opens with the stored address and title of that moment.
void JOVAccountSettingVC::clickAgreeBtn(const Button& button)
{
    const auto agreements = JOVLoginInfoTools::getJOVUserProtocolModel();
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::url);
    if (button.tag() == 0) {
        page->setUrlStr(agreements->privacy_url.str());
        page->setTitleStr(agreements->privacy_title.str());
    } else {
        page->setUrlStr(agreements->url.str());
        page->setTitleStr(agreements->post_title.str());
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(page, true);
}

// Reached from the phone row and from the prompt of the payment password row. The number passed on
// is empty when no phone is bound yet.
void JOVAccountSettingVC::clickToBindPhone()
{
    auto binding = std::make_shared<JOVBindPhoneOrEmailVC>();
    binding->setIsPhone(true);
    binding->setNumberStr(JOVLoginInfoTools::getUserInformation()->phone.str());
    if (auto* navigation = navigationController())
        navigation->pushViewController(binding, true);
}

void JOVAccountSettingVC::clickIconBtn()
{
    auto sheet = std::make_shared<AlertController>("", "", AlertStyle::actionSheet);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Makes one handler per source, holding the screen weakly because the sheet may outlast it.
    // Cancelling has no handler, so it changes nothing.
    const auto choose = [weak](int source) {
        return [weak, source] {
            if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
                screen->presentPicker(source);
        };
    };
    sheet->addAction({ "手机相册选择", AlertActionStyle::standard, choose(pickFromAlbum) });
    sheet->addAction({ "相机", AlertActionStyle::standard, choose(pickFromCamera) });
    sheet->addAction({ "取消", AlertActionStyle::cancel, {} });
    presentViewController(sheet, true);
}

void JOVAccountSettingVC::presentPicker(int source)
{
    const bool album = source == pickFromAlbum;
    // On a device without the chosen source, such as one with no camera, the tap ends here and
    // nothing opens.
    if (!ImagePickerController::isSourceTypeAvailable(album ? ImagePickerSourceType::photoLibrary : ImagePickerSourceType::camera))
        return;
    auto picker = std::make_shared<ImagePickerController>();
    // Editing has to be on: only the edited picture is uploaded, so without it a choice would
    // close the picker and send nothing.
    picker->setAllowsEditing(true);
    picker->setSourceType(album ? ImagePickerSourceType::savedPhotosAlbum : ImagePickerSourceType::camera);
    std::weak_ptr<ViewController> weak = weak_from_this();
    picker->onFinishPicking = [weak](ImagePickerController& shown, const ImagePickerResult& result) {
        if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
            screen->imagePickerControllerDidFinishPicking(shown, result);
    };
    picker->onCancel = [weak](ImagePickerController& shown) {
        if (auto screen = std::static_pointer_cast<JOVAccountSettingVC>(weak.lock()))
            screen->imagePickerControllerDidCancel(shown);
    };
    presentViewController(picker, true);
}

void JOVAccountSettingVC::imagePickerControllerDidFinishPicking(ImagePickerController& picker, const ImagePickerResult& result)
{
    // Without an edited picture there is nothing to send; the picker closes all the same.
    if (result.editedImage) {
        // The avatar is sent at 80 by 80, not at the size it was taken; if resizing yields no
        // picture, nothing is uploaded and the picker still closes.
        if (auto avatar = imageWithImageSimple(*result.editedImage, { 80, 80 }))
            requestForkActionUploadHeadIconWithImg(avatar);
    }
    picker.dismissViewController(true);
}

void JOVAccountSettingVC::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismissViewController(true);
}

std::shared_ptr<Image> JOVAccountSettingVC::imageWithImageSimple(const Image& image, platform::graphics::Size size)
{
    return image.resized(size, 1);
}

void JOVAccountSettingVC::requestForkActionUploadHeadIconWithImg(const std::shared_ptr<Image>& image)
{
    // One upload at a time: a picture chosen while another is on its way is not sent.
    auto self = std::static_pointer_cast<JOVAccountSettingVC>(shared_from_this());
    // Taking the slot returns something empty while an earlier upload is unanswered, and the check
    // below then skips the sending without a message.
    auto answered = m_uploadRequest.take([self](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle("上传成功");
            // The avatar row shows head_img of the user record, so the new picture appears only
            // once that record has been fetched and saved again.
            RequestHttpEngine::requestForkUserUserInfo();
        } else {
            JOVBaseTipsView::showWithTitle(RequestHttpEngine::requestFail(reply));
            // When it isn't known whether the upload took effect, the record is fetched to find
            // out, as the picture may have been changed despite the error.
            RequestHttpEngine::requestForkUserUserInfoIfOutcomeUnknown(reply, self->m_uploadRequest);
        }
    });
    if (answered)
        BaseNetManager::uploadHeadIconPOSTWithImgDtat(UploadImage::from(*image), std::move(answered.block), std::move(answered.dropped));
}

// Measures the same folder that clearCache removes, so after a full clearing the row reads
// "0.00MB" until something is cached again.
std::int64_t JOVAccountSettingVC::getCacheSize()
{
    return static_cast<std::int64_t>(platform::core::FileTree::totalFileSize(platform::core::Environment::current().files.caches()));
}

bool JOVAccountSettingVC::clearCache()
{
    return platform::core::FileTree::removeTree(platform::core::Environment::current().files.caches());
}
