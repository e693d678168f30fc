/*
 * Makes the parts that game list pages have in common and opens a game's detail page. The three
 * makers set up a view and hand it back, the icon and the label already added to their parent;
 * filling them and showing the label is left to the caller.
 */
#include "home/GameListPage.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseView.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

namespace GameListPage {

std::shared_ptr<CollectionView> makeList(platform::graphics::Rect frame)
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    auto list = View::make<CollectionView>(frame, layout);
    list->setBackgroundColor(hex("#ffffff"));
    list->setAlwaysBounceVertical(true);
    return list;
}

std::shared_ptr<ImageView> addGameIcon(View& content)
{
    auto icon = View::make<ImageView>();
    icon->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*icon, whole(w(20)));
    content.addSubview(icon);
    return icon;
}

std::shared_ptr<Label> addEmptyLabel(View& list, platform::graphics::Rect frame, const std::string& text)
{
    auto label = View::make<Label>(frame);
    labelText(*label, text, hex("#D2D2D2"), fontPt(42));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setHidden(true);
    // As a subview of the list, the label takes its frame in the list's own coordinates and moves
    // with the content when the list is pulled.
    list.addSubview(label);
    return label;
}

void openGameDetail(JOVBaseView& from, const Text& gameId)
{
    auto detail = std::make_shared<JOVGameDetailVC>();
    // The id is set before the push, so the page already has it when it comes on screen.
    detail->setGame_id(gameId.str());
    // Without a navigation controller nothing opens, and the new page is dropped on return.
    if (auto* navigation = from.bNavPushVC())
        navigation->pushViewController(detail, true);
}

} // namespace GameListPage
