/*
 * Builds a fixed podium of three columns once, in the constructor, and later only refills it. Each
 * column is laid out from podiumLooks by place and put in its slot by podiumColumn, then stays
 * hidden until a list has an entry for it. Filling sets the icon, name and status mark of a place.
 * A tap lands on the clear button that covers the column, whose tag is the list index handed to
 * the block.
 */
#include "home/ZHTabGameRankReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameSdkVersion.h"
#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

namespace {

// The sizes of one place's column, in design pixels.
struct PodiumPlaceLook {
    // Measured from the top of the background picture; the other tops are measured from the top of
    // the column.
    int columnTop;
    const char* badgeImage;
    int badgeTop;
    int badgeWidth;
    int badgeHeight;
    int iconTop;
    // Scaled by width for both sides of the icon, which keeps it round.
    int diameter;
    const char* plateImage;
    int plateHeight;
};

// By place: 1, 2, 3.
constexpr PodiumPlaceLook podiumLooks[] = {
    { 0, "ranking_list_top_ico_no1", 24, 84, 72, 50, 218, "ranking_list_ico_no1", 50 },
    { 30, "ranking_list_top_ico_no2", 26, 78, 68, 54, 176, "ranking_list_ico_no2", 40 },
    { 30, "ranking_list_top_ico_no3", 26, 78, 68, 52, 170, "ranking_list_ico_no3", 40 },
};
// The column from the left that each place takes: place 2, place 1, place 3.
constexpr int podiumColumn[] = { 1, 0, 2 };

std::shared_ptr<ImageView> podiumPicture(const char* name)
{
    // The frame is left to the caller, since the badge and the plate are placed differently.
    auto picture = View::make<ImageView>();
    picture->setImage(platform::graphics::Image::named(name));
    picture->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    return picture;
}

} // namespace

ZHTabGameRankReusableView::ZHTabGameRankReusableView()
{
    setBackgroundColor(hex("#ffffff"));
    setMainView();
}

void ZHTabGameRankReusableView::createBackColor(View& view, platform::graphics::Color from, platform::graphics::Color to)
{
    view.layer().gradient = platform::graphics::LinearGradient { { from, to }, { 0.3 }, { 0, 1 }, { 1, 0 } };
}

void ZHTabGameRankReusableView::setMainView()
{
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    // The constructor has no frame to go by, so the layout rests on the screen width and this
    // design height, and does not follow a header of another size.
    const double height = h(598);
    m_card = View::make(Rect { w(30), h(36), screenWidth - w(60), height - h(36) });
    m_card->layer().cornerRadius = whole(w(18));
    m_card->setClipsToBounds(true);
    m_card->setBackgroundColor(hex("#399CFF"));
    createBackColor(*m_card, hex("#7D83FB"), hex("#05AFFD"));
    addSubview(m_card);

    const double imageWidth = m_card->frame().width() - w(96);
    // 38 above and 40 below leave 484 of the card's 562 design pixels.
    const double imageHeight = m_card->frame().height() - h(38) - h(40);
    auto background = View::make<ImageView>(Rect { w(48), h(38), imageWidth, imageHeight });
    background->setImage(platform::graphics::Image::named("ranking_list_bg"));
    background->setContentMode(platform::graphics::ContentMode::scaleToFill);
    // The columns lie inside it.
    background->setUserInteractionEnabled(true);
    m_card->addSubview(background);

    // A third of the background's width, so the three columns fill it exactly.
    const double columnWidth = (screenWidth - w(60) - w(96)) / 3;
    // podiumLooks and podiumColumn are read with the same index, so both need an entry for each
    // element of m_places.
    for (std::size_t index = 0; index < m_places.size(); ++index) {
        const auto& look = podiumLooks[index];
        Place& place = m_places[index];
        const double top = h(look.columnTop);
        // What the column loses at the top it also loses in height, so all three end on the same
        // line. Place 2 has index 1: column 0, the left one, 30 down and 454 high in design
        // pixels.
        place.baseView = View::make(Rect { columnWidth * podiumColumn[index], top, columnWidth, imageHeight - top });
        place.baseView->setBackgroundColor(platform::graphics::Color::clear());
        background->addSubview(place.baseView);
        const double columnHeight = place.baseView->frame().height();
        const double centre = columnWidth / 2;
        const double diameter = w(look.diameter);

        auto badge = podiumPicture(look.badgeImage);
        const double badgeWidth = w(look.badgeWidth);
        // The badge's right edge lies 18 beyond the icon's. For place 1 that is 109 + 18 = 127
        // right of the centre, and the badge starts at 127 - 84 = 43.
        badge->setFrame({ centre + diameter / 2 + w(18) - badgeWidth, h(look.badgeTop), badgeWidth, h(look.badgeHeight) });
        place.baseView->addSubview(badge);

        place.imgView = View::make<ImageView>(Rect { centre - diameter / 2, h(look.iconTop), diameter, diameter });
        place.imgView->setBackgroundColor(hex("#E2E2E2"));
        imageViewRadiusPT(*place.imgView, whole(diameter / 2));
        place.baseView->addSubview(place.imgView);

        auto plate = podiumPicture(look.plateImage);
        const double plateWidth = w(look.diameter + 16);
        const double plateHeight = h(look.plateHeight);
        // The plate's middle lies on the icon's bottom edge, so its upper half covers the icon. It
        // is added after the icon to be drawn over it.
        plate->setFrame({ centre - plateWidth / 2, h(look.iconTop) + diameter - plateHeight / 2, plateWidth, plateHeight });
        place.baseView->addSubview(plate);

        // The mark and the name are placed upwards from the column's bottom, so they line up
        // across the places although the icons differ in size.
        place.downloadBtn = View::make<Button>(Rect { centre - w(198) / 2, columnHeight - h(32) - h(68), w(198), h(68) });
        buttonTitle(*place.downloadBtn, "", fontPt(36), hex("#2089FE"));
        buttonRadiusPT(*place.downloadBtn, whole(w(12)), hex("#2089FE"), whole(w(3)));
        place.baseView->addSubview(place.downloadBtn);

        place.game_nameLab = View::make<Label>(Rect { 0, place.downloadBtn->frame().y() - h(32) - h(50), columnWidth, h(50) });
        labelText(*place.game_nameLab, "", hex("#333333"), fontPt(42));
        place.game_nameLab->setTextAlignment(platform::graphics::TextAlignment::center);
        place.baseView->addSubview(place.game_nameLab);

        // Added last, so that it lies over everything else in the column and takes the taps.
        place.detailBtn = View::make<Button>(Rect { 0, 0, columnWidth, columnHeight });
        place.detailBtn->setTag(static_cast<int>(index));
        // Weak, because the button holds this action and would otherwise keep itself alive.
        std::weak_ptr<Button> weak = place.detailBtn;
        place.detailBtn->addAction([this, weak] {
            if (auto tapped = weak.lock())
                clickDownloadBtn(*tapped);
        });
        place.baseView->addSubview(place.detailBtn);
        place.baseView->setHidden(true);
    }
}

void ZHTabGameRankReusableView::setTabGameRankReusableViewWithArr(const std::vector<JOVRecGameListsModel>& list)
{
    m_modelArr = list;
    // The loop runs over the places and not the list: with two games place 3 stays hidden, and a
    // fourth game has no column.
    for (std::size_t index = 0; index < m_places.size(); ++index) {
        Place& place = m_places[index];
        place.baseView->setHidden(true);
        if (list.size() > index) {
            place.baseView->setHidden(false);
            fillPlace(place, list[index]);
        }
        place.detailBtn->setTag(static_cast<int>(index));
    }
}

// A reused header starts every mark from blue, so a grey one never stays for a game that has a package.
void ZHTabGameRankReusableView::fillPlace(Place& place, const JOVRecGameListsModel& game)
{
    imageViewWebImage(*place.imgView, game.icon, hex("#E2E2E2"));
    place.game_nameLab->setText(game.relation_game_name.str());
    Button& mark = *place.downloadBtn;
    // The mark only shows a state; the tap belongs to detailBtn.
    mark.setEnabled(false);
    mark.setTitleColor(hex("#2089FE"));
    buttonRadiusPT(mark, whole(w(12)), hex("#2089FE"), whole(w(3)));
    mark.setBackgroundColor(platform::graphics::Color::clear());
    // An h5 game keeps the blue look whatever its down_status says.
    if (game.sdk_version == Text(GameSdkVersion::h5)) {
        mark.setTitle("去玩");
    } else if (game.sdk_version == Text(GameSdkVersion::native)) {
        mark.setTitle("下载游戏");
        // Any value but "1" turns the mark grey, an empty one included. The border is cleared as
        // well, or the blue outline would stay around the grey fill.
        if (game.down_status != Text("1")) {
            mark.setTitleColor(hex("#999999"));
            buttonRadiusPT(mark, whole(w(12)), platform::graphics::Color::clear(), whole(w(3)));
            mark.setBackgroundColor(hex("#E2E2E2"));
        }
    }
}

void ZHTabGameRankReusableView::clickDownloadBtn(Button& button)
{
    // Calling an empty std::function throws, so a tap before setBlock does nothing. The button
    // passed in is the column's detailBtn, not its downloadBtn.
    if (m_block)
        m_block(button.tag());
}
