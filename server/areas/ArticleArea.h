#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace demo {

struct ApiCall;

// Articles, from fixtures/articles/articles.json: the information centre's lists by category, ten a
// page, and each article's record with the address of its page, which this area serves at
// /h5/article/<id>. An article marked offline keeps its record but has no address and no page.
class ArticleArea : public DemoArea {
public:
    explicit ArticleArea(DemoServer& server);

    void attach(httplib::Server& server) override;

private:
    nlohmann::json list(const ApiCall& call) const;
    nlohmann::json detail(const ApiCall& call) const;
    // The article of that id, or null.
    const nlohmann::json* find(const std::string& articleId) const;
    std::string page(const nlohmann::json& article) const;

    nlohmann::json m_articles;
};

} // namespace demo
