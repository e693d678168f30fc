#include "home/JOVTabGameServer2ListView.h"

#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "home/JOVTabGameServer1Cell.h"
#include "home/ServerListType.h"
#include "platform/core/Device.h"
#include "platform/ui/Button.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVTabGameServer2ListView> JOVTabGameServer2ListView::initWithFrame(Rect frame, const std::string& type)
{
    auto list = View::make<JOVTabGameServer2ListView>(frame);
    list->setMainView(type);
    list->requestFirstPage();
    return list;
}

void JOVTabGameServer2ListView::setMainView(const std::string& type)
{
    buildPagedList(listPath, type, emptyText);
    m_login = std::make_unique<LoginChangeFollower>([this] {
        // The reminders shown were the login's that went: none is shown, or tapped, as the new login's
        // until its list comes.
        for (auto& server : mutableRecords())
            server.notice_status = Text("0");
        collectionView()->reloadData();
        requestFirstPage();
    });
    auto& list = *collectionView();
    list.registerCell<JOVTabGameServer1Cell>(cellIdentifier);
    // The list lives inside this view, so its closures may use the view plainly.
    list.numberOfItems = [this](int) { return static_cast<int>(records().size()); };
    list.cellForItem = [this](CollectionView& collection, IndexPath path) {
        auto cell = collection.dequeueReusableCell<JOVTabGameServer1Cell>(cellIdentifier);
        cell->setTabGameServerCellWithModel(records().at(static_cast<std::size_t>(path.item())), typeStr());
        if (typeStr() != ServerListType::opened) {
            cell->downBtn().setTag(path.item());
            cell->onDownBtn = [this](Button& button) { clickSetNoticeBtn(button); };
        }
        return cell;
    };
    const Size row { platform::core::Device::current().profile().screenWidth, h(244) };
    list.sizeForItem = [row](IndexPath) { return row; };
    list.onDidSelectItem = [this](CollectionView&, IndexPath path) {
        if (path.item() >= 0 && static_cast<std::size_t>(path.item()) < records().size())
            GameListPage::openGameDetail(*this, records()[static_cast<std::size_t>(path.item())].game_id);
    };
}

void JOVTabGameServer2ListView::clickSetNoticeBtn(Button& button)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    const int index = button.tag();
    if (index < 0 || static_cast<std::size_t>(index) >= records().size())
        return;
    const auto& server = records()[static_cast<std::size_t>(index)];
    const std::string serverId = server.server_id.str();
    const Text noticeAtTap = server.notice_status;
    std::weak_ptr<JOVTabGameServer2ListView> weak = std::static_pointer_cast<JOVTabGameServer2ListView>(shared_from_this());
    m_noticeRequests.post(serverId, noticePath, { { "server_id", serverId } }, [weak, serverId, noticeAtTap](const nlohmann::json& reply) {
        auto self = weak.lock();
        if (!ResponseEnvelope::isOutcomeUnknown(reply) || !self) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            if (self && RequestHttpEngine::resultIsSuccess(reply))
                self->noticeToggled(serverId);
            return;
        }
        // Whether the reminder flipped is the server's to say: the list starts over from it, and the
        // reminder flips nothing more until it is in. A flip it shows is told by the row alone.
        self->requestFirstPage([weak, open = self->m_noticeRequests.hold(serverId), serverId, noticeAtTap, message = ResponseEnvelope::msg(reply)] {
            if (open)
                open();
            auto list = weak.lock();
            const auto now = list ? list->noticeOf(serverId) : std::nullopt;
            if (!now || *now == noticeAtTap)
                JOVBaseTipsView::showWithTitle(message);
        });
    });
}

std::optional<Text> JOVTabGameServer2ListView::noticeOf(const std::string& serverId) const
{
    const auto& shown = records();
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const JOVTabGameServerModel& server) { return server.server_id == Text(serverId); });
    return found == shown.end() ? std::nullopt : std::optional<Text>(found->notice_status);
}

// The record, not the button, holds the state: a row refilled later (or now showing another server
// after a reload) shows what its record says.
void JOVTabGameServer2ListView::noticeToggled(const std::string& serverId)
{
    bool changed = false;
    for (auto& server : mutableRecords()) {
        if (server.server_id.str() != serverId)
            continue;
        server.notice_status = Text(server.notice_status == Text("1") ? "0" : "1");
        changed = true;
    }
    if (changed)
        collectionView()->reloadData();
}
