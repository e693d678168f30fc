/*
 * Writes the genre first, then replaces it with a two-coloured line if the game has a server name
 * or time, shortening only the name.
 */
#include "home/GameTypeServerLine.h"

#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/Utf16Text.h"
#include "home/JOVRecGameListsModel.h"
#include "platform/ui/Label.h"

namespace {

std::string joined(const std::string& type, const std::string& server)
{
    return type.empty() ? server : type + " | " + server;
}

} // namespace

void GameTypeServerLine::show(platform::ui::Label& label, const JOVRecGameListsModel& game, std::size_t limit)
{
    const std::string& type = game.game_type_name.str();
    label.setText(type);
    const std::string& name = game.server_name.str();
    const std::string& time = game.server_time.str();
    if (name.empty() && time.empty())
        return;
    const std::size_t length = Utf16Text::length(joined(type, name + time));
    // Compared first because the lengths are unsigned and a plain subtraction would wrap.
    const std::size_t excess = length > limit ? length - limit : 0;
    const std::size_t nameLength = Utf16Text::length(name);
    // With genre "RPG", name "Server12", time "10:00" and limit 16, the line has 19 units, so 3
    // are cut and "Serve..." is shown; the dots are not counted.
    const std::string shownName = excess > 0 && excess < nameLength ? Utf16Text::prefix(name, nameLength - excess) + "..." : name;
    const std::string server = shownName + time;
    label.setAttributedText(JOVToolClass::mutAttStrWithBaseStr(joined(type, server), server, JOVToolClass::getColorWithHexString(serverColor, 1)));
}
