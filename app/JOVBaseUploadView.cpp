#include "app/JOVBaseUploadView.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/net/Url.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

using namespace platform::ui;
using platform::graphics::Font;
using namespace design;

JOVBaseUploadView::JOVBaseUploadView()
{
    setFrame(JOVDeviceFacts::screenBounds());
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.7));
    setMainView();
}

void JOVBaseUploadView::setMainView()
{
    m_card = View::make();
    m_card->setBackgroundColor(hex("#ffffff"));
    m_card->layer().cornerRadius = whole(h(20));
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_card->anchors().center(parent()).width(w(776)).height(h(965));

    auto background = View::make<ImageView>();
    background->setImage(platform::graphics::Image::named("update_bg"));
    m_card->addSubview(background);
    background->anchors().edges(parent());

    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    if (switches->forced_update != Text("1")) {
        m_close = View::make<Button>();
        buttonNormalImg(*m_close, "update_btn_close", "update_btn_close");
        m_close->setImageEdgeInsets({ h(40), w(40), h(40), w(40) });
        m_close->addAction([this] { clickExitBtn(); });
        m_card->addSubview(m_close);
        m_close->anchors().top(parent().top()).right(parent().right()).width(w(120)).height(h(120));
    }

    auto title = View::make<Label>();
    labelText(*title, "发现新版本\n升级有惊喜哦", hex("#ffffff"), whole(JOVToolClass::sizeWithPX(66)), "PingFang-SC-Bold");
    title->setNumberOfLines(2);
    m_card->addSubview(title);
    title->anchors().top(parent().top(), h(84)).left(parent().left(), w(326)).right(parent().right());

    const auto appInformation = JOVLoginInfoTools::getIndexAppInformation();
    const std::string notes = appInformation->remark.isEmpty() ? std::string("1、给您带来更好的游戏体验~\n2、界面优化及其他细节调整")
                                                               : appInformation->remark.str();
    platform::graphics::TextAttributes style;
    style.font = Font::named("PingFang-SC-Medium", JOVToolClass::sizeWithPX(36));
    style.color = hex("#333333");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(10);
    style.paragraph = paragraph;
    textView = View::make<TextView>();
    textView->setAttributedText(platform::graphics::AttributedString(notes, style));
    textView->setBackgroundColor(hex("#ffffff"));
    textView->setShowsScrollIndicators(false);
    textView->setEditable(textViewShouldBeginEditing());
    m_card->addSubview(textView);
    textView->anchors()
        .top(parent().top(), h(460))
        .bottom(parent().bottom(), -h(240))
        .left(parent().left(), w(90))
        .right(parent().right(), -w(90));

    auto update = View::make<Button>();
    buttonTitle(*update, "立即更新", whole(JOVToolClass::sizeWithPX(44)), hex("#ffffff"));
    update->setBackgroundColor(hex("#FF7B34"));
    update->layer().cornerRadius = whole(h(57));
    update->setClipsToBounds(true);
    update->addAction([this] { clickUploadBtn(); });
    m_card->addSubview(update);
    update->anchors().centerX(parent().centerX()).bottom(parent().bottom(), -h(76)).width(w(348)).height(h(114));
}

void JOVBaseUploadView::clickExitBtn()
{
    removeFromSuperview();
}

void JOVBaseUploadView::clickUploadBtn()
{
    auto keep = shared_from_this();
    const std::string link = JOVLoginInfoTools::getIndexAppInformation()->ios_app_download.str();
    if (link.empty()) {
        JOVBaseTipsView::showWithTitle("更新链接出问题了，请稍后再试~");
    } else {
        // An enterprise install manifest goes through the installer's address; any other link as it is.
        const std::string address = link.find("plist") != std::string::npos
            ? "itms-services://?action=download-manifest&url=" + link
            : link;
        // A text that cannot stand as a URL hands the system nothing.
        if (platform::net::Url::isWellFormed(address))
            platform::core::Application::current().openURL(address);
    }
    removeFromSuperview();
}
