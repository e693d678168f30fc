/*
 * Lays out one button per game at a fixed width inside a scroll view, replacing the earlier
 * buttons on each call. The height is read from the strip's frame at that moment, so the frame
 * must be set before setGames.
 */
#include "home/GameNameStrip.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

GameNameStrip::GameNameStrip()
{
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

void GameNameStrip::setGames(const std::vector<JOVRecGameListsModel>& games, double itemWidth)
{
    // A copy is walked because removing a child changes the strip's own list of subviews.
    const auto old = subviews();
    for (const auto& child : old)
        child->removeFromSuperview();
    const double height = frame().height();
    for (std::size_t index = 0; index < games.size(); ++index) {
        auto title = View::make<Button>(Rect { itemWidth * static_cast<double>(index), 0, itemWidth, height });
        buttonTitle(*title, games[index].game_name.str(), whole(JOVToolClass::sizeWithPX(36)), hex("#333333"));
        title->addAction([this, index] {
            // The callback is looked up at the tap, so it may be set after the games.
            if (onTapIndex)
                onTapIndex(static_cast<int>(index));
        });
        addSubview(title);
    }
    setContentSize({ itemWidth * static_cast<double>(games.size()), height });
}
