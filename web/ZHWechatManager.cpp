/*
 * Carries logins, payments and page shares to WeChat and routes its responses back to the screens.
 * Each operation has its own hand-off guard, begun before WeChat is called and ended at once on a
 * refusal, or in onResponse when the answer comes through handleOpenURL. A login also stores a
 * random state that its answer must repeat. A share takes a longer path: its thumbnail is
 * downloaded, decoded and compressed on the global queue, and the message is sent from the main
 * queue. All three kinds of outcome go to the same weakly held delegate.
 */
#include "web/ZHWechatManager.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/core/WorkQueue.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/net/HttpTransport.h"
#include "web/ZHOauthManagerDelegate.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using platform::graphics::Image;
using platform::sdk::WechatApi;
using platform::sdk::WechatResponse;

namespace {

constexpr char initFailedMessage[] = "微信初始化失败，请稍后再试~";
// The quality search tries at most this many qualities.
constexpr int qualityRounds = 6;
// A JPEG this close under the limit is good enough to stop searching.
constexpr double goodEnoughShare = 0.9;

// The leading integer of a text, held to 32 bits; a text without one reads 0.
std::int32_t leadingInt32(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    constexpr long long largest = std::numeric_limits<std::int32_t>::max();
    long long value = 0;
    // The cap is one above the largest positive value so that -2147483648 stays reachable; the
    // positive return takes that one off again. "3000000000" gives 2147483647, "-3000000000" gives
    // -2147483648, and "42x" gives 42.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = std::min(largest + 1, value * 10 + (text[at++] - '0'));
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(largest, value));
}

} // namespace

std::shared_ptr<ZHWechatManager> ZHWechatManager::shareInstance()
{
    return platform::core::Environment::current().shared<ZHWechatManager>();
}

void ZHWechatManager::warnWithoutUniversalLink()
{
    if (SYGetBaseSettingTools::getUniversalLinkStr().empty())
        JOVBaseTipsView::showWithTitle(initFailedMessage);
}

void ZHWechatManager::initWithAppId()
{
    const auto universalLink = SYGetBaseSettingTools::getUniversalLinkStr();
    if (universalLink.empty()) {
        JOVBaseTipsView::showWithTitle(initFailedMessage);
        return;
    }
    WechatApi::current().registerApp(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), universalLink + "/mobile/");
}

bool ZHWechatManager::handleOpenURL(const std::string& url)
{
    // Passing this bridge as the receiver is what brings the answer to onResponse.
    return WechatApi::current().handleOpenURL(url, this);
}

void ZHWechatManager::weChatLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate)
{
    // Must come before the delegate and the state are replaced: a new state would make the pending
    // login's answer fail its comparison in reportLogin.
    if (!m_login.mayBegin())
        return;
    warnWithoutUniversalLink();
    m_delegate = std::move(delegate);
    m_loginState = platform::core::Device::newUUID();
    m_login.begin();
    if (!WechatApi::current().sendAuthRequest({ "snsapi_userinfo", m_loginState }))
        m_login.end();
}

void ZHWechatManager::requestWXDataDic(const nlohmann::json& order)
{
    // The method takes no delegate, so the outcome goes to whichever one is set when WeChat
    // answers; a page that wants it calls setDelegate first.
    if (!m_payment.mayBegin())
        return;
    warnWithoutUniversalLink();
    auto& api = WechatApi::current();
    if (!api.isWXAppInstalled()) {
        JOVBaseTipsView::showWithTitle("没有安装微信");
        return;
    }
    if (!api.isWXAppSupportApi()) {
        JOVBaseTipsView::showWithTitle("不支持微信支付");
        return;
    }
    const auto text = [&order](const char* key) { return JsonRecord::textOfEntry(order, key).str(); };
    if (text("wxtype") != "wx")
        return;
    // Begun only after every check has passed, so the early returns above leave no payment marked
    // as pending.
    m_payment.begin();
    // The fields are matched by position, so their order must follow the request type. The
    // timestamp text is read as a number, so "1700000000" is sent as 1700000000.
    if (!api.sendPayRequest({ text("partnerid"), text("out_trade_no"), text("noncestr"),
            static_cast<std::uint32_t>(leadingInt32(text("timestamp"))), text("package"), text("sign") }))
        m_payment.end();
}

void ZHWechatManager::shareGameInfo(const std::string& type, const std::string& title, const std::string& desc,
    const std::string& url, const std::string& thumbUrl)
{
    if (!m_share.mayBegin())
        return;
    // Begun before the download and not just before sending, so a second tap while the thumbnail
    // loads does nothing. From here, a missing image, a refused message or WeChat's answer ends
    // the share.
    m_share.begin();
    auto self = shared_from_this();
    downloadThumbImage(thumbUrl, [self, type, title, desc, url](std::shared_ptr<const Image> image) {
        if (!image) {
            self->m_share.end();
            JOVBaseTipsView::showWithTitle("分享失败");
            return;
        }
        // The closing 0 is only a placeholder for the scene, which sendToWxByType sets from the
        // type.
        self->sendToWxByType(type, { url, title, desc, std::move(image), 0 });
    });
}

void ZHWechatManager::sendToWxByType(const std::string& type, platform::sdk::WechatWebpageMessage message)
{
    message.scene = type == "wx" ? 0 : 1;
    // The guard is not asked here, only released on refusal; shareGameInfo has already begun the
    // share by the time it calls this.
    if (!WechatApi::current().sendMessage(std::move(message)))
        m_share.end();
}

void ZHWechatManager::downloadThumbImage(const std::string& thumbUrl,
    std::function<void(std::shared_ptr<const Image>)> imageblock)
{
    auto self = shared_from_this();
    const auto transport = platform::core::Environment::current().transport;
    if (!transport || !platform::graphics::WebImageLoader::isLoadableURL(thumbUrl)) {
        // Posted rather than called directly, so the block does not run before this method has
        // returned to its caller.
        platform::core::MainQueue::post([self, imageblock = std::move(imageblock)] { imageblock(nullptr); });
        return;
    }
    // Fetched past every cache, as a picture of the shared page may have changed; decoded and made
    // small off the main thread.
    transport->send(platform::net::HttpRequest::get(thumbUrl), [self, imageblock = std::move(imageblock)](platform::net::HttpResponse response) mutable {
        if (!response.isSuccessStatus()) {
            imageblock(nullptr);
            return;
        }
        platform::core::GlobalQueue::async([self, bytes = std::move(response.body), imageblock = std::move(imageblock)]() mutable {
            // Bytes that are no picture give null, which skips the compression and reaches the
            // block as a missing image.
            std::shared_ptr<const Image> image = Image::fromBytes(bytes);
            if (image)
                image = compressImage(image, thumbnailByteLimit);
            // Back to the main queue, because the share's block touches the guard and shows a
            // toast, and both belong to the main thread.
            platform::core::MainQueue::post([self, image, imageblock = std::move(imageblock)] { imageblock(image); });
        });
    });
}

std::shared_ptr<const Image> ZHWechatManager::compressImage(const std::shared_ptr<const Image>& image, std::size_t maxLength)
{
    if (!image)
        return nullptr;
    auto data = image->jpegData(1.0);
    if (!data)
        return nullptr;
    // An image that already fits is returned untouched, without the loss of a second JPEG
    // encoding.
    if (data->size() < maxLength)
        return image;

    // Halves the range between a quality that came out too small and one too big, starting at 0.5.
    // With a limit of 3000 bytes, a result from 2700 to 3000 stops the search; a smaller one
    // raises the quality, a bigger one lowers it. If every round is too big, the last quality
    // tried is 1/64 and the image has to shrink below.
    double low = 0;
    double high = 1;
    double quality = 1;
    for (int round = 0; round < qualityRounds; ++round) {
        quality = (low + high) / 2;
        data = image->jpegData(quality);
        if (!data)
            return nullptr;
        if (data->size() < goodEnoughShare * static_cast<double>(maxLength))
            low = quality;
        else if (data->size() <= maxLength)
            break;
        else
            high = quality;
    }
    std::shared_ptr<const Image> result = Image::fromBytes(*data);
    if (!result)
        return nullptr;
    if (data->size() <= maxLength)
        return result;

    std::size_t lastLength = 0;
    // The second condition ends the loop when a round no longer changes the size; without it, an
    // image that cannot get smaller would be encoded for ever.
    while (data->size() > maxLength && data->size() != lastLength) {
        lastLength = data->size();
        const float ratio = static_cast<float>(maxLength) / static_cast<float>(data->size());
        // Bytes are taken to grow with the area, so each side shrinks by the root of the ratio.
        // 12000 bytes against a limit of 3000 give 0.25, hence a step of 0.5: 200 by 100 becomes
        // 100 by 50. This is an estimate, so the loop measures the new JPEG and repeats if needed.
        const float step = std::sqrt(ratio);
        const auto width = static_cast<long long>(result->size().width * step);
        const auto height = static_cast<long long>(result->size().height * step);
        // A step below one pixel would leave no picture: the smallest that still has one serves.
        if (width < 1 || height < 1)
            break;
        auto smaller = result->resized({ static_cast<double>(width), static_cast<double>(height) }, 1);
        if (!smaller)
            break;
        // Encoded at the quality the search ended with, so from here on only the dimensions
        // change.
        auto smallerData = smaller->jpegData(quality);
        if (!smallerData)
            return nullptr;
        result = std::move(smaller);
        data = std::move(smallerData);
    }
    return result;
}

void ZHWechatManager::onResponse(const WechatResponse& response)
{
    // Each kind ends only its own guard, so a share's answer leaves a pending payment alone. The
    // guard ends even when no screen is left to be told.
    switch (response.kind) {
    case WechatResponse::Kind::auth:
        m_login.end();
        reportLogin(response);
        return;
    case WechatResponse::Kind::message:
        m_share.end();
        if (auto screen = delegate())
            screen->shareResult(response.errCode);
        return;
    case WechatResponse::Kind::pay:
        m_payment.end();
        // Every error code other than 0 counts as a failed payment; the screen gets 0 and the
        // message, not the code itself.
        if (auto screen = delegate())
            screen->oauthResult(response.errCode == 0 ? 1 : 0, ZHOauthType::wechat,
                response.errCode == 0 ? "支付成功" : "支付失败");
        return;
    }
}

void ZHWechatManager::reportLogin(const WechatResponse& response)
{
    // One answer per request: a replayed one no longer matches.
    const std::string asked = std::exchange(m_loginState, {});
    // Looked up after the state has been emptied, so the request is used up even if its screen has
    // gone.
    auto screen = delegate();
    if (!screen)
        return;
    // The test for an empty state matters: with no login pending, an answer without a state would
    // otherwise compare equal. A wrong state is reported as a failure even with error code 0.
    if (response.errCode == 0 && !asked.empty() && response.state == asked)
        screen->oauthSuccessWithoauthType(ZHOauthType::wechat, { { "code", response.code } });
    else
        screen->oauthFailed(ZHOauthType::wechat);
}
