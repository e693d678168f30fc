#pragma once

#include "foundation/net/PageCursor.h"
#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class TableView;
}

// The paging of a table whose records the server hands out ten a page ("limit" "10", "page" from 1,
// beside the list's own fields): the pull-down header (fading in with the pull) asks page 1 again,
// the pull-up footer the page after the last one shown (nothing while that page is on its way), and
// each control closes as soon as its request is out. A successful reply is handed on with its "data" as sent and whether it replaces the
// list (page 1) or extends it; a failed one shows its "msg" in a toast (unless the list fails
// silently) and changes nothing, so the next pull-up asks the same page again.
// A reply that a newer page-1 request superseded, or to a page already shown, is dropped whole, its
// toast too: it belongs to a list no longer shown. There is no end-of-data mark: a page past the last
// comes back empty and the footer stays.
//
// The screen that owns the pager owns the table too; a reply that comes after the pager is gone is
// dropped. Main thread only.
class TablePager {
public:
    // The successful reply's "data", as sent.
    using Apply = std::function<void(const nlohmann::json& data, bool replacesList)>;
    enum class FailureNotice { toast, none };

    TablePager(std::string path, Apply apply, RequestParameters fields = {}, FailureNotice notice = FailureNotice::toast);
    TablePager(const TablePager&) = delete;
    TablePager& operator=(const TablePager&) = delete;

    // Puts the header and the footer on `table`.
    void install(platform::ui::TableView& table);

    void requestFirstPage();
    void requestNextPage();

    // The page asked for last: 1 at the start.
    int page() const { return m_page; }

private:
    void request(const PageCursor::Request& request);
    void take(const nlohmann::json& reply, const PageCursor::Request& request);

    std::string m_path;
    Apply m_apply;
    RequestParameters m_fields;
    FailureNotice m_notice;
    PageCursor m_cursor;
    int m_page { 1 };
    std::shared_ptr<const int> m_lifetime { std::make_shared<const int>(0) };
};
