#pragma once

#include "foundation/store/Text.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

namespace platform::ui {
class CollectionView;
class ImageView;
class Label;
class View;
} // namespace platform::ui
class JOVBaseView;

// What the open-server and ranking lists share besides their rows.
namespace GameListPage {

// A white vertical list filling `frame` that bounces even when short, so it can always be pulled.
std::shared_ptr<platform::ui::CollectionView> makeList(platform::graphics::Rect frame);

// A game's icon in a row or tile: grey, with corners of 20 px, until its picture comes.
std::shared_ptr<platform::ui::ImageView> addGameIcon(platform::ui::View& content);

// The grey text that stands in for an empty list, centred over the list's whole frame; hidden until
// the list turns out empty.
std::shared_ptr<platform::ui::Label> addEmptyLabel(platform::ui::View& list, platform::graphics::Rect frame, const std::string& text);

// Pushes the game's detail page on the navigation controller that `from` opens screens on.
void openGameDetail(JOVBaseView& from, const Text& gameId);

} // namespace GameListPage
