#pragma once

#include "foundation/net/PageCursor.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/GameListPage.h"
#include "home/PagedListReply.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A list of the game tab that the server hands out ten records a page for one "type": the
// upcoming and opened servers, the rankings. It owns the collection with its pull-down header
// (fading in with the pull) and pull-up footer, the empty text, and the paging; the list that
// derives from it wires the rows.
//
// Pages follow the cursor: a pull-down or a content-mode change asks for page 1 again and drops what
// earlier request is still on its way; a pull-up asks for the page after the last one shown, unless
// that page is on its way already. Replies
// are applied whatever their code and show no message: one without a list empties the list on page 1
// and changes nothing on a later page, which the next pull asks for again. Main thread only.
template<typename Record>
class PagedGameList : public JOVBaseView {
public:
    using JOVBaseView::JOVBaseView;

    const std::string& typeStr() const { return m_typeStr; }
    // The page last asked for.
    int page() const { return m_page; }
    const std::vector<Record>& records() const { return m_records; }
    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return m_collectionView; }
    const std::shared_ptr<platform::ui::Label>& emptyLab() const { return m_emptyLab; }

    // `answered`, when given, runs once the reply is in, whatever it is.
    void requestPage(const PageCursor::Request& request, std::function<void()> answered = {})
    {
        m_page = request.page;
        std::weak_ptr<PagedGameList> weak = std::static_pointer_cast<PagedGameList>(shared_from_this());
        RequestHttpEngine::httpPOSTWithUrl(m_listPath, { { "type", m_typeStr }, { "page", request.pageText() }, { "limit", "10" } },
            [weak, request, answered = std::move(answered)](const nlohmann::json& reply) {
                if (answered)
                    answered();
                if (auto self = weak.lock()) {
                    self->m_cursor.answered(request);
                    self->setRequestDataWithData(reply, request);
                }
            });
    }

    void setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request)
    {
        // A reply that a newer first page superseded, or a page already shown, would duplicate rows.
        if (!PagedListReply::take(m_cursor, request, reply))
            return;
        if (request.replacesList())
            m_records.clear();
        if (const auto* entries = PagedListReply::entries(reply)) {
            for (auto& record : JsonRecord::readList<Record>(*entries))
                m_records.push_back(std::move(record));
        }
        // The list stays under its empty text, so that it can always be pulled down again.
        m_emptyLab->setHidden(!m_records.empty());
        m_collectionView->reloadData();
    }

    // Starts the list over from page 1.
    void requestFirstPage(std::function<void()> answered = {}) { requestPage(m_cursor.first(), std::move(answered)); }
    // The pull-down and the pull-up; each control closes as soon as its request is out.
    void reloadFirstPage()
    {
        requestFirstPage();
        if (const auto& header = m_collectionView->refreshHeader())
            header->endRefreshing();
    }
    void loadMore()
    {
        // A pull repeated while the next page is on its way asks nothing more.
        if (const auto next = m_cursor.next())
            requestPage(*next);
        if (const auto& footer = m_collectionView->loadMoreFooter())
            footer->endRefreshing();
    }

    void statuskCenterModelInfoChange(const platform::core::Notification&) override { requestFirstPage(); }
    // What a list shows does not depend on who logs in or out until it reloads.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

protected:
    // Builds the collection and the empty text over the whole view; nothing is asked yet.
    void buildPagedList(std::string listPath, std::string type, const std::string& emptyText)
    {
        m_listPath = std::move(listPath);
        m_typeStr = std::move(type);
        const platform::ui::Rect listFrame { 0, 0, frame().width(), frame().height() };
        m_collectionView = GameListPage::makeList(listFrame);
        m_collectionView->minimumLineSpacingForSection = [](int) { return 0.0001; };
        m_collectionView->minimumInteritemSpacingForSection = [](int) { return 0.0001; };
        auto header = platform::ui::RefreshHeader::make([this] { reloadFirstPage(); });
        header->setAutomaticallyChangesAlpha(true);
        m_collectionView->setRefreshHeader(header);
        m_collectionView->setLoadMoreFooter(platform::ui::LoadMoreFooter::make([this] { loadMore(); }));
        addSubview(m_collectionView);
        m_emptyLab = GameListPage::addEmptyLabel(*this, listFrame, emptyText);
    }

    std::vector<Record>& mutableRecords() { return m_records; }

private:
    PageCursor m_cursor;
    std::string m_listPath;
    std::string m_typeStr;
    int m_page { 1 };
    std::vector<Record> m_records;
    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
};
