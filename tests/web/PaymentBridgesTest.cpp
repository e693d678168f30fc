/*
 * Drives the Alipay and WeChat bridges with orders, shares and pictures, and checks what reaches
 * each payment API and what is reported back. An order goes in as JSON, a request that passes the
 * checks appears in payRequests, and the answer returns as a URL or through finishPayment to the
 * delegate, which keeps each report as a line of text. Some problems appear as a toast instead.
 * The bridges are shared instances, so a test sets the delegate before expecting reports, and an
 * order has to be answered, or the user has to come back to the app, before the same bridge takes
 * another.
 */
#include "foundation/net/CommonFunc.h"
#include "foundation/net/SigningSalt.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/sdk/AlipayApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"
#include "web/ZHALiPayManager.h"
#include "web/ZHOauthManagerDelegate.h"
#include "web/ZHWechatManager.h"

#include <gmock/gmock.h>

#include <cairo.h>

#include <random>

using platform::core::Application;
using platform::graphics::Image;
using platform::sdk::AlipayApi;
using platform::sdk::WechatApi;
using ::testing::ElementsAre;

namespace {

// Writes each report as text, so one comparison covers outcome, order and number. "1 1" opens a
// successful Alipay report and "0 2" a failed WeChat one; a share answer carries only its code.
class PaymentScreen : public ZHOauthManagerDelegate {
public:
    void oauthResult(int success, ZHOauthType type, const std::string& message) override
    {
        heard.push_back(std::to_string(success) + " " + std::to_string(static_cast<int>(type)) + " " + message);
    }
    void shareResult(int code) override { heard.push_back("share " + std::to_string(code)); }
    std::vector<std::string> heard;
};

// The salt goes after the order text, and the digest is in lower-case hex. It uses the app's own
// constant, so tests and bridge sign with the same salt.
std::string signedWithSalt(const std::string& order)
{
    return CommonFunc::md5(order + std::string(kRequestSigningSalt));
}

// A picture of noise, which JPEG cannot make small.
std::shared_ptr<const Image> noisePicture(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The fixed seed gives the same pixels on every run, so the JPEG sizes the tests compare stay
    // the same.
    std::mt19937 random(7);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    // A row in memory may be longer than width times 4 bytes, so rows are found by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        // The alpha byte is always full: ARGB32 holds premultiplied colour, and at full alpha any
        // random colour is valid as it stands.
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    cairo_surface_mark_dirty(surface);
    auto image = Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

class PaymentBridgesTest : public AppTest {
protected:
    PaymentBridgesTest()
    {
        ui.boot(std::make_shared<platform::ui::ViewController>());
        // Comes before any test body, as the tests build WeChat's return URLs from the API's app
        // id.
        ZHWechatManager::shareInstance()->initWithAppId();
    }

    // Gives the text of the tip on screen, or an empty string if there is none. The text is copied
    // before time moves on, and the wait lets the tip go away, so the next call does not read the
    // same one again.
    std::string toast()
    {
        ui.pump();
        auto* shown = ui.find<JOVBaseTipsView>();
        std::string text = shown ? shown->label().text() : std::string();
        ui.advance(1.5);
        return text;
    }

    platform::testing::UiDriver ui { env };
    // The fixture holds the page, and a test may drop it to play a closed one. The bridges do not
    // keep their delegate alive.
    std::shared_ptr<PaymentScreen> screen = std::make_shared<PaymentScreen>();
};

} // namespace

TEST_F(PaymentBridgesTest, AnAlipayOrderIsPaidOnlyWhenTheServerSignedItWithTheSalt)
{
    auto alipay = ZHALiPayManager::shareInstance();
    alipay->setDelegate(screen);
    const std::string order = "app_id=2021&biz_content=%7B%7D&sign=abc";
    // The null order carries the signature that fits an empty text, so it must be turned down as
    // missing before signatures are compared. The last case is signed without the salt and is the
    // only one here to reach the signature error.
    const struct {
        nlohmann::json body;
        const char* report;
    } refused[] = {
        { nlohmann::json::object(), "0 1 订单信息异常" },
        { { { "orderInfo", order }, { "md5_sign", "" } }, "0 1 订单信息异常" },
        { { { "orderInfo", nullptr }, { "md5_sign", signedWithSalt("") } }, "0 1 订单信息异常" },
        { "not an object", "0 1 订单信息异常" },
        { { { "orderInfo", order }, { "md5_sign", CommonFunc::md5(order) } }, "0 1 支付宝验签错误" },
    };
    for (const auto& [body, report] : refused) {
        screen->heard.clear();
        alipay->requestZFBDataDic(body);
        EXPECT_THAT(screen->heard, ElementsAre(report)) << body.dump();
    }
    // The same digest in upper-case digits is not the server's.
    std::string upper = signedWithSalt(order);
    // Only the letters a to f change, so the comparison must be case-sensitive. The cast to
    // unsigned char keeps toupper's argument in its valid range.
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    screen->heard.clear();
    alipay->requestZFBDataDic({ { "orderInfo", order }, { "md5_sign", upper } });
    EXPECT_THAT(screen->heard, ElementsAre("0 1 支付宝验签错误"));
    // None of the six refused orders got as far as Alipay.
    EXPECT_TRUE(AlipayApi::current().payRequests().empty());

    screen->heard.clear();
    alipay->requestZFBDataDic({ { "orderInfo", order }, { "md5_sign", signedWithSalt(order) } });
    ASSERT_EQ(AlipayApi::current().payRequests().size(), 1u);
    EXPECT_EQ(AlipayApi::current().payRequests()[0].orderString, order);
    EXPECT_EQ(AlipayApi::current().payRequests()[0].scheme, "com.gamebox.app");
    // Handing the order over reports nothing; the page hears only once an answer comes.
    EXPECT_TRUE(screen->heard.empty());
    AlipayApi::current().finishPayment({ { "resultStatus", 9000 }, { "memo", "" } });
    // A status of 9000 means paid, as a number here and as text in the last test. "9000.0" is not
    // taken for that number, and a null status fails too. Each answer also frees the bridge for
    // the next order.
    for (const nlohmann::json& status : { nlohmann::json("6001"), nlohmann::json(), nlohmann::json("9000.0") }) {
        alipay->requestZFBDataDic({ { "orderInfo", order }, { "md5_sign", signedWithSalt(order) } });
        AlipayApi::current().finishPayment({ { "resultStatus", status } });
    }
    EXPECT_THAT(screen->heard, ElementsAre("1 1 支付成功", "0 1 支付失败", "0 1 支付失败", "0 1 支付失败"));
}

TEST_F(PaymentBridgesTest, WithoutABundleIdentifierAlipayIsNotAskedAndTheBridgeSaysSo)
{
    env.setBundleSettings({ { "CFBundleIdentifier", "" } });
    auto alipay = ZHALiPayManager::shareInstance();
    alipay->setDelegate(screen);
    // The signature is right, so the blank bundle identifier is the only thing that can stop this
    // order. The page is told nothing; the toast carries the message.
    alipay->requestZFBDataDic({ { "orderInfo", "o" }, { "md5_sign", signedWithSalt("o") } });
    EXPECT_EQ(toast(), "支付宝参数配置有误");
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_TRUE(AlipayApi::current().payRequests().empty());
}

TEST_F(PaymentBridgesTest, AlipaysReturnToTheAppEndsThePaymentAndAClosedPageHearsNothing)
{
    auto alipay = ZHALiPayManager::shareInstance();
    alipay->setDelegate(screen);
    alipay->requestZFBDataDic({ { "orderInfo", "o" }, { "md5_sign", signedWithSalt("o") } });
    // Another app's return, or another scheme's, is not Alipay's answer.
    Application::current().openWithURL("wx0a1b2c3d4e5f6789://pay?errCode=0");
    // Host and status fit, but the scheme is not the app's, so the payment stays pending.
    Application::current().openWithURL("other.app://safepay/?resultStatus=9000");
    EXPECT_TRUE(AlipayApi::current().isPaymentPending());
    Application::current().openWithURL("com.gamebox.app://safepay/?resultStatus=9000");
    EXPECT_FALSE(AlipayApi::current().isPaymentPending());
    EXPECT_THAT(screen->heard, ElementsAre("1 1 支付成功"));

    // The result says whether the URL is an Alipay return, not whether the payment succeeded:
    // status 4000 still gives true. The next URL has the right scheme but the host pay instead of
    // safepay, and gives false.
    EXPECT_TRUE(alipay->handleUrl("com.gamebox.app://safepay/?resultStatus=4000"));
    EXPECT_FALSE(alipay->handleUrl("com.gamebox.app://pay/?resultStatus=9000"));

    alipay->requestZFBDataDic({ { "orderInfo", "o" }, { "md5_sign", signedWithSalt("o") } });
    // Drops the last owner of the page while its payment is under way. The answer then finds no
    // delegate, and no toast takes its place.
    screen.reset();
    Application::current().openWithURL("com.gamebox.app://safepay/?resultStatus=9000");
    EXPECT_EQ(alipay->delegate(), nullptr);
    EXPECT_EQ(toast(), "");
}

TEST_F(PaymentBridgesTest, AWeChatOrderIsSentOnlyForTypeWxWithWeChatInstalledAndSupported)
{
    auto wechat = ZHWechatManager::shareInstance();
    wechat->setDelegate(screen);
    const nlohmann::json order { { "wxtype", "wx" }, { "partnerid", "1900" }, { "out_trade_no", "wx2024" },
        { "noncestr", "n0" }, { "timestamp", "1700000000" }, { "package", "Sign=WXPay" }, { "sign", "S1" } };

    Application::current().setCanOpenScheme("weixin", false);
    wechat->requestWXDataDic(order);
    EXPECT_EQ(toast(), "没有安装微信");
    Application::current().setCanOpenScheme("weixin", true);
    WechatApi::current().setWXAppSupportApi(false);
    wechat->requestWXDataDic(order);
    EXPECT_EQ(toast(), "不支持微信支付");
    WechatApi::current().setWXAppSupportApi(true);
    // A type other than wx, or none at all, is passed over in silence. Both calls come before the
    // one toast check, which therefore covers both.
    auto other = order;
    other["wxtype"] = "zfb";
    wechat->requestWXDataDic(other);
    other.erase("wxtype");
    wechat->requestWXDataDic(other);
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(WechatApi::current().payRequests().empty());

    const auto& appId = WechatApi::current().appId();
    // Each order once WeChat has answered the one before.
    const auto pay = [&](const nlohmann::json& body) {
        wechat->requestWXDataDic(body);
        wechat->handleOpenURL(appId + "://pay?errCode=0");
    };
    pay(order);
    // The changes add up: partnerid stays null in every order after this one, and only the
    // timestamp varies.
    auto numbers = order;
    numbers["timestamp"] = 1700000001;
    numbers["partnerid"] = nullptr;
    pay(numbers);
    numbers["timestamp"] = "soon";
    pay(numbers);
    // Too large for 32 bits, so it is held at 2147483647. Text that is no number, as in the order
    // before, becomes 0, while a JSON number is taken as it is.
    numbers["timestamp"] = "99999999999";
    pay(numbers);
    const auto& sent = WechatApi::current().payRequests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].partnerId, "1900");
    // The order's out_trade_no is what WeChat receives as the prepay id.
    EXPECT_EQ(sent[0].prepayId, "wx2024");
    EXPECT_EQ(sent[0].nonceStr, "n0");
    EXPECT_EQ(sent[0].timeStamp, 1700000000u);
    EXPECT_EQ(sent[0].package, "Sign=WXPay");
    EXPECT_EQ(sent[0].sign, "S1");
    EXPECT_EQ(sent[1].partnerId, "");
    EXPECT_EQ(sent[1].timeStamp, 1700000001u);
    EXPECT_EQ(sent[2].timeStamp, 0u);
    EXPECT_EQ(sent[3].timeStamp, 2147483647u);

    screen->heard.clear();
    // The URL's host picks the report: pay gives a payment result, where only code 0 is success,
    // and message gives the share code unchanged. No order is outstanding here, yet the answers
    // are still passed on.
    wechat->handleOpenURL(appId + "://pay?errCode=0");
    wechat->handleOpenURL(appId + "://pay?errCode=-2");
    wechat->handleOpenURL(appId + "://message?errCode=-3");
    EXPECT_THAT(screen->heard, ElementsAre("1 2 支付成功", "0 2 支付失败", "share -3"));
}

TEST_F(PaymentBridgesTest, CompressionKeepsASmallPictureAndSearchesTheQualityOfALargerOne)
{
    const auto picture = noisePicture(40, 40);
    // The size at full quality is what the limit is held against. It must be below the limit, not
    // equal to it, for the same picture object to come back.
    const auto best = picture->jpegData(1.0)->size();
    // One byte under the limit: the picture itself.
    EXPECT_EQ(ZHWechatManager::compressImage(picture, best + 1), picture);
    // Exactly at the limit: the search runs and its JPEG's picture comes back.
    const auto atLimit = ZHWechatManager::compressImage(picture, best);
    ASSERT_NE(atLimit, nullptr);
    EXPECT_NE(atLimit, picture);

    // A limit the first quality tried (0.5) lands between 90 % and 100 % of: the search stops there.
    const auto half = picture->jpegData(0.5)->size();
    // A picture does not tell which quality it was made with. So the result is encoded again and
    // its size compared with that of a picture decoded from a 0.5 JPEG and treated the same way.
    const auto stopped = ZHWechatManager::compressImage(picture, half);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->size(), picture->size());
    EXPECT_EQ(stopped->jpegData(0.5)->size(), Image::fromBytes(*picture->jpegData(0.5))->jpegData(0.5)->size());
}

TEST_F(PaymentBridgesTest, CompressionShrinksWhatNoQualityFitsAndNeverBelowOnePixel)
{
    const auto picture = noisePicture(300, 200);
    // 300 by 200 is 60000 pixels, so 3000 bytes leaves 20 pixels to a byte, which noise cannot
    // meet by quality alone. The sides must shrink together, and the tolerance on the 1.5 ratio
    // leaves room for whole pixels.
    const auto shrunk = ZHWechatManager::compressImage(picture, 3000);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_LT(shrunk->size().width, 300);
    EXPECT_NEAR(shrunk->size().width / shrunk->size().height, 1.5, 0.1);

    // No picture fits ten bytes: the shrinking stops before a side would vanish.
    const auto tiny = ZHWechatManager::compressImage(picture, 10);
    // What comes back can be larger than the limit, since a JPEG's headers alone take more than
    // ten bytes. The promise is a usable picture, not one that fits.
    ASSERT_NE(tiny, nullptr);
    EXPECT_GE(tiny->size().width, 1);
    EXPECT_GE(tiny->size().height, 1);
}

TEST_F(PaymentBridgesTest, AShareWithoutAThumbnailFailsAndOneWithItGoesToTheTypesScene)
{
    auto wechat = ZHWechatManager::shareInstance();
    env.server().route("thumb.png", platform::testing::FakeReply::bytes(*noisePicture(120, 120)->jpegData(1.0), "image/jpeg"));
    // WeChat's answer to a share comes back as a returned URL.
    const auto answered = [&] { wechat->handleOpenURL(WechatApi::current().appId() + "://message?errCode=0"); };
    wechat->shareGameInfo("wx", "标题", "说明", "http://page.example/1", "http://127.0.0.1:8650/thumb.png");
    // A second tap before WeChat answered shares nothing more.
    wechat->shareGameInfo("wx", "标题", "说明", "http://page.example/1", "http://127.0.0.1:8650/thumb.png");
    ASSERT_TRUE(env.runUntil([] { return !WechatApi::current().sentMessages().empty(); }));
    // One download for two taps: the second was dropped before it fetched anything, not just
    // before sending.
    EXPECT_EQ(env.server().requestsTo("thumb.png").size(), 1u);
    answered();
    wechat->shareGameInfo("wxroom", "t", "d", "http://page.example/2", "http://127.0.0.1:8650/thumb.png");
    ASSERT_TRUE(env.runUntil([] { return WechatApi::current().sentMessages().size() == 2; }));
    answered();
    const auto& sent = WechatApi::current().sentMessages();
    EXPECT_EQ(sent[0].scene, 0);
    EXPECT_EQ(sent[0].webpageUrl, "http://page.example/1");
    EXPECT_EQ(sent[0].title, "标题");
    EXPECT_EQ(sent[0].description, "说明");
    ASSERT_NE(sent[0].thumbnail, nullptr);
    // The thumbnail is encoded again at full quality to be measured, so the bound is a loose 12000
    // bytes.
    EXPECT_LT(sent[0].thumbnail->jpegData(1.0)->size(), 3000u * 4);
    EXPECT_EQ(sent[1].scene, 1);

    wechat->shareGameInfo("wx", "t", "d", "u", "");
    // The failure toast may come later, so the test waits for it instead of looking once. The
    // message count must then still be 2.
    ASSERT_TRUE(env.runUntil([&] {
        auto* shown = ui.find<JOVBaseTipsView>();
        return shown && shown->label().text() == "分享失败";
    }));
    EXPECT_EQ(WechatApi::current().sentMessages().size(), 2u);
}

TEST_F(PaymentBridgesTest, AnOrderGoesOnceUntilItsAnswerComesOrTheUserComesBack)
{
    Application::current().setCanOpenScheme("weixin", true);
    auto wechat = ZHWechatManager::shareInstance();
    auto alipay = ZHALiPayManager::shareInstance();
    wechat->setDelegate(screen);
    alipay->setDelegate(screen);
    const nlohmann::json wechatOrder { { "wxtype", "wx" }, { "partnerid", "1900" }, { "out_trade_no", "wx2024" },
        { "noncestr", "n0" }, { "timestamp", "1700000000" }, { "package", "Sign=WXPay" }, { "sign", "S1" } };
    const nlohmann::json alipayOrder { { "orderInfo", "o" }, { "md5_sign", signedWithSalt("o") } };
    const auto& wechatSent = WechatApi::current().payRequests();
    const auto& alipaySent = AlipayApi::current().payRequests();

    // The second call is the repeated tap and must not reach WeChat. Each bridge waits for its own
    // answer only, so the Alipay order still goes out while WeChat's is open.
    wechat->requestWXDataDic(wechatOrder);
    wechat->requestWXDataDic(wechatOrder);
    alipay->requestZFBDataDic(alipayOrder);
    // Not even checked: its report would reach the page of the payment under way.
    alipay->requestZFBDataDic({ { "orderInfo", "" } });
    EXPECT_EQ(wechatSent.size(), 1u);
    EXPECT_EQ(alipaySent.size(), 1u);
    EXPECT_TRUE(wechat->isPaymentAwaited() && alipay->isPaymentAwaited());
    EXPECT_TRUE(screen->heard.empty());

    // The answers open each again.
    wechat->handleOpenURL(WechatApi::current().appId() + "://pay?errCode=0");
    AlipayApi::current().finishPayment({ { "resultStatus", "9000" } });
    wechat->requestWXDataDic(wechatOrder);
    alipay->requestZFBDataDic(alipayOrder);
    EXPECT_EQ(wechatSent.size(), 2u);
    EXPECT_EQ(alipaySent.size(), 2u);

    // So does the user's return from the other app without one: it will not come now.
    Application::current().enterBackground();
    // Coming to the foreground ends the wait in both bridges at once, so the third pair goes out
    // although the second was never answered.
    Application::current().enterForeground();
    wechat->requestWXDataDic(wechatOrder);
    alipay->requestZFBDataDic(alipayOrder);
    EXPECT_EQ(wechatSent.size(), 3u);
    EXPECT_EQ(alipaySent.size(), 3u);
    // Two reports for three pairs of orders: the pair given up on return is not reported as
    // failed, and the last one is still waiting.
    EXPECT_THAT(screen->heard, ElementsAre("1 2 支付成功", "1 1 支付成功"));
}
