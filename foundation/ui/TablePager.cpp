#include "foundation/ui/TablePager.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;

TablePager::TablePager(std::string path, Apply apply, RequestParameters fields, FailureNotice notice)
    : m_path(std::move(path))
    , m_apply(std::move(apply))
    , m_fields(std::move(fields))
    , m_notice(notice)
{
}

void TablePager::install(TableView& table)
{
    std::weak_ptr<const int> alive = m_lifetime;
    auto header = RefreshHeader::make([this, alive, &table] {
        if (alive.expired())
            return;
        requestFirstPage();
        table.refreshHeader()->endRefreshing();
    });
    header->setAutomaticallyChangesAlpha(true);
    table.setRefreshHeader(header);
    table.setLoadMoreFooter(LoadMoreFooter::make([this, alive, &table] {
        if (alive.expired())
            return;
        requestNextPage();
        table.loadMoreFooter()->endRefreshing();
    }));
}

void TablePager::requestFirstPage()
{
    request(m_cursor.first());
}

void TablePager::requestNextPage()
{
    // A pull repeated while the next page is on its way asks nothing more.
    if (const auto next = m_cursor.next())
        request(*next);
}

void TablePager::request(const PageCursor::Request& request)
{
    m_page = request.page;
    auto fields = m_fields;
    fields["limit"] = "10";
    fields["page"] = request.pageText();
    RequestHttpEngine::httpPOSTWithUrl(m_path, fields,
        [this, alive = std::weak_ptr<const int>(m_lifetime), request](const nlohmann::json& reply) {
            if (!alive.expired())
                take(reply, request);
        });
}

void TablePager::take(const nlohmann::json& reply, const PageCursor::Request& request)
{
    m_cursor.answered(request);
    if (!m_cursor.isCurrent(request))
        return;
    if (!RequestHttpEngine::resultIsSuccess(reply)) {
        if (m_notice == FailureNotice::toast)
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        return;
    }
    if (!m_cursor.take(request))
        return;
    m_apply(ResponseEnvelope::data(reply), request.replacesList());
}
