/*
 * Builds a picture and two labels once, in the constructor, and refills them for each model. Both
 * labels are anchored in a chain to the picture, so moving or resizing it moves them too. Cells
 * are reused, so the setter has to write everything that depends on the model, whichever branch it
 * takes.
 */
#include "video/JOVFollowBaseViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameSdkVersion.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"
#include "video/JOVVideoListsModel.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr const char* followCoverBackground = "#E3E3E6";
constexpr const char* followCoverFailed = "#E2E2E2";

} // namespace

JOVFollowBaseViewCell::JOVFollowBaseViewCell()
{
    setBackgroundColor(Color::clear());
    setMainView();
}

void JOVFollowBaseViewCell::setMainView()
{
    auto& content = contentView();
    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setBackgroundColor(hex(followCoverBackground));
    imageViewRadiusPT(*m_iconImgView, whole(w(10)));
    m_iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    content.addSubview(m_iconImgView);
    // A little wider than the cell, centred on it.
    m_iconImgView->anchors().top(parent().top(), h(10)).centerX(parent().centerX()).width(w(500)).height(h(280));

    m_gameNameLab = View::make<Label>();
    labelText(*m_gameNameLab, "", hex("#E3E3E6"), fontPt(42), "PingFang-SC-Medium");
    content.addSubview(m_gameNameLab);
    m_gameNameLab->anchors().left(of(m_iconImgView).left()).right(of(m_iconImgView).right()).top(of(m_iconImgView).bottom(), h(20)).height(h(50));

    m_gameTypeNameLab = View::make<Label>();
    labelText(*m_gameTypeNameLab, "", hex("#83838B"), fontPt(32));
    content.addSubview(m_gameTypeNameLab);
    // The stack adds up to h(406): the picture ends at h(290), the name runs from h(310) to
    // h(360), and this line from h(370). A change here must still fit the h(444) that the grid
    // gives a cell.
    m_gameTypeNameLab->anchors().left(of(m_gameNameLab).left()).right(of(m_gameNameLab).right()).top(of(m_gameNameLab).bottom(), h(10)).height(h(36));
}

void JOVFollowBaseViewCell::setTabGameDiscountCellWithModel(const JOVVideoListsModel& model)
{
    // Set again for each model, so a reused cell starts from the same grey whatever its last use
    // left behind.
    m_iconImgView->setBackgroundColor(hex(followCoverBackground));
    // Any text containing "http" counts as a web address, "https" included; an empty cover goes to
    // the other branch and shows the plain grey.
    if (model.video_cover.str().find("http") != std::string::npos) {
        imageViewWebImage(*m_iconImgView, model.video_cover, hex(followCoverFailed));
    } else {
        // A reused cell must not show the picture of the game it showed before, nor get it late.
        WebImage::cancel(*m_iconImgView);
        m_iconImgView->setImageURL("");
        m_iconImgView->setImage(nullptr);
    }
    m_gameNameLab->setText(model.game_name.str());
    const bool isH5 = model.sdk_version.str() == GameSdkVersion::h5;
    const std::string count = model.dow_num.str() + (isH5 ? "人在玩" : "人下载");
    // With the type "卡牌" and the number "1200", an H5 game reads "卡牌 | 1200人在玩" and any other "卡牌
    // | 1200人下载". An empty type still leaves the separator.
    m_gameTypeNameLab->setText(model.game_type_name.str() + " | " + count);
}
