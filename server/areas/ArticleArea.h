#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace demo {

struct ApiCall;

// Articles, from fixtures/articles/articles.json: the information centre's lists by category, newest
// first, ten a page, and each article's record with the address of its page, which this area serves
// at /h5/article/<id>. An article marked offline keeps its record but has no address and no page.
// Every article is dated from the day it is served, some days before it, and so are the days its
// title and text name. The feed, the game detail page and the search show articles as this area
// lists them.
class ArticleArea : public DemoArea {
public:
    explicit ArticleArea(DemoServer& server);

    void attach(httplib::Server& server) override;

    // The article as a list shows it ("article_id", "post_title", "create_time", "thumbnail"), or null
    // for an id that is no article's.
    nlohmann::json listItem(const std::string& articleId, const std::string& baseURL) const;
    // What kind of article it is ("活动", "公告", "资讯", "攻略"), "" for none.
    std::string kindOf(const std::string& articleId) const;

private:
    nlohmann::json list(const ApiCall& call) const;
    nlohmann::json detail(const ApiCall& call) const;
    // The article of that id, or null.
    const nlohmann::json* find(const std::string& articleId) const;
    // The article's text as it is served today: its days named by the calendar, its title and text,
    // and when it was published.
    nlohmann::json served(const nlohmann::json& article) const;
    std::string page(const nlohmann::json& article) const;

    nlohmann::json m_articles;
};

} // namespace demo
