#include "mine/MyGamesDeletablePage.h"

#include "foundation/net/AfterReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <sstream>
#include <vector>

using namespace platform::ui;
using namespace design;

MyGamesDeletablePage::MyGamesDeletablePage(Rect frame, const char* listPath, const char* deletePath, const char* noticeIndex)
    : JOVBaseView(frame)
    , m_listPath(listPath)
    , m_deletePath(deletePath)
    , m_noticeIndex(noticeIndex)
{
}

void MyGamesDeletablePage::addDeleteBar()
{
    bottomView = View::make();
    bottomView->setBackgroundColor(hex("#2089FE"));
    bottomView->setHidden(true);
    addSubview(bottomView);
    bottomView->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(116));

    chooseAllBtn = View::make<Button>();
    buttonTitle(*chooseAllBtn, "全选", fontPt(44), hex("#ffffff"));
    buttonNormalImg(*chooseAllBtn, "my_game_all_normal", "my_game_all_selected");
    chooseAllBtn->setImageEdgeInsets({ 0, 0, 0, w(20) });
    chooseAllBtn->addAction([this] { clickChooseAllBtn(); });
    bottomView->addSubview(chooseAllBtn);
    chooseAllBtn->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(324));

    deleteBtn = View::make<Button>();
    buttonTitle(*deleteBtn, "删除", fontPt(48), hex("#ffffff"));
    deleteBtn->addAction([this] { clickDeleteBtn(); });
    bottomView->addSubview(deleteBtn);
    deleteBtn->anchors().left(parent().left(), w(324)).right(parent().right(), -w(324)).top(parent().top()).bottom(parent().bottom());
}

void MyGamesDeletablePage::reloadViewWithType(bool isDelete, std::function<void()> answered)
{
    m_isDelete = isDelete;
    bottomView->setHidden(!isDelete);
    chooseAllBtn->setSelected(false);
    placeListForDeleteMode(isDelete);
    // Nothing stays chosen across a switch; the marks show or go at once, the fresh list follows.
    m_choices.fillAll(recordIds(), false);
    reloadList();
    requestList(std::move(answered));
}

void MyGamesDeletablePage::requestList(std::function<void()> answered)
{
    const auto ticket = m_listRequests.issue();
    std::weak_ptr<View> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(
        m_listPath, {},
        [weak, ticket, answered](const nlohmann::json& reply) {
            const AfterReply then(answered);
            auto page = std::static_pointer_cast<MyGamesDeletablePage>(weak.lock());
            // A newer request is on its way: this older list could bring back games deleted since.
            if (!page || !page->m_listRequests.isNewest(ticket))
                return;
            page->m_login.answered();
            page->setRequestDataWithData(reply);
        },
        // With nobody logged in no list comes: a deletion held for it opens again.
        RequestUnansweredBlock { answered });
}

bool MyGamesDeletablePage::listsNoneOf(const std::string& joinedIds) const
{
    std::vector<std::string> gone;
    std::stringstream ids(joinedIds);
    for (std::string id; std::getline(ids, id, ',');)
        gone.push_back(id);
    for (const auto& group : recordIds()) {
        for (const auto& id : group) {
            if (std::find(gone.begin(), gone.end(), id.str()) != gone.end())
                return false;
        }
    }
    return true;
}

void MyGamesDeletablePage::chooseGame(Button& button, std::size_t group, std::size_t item, const Text& recordId)
{
    // A game without an id has nothing to send: its mark never turns on.
    const bool chosen = !button.isSelected() && !recordId.isEmpty();
    if (!m_choices.choose(group, item, recordId, chosen))
        return;
    button.setSelected(chosen);
    chooseAllBtn->setSelected(m_choices.noneUnchosen());
}

void MyGamesDeletablePage::clickChooseAllBtn()
{
    chooseAllBtn->setSelected(!chooseAllBtn->isSelected());
    m_choices.fillAll(recordIds(), chooseAllBtn->isSelected());
    reloadList();
}

void MyGamesDeletablePage::clickDeleteBtn()
{
    const std::string ids = m_choices.joinedIds();
    if (ids.empty()) {
        JOVBaseTipsView::showWithTitle(nothingChosenMessage);
        return;
    }
    requestDeleteWithIDs(ids);
}

void MyGamesDeletablePage::requestDeleteWithIDs(const std::string& ids)
{
    std::weak_ptr<View> weak = weak_from_this();
    m_deleteRequest.post(m_deletePath, { { "ids", ids } }, [weak, ids](const nlohmann::json& reply) {
        auto page = std::static_pointer_cast<MyGamesDeletablePage>(weak.lock());
        if (page && ResponseEnvelope::isOutcomeUnknown(reply)) {
            // Only the list the server sends tells which games went: the page starts from it, with
            // nothing chosen, and deletes nothing more until it is in. Every chosen game gone from it
            // is the deletion made, told as its answer would have told it.
            page->reloadViewWithType(page->m_isDelete, [weak, ids, open = page->m_deleteRequest.hold(), message = ResponseEnvelope::msg(reply)] {
                if (open)
                    open();
                auto shown = std::static_pointer_cast<MyGamesDeletablePage>(weak.lock());
                JOVBaseTipsView::showWithTitle(shown && shown->listsNoneOf(ids) ? deletedMessage : message);
            });
            return;
        }
        // The outcome is told even when the user has left meanwhile.
        JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        if (!page || !RequestHttpEngine::resultIsSuccess(reply))
            return;
        if (page->chooseAllBtn->isSelected()) {
            page->reloadViewWithType(true);
            platform::core::NotificationCenter::current().post(kDELETEALLDATAInfoChange, nullptr, { { "index", page->m_noticeIndex } });
        } else {
            page->requestList();
        }
    });
}
