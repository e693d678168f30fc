#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <string>

// An article's page, opened with the article's id from the feed, the information centre, the detail
// page and the search. Its web page comes with the information centre; for now it is the page.
class JOVInfomationDetailVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVInfomationDetailVC"; }

    const std::string& article_id() const { return m_articleId; }
    void setArticle_id(std::string articleId) { m_articleId = std::move(articleId); }

private:
    std::string m_articleId;
};
