/*
 * Loads articles from a fixture once, sorts them, and serves them as JSON lists and records and as
 * HTML pages. The stored articles keep day placeholders; each request fills them in on a copy, so
 * the dates move with the calendar while the stored data stays as loaded. The JSON routes are
 * registered on construction and the page route in attach. Lists, records and pages all look an
 * article up by its id in the same array.
 */
#include "server/areas/ArticleArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <map>

namespace demo {

namespace {

std::string escaped(const std::string& text)
{
    // One pass over the characters, so the ampersand of an entity just written isn't escaped
    // again. The bytes of Chinese text in UTF-8 match none of the cases and pass through
    // unchanged.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Category codes as the articles carry them, with the label shown for each; a code not listed here
// has no label.
const std::map<std::string, std::string> kKinds { { "2", "资讯" }, { "3", "活动" }, { "4", "公告" }, { "5", "攻略" } };

bool isOffline(const nlohmann::json& article)
{
    return article.value("offline", false);
}

// The catalogue's facts of the article's game, under the names of the article's record.
void addGame(nlohmann::json& record, const nlohmann::json& game)
{
    // Keys the catalogue lacks are left out of the record rather than sent as null. The score is
    // the one fact that changes its name, and the screenshot list is sent empty whatever the game
    // has.
    for (const char* key : { "dow_num", "down_status", "features", "game_id", "game_name", "game_size", "game_type_name", "icon", "tag_name" }) {
        if (game.contains(key))
            record[key] = game[key];
    }
    if (game.contains("score"))
        record["game_score"] = game["score"];
    record["screenshot"] = nlohmann::json::array();
}

} // namespace

ArticleArea::ArticleArea(DemoServer& server)
    : DemoArea(server)
{
    // Parsing without exceptions gives a discarded value for a broken file, which is no object, so
    // the area then starts with no articles instead of failing.
    const auto parsed = nlohmann::json::parse(readFile(server.fixturesFolder() / "articles" / "articles.json"), nullptr, false);
    m_articles = parsed.is_object() && parsed.contains("articles") && parsed["articles"].is_array() ? parsed["articles"] : nlohmann::json::array();
    // Newest first, and in the file's order on one day.
    std::stable_sort(m_articles.begin(), m_articles.end(),
        [](const nlohmann::json& a, const nlohmann::json& b) { return a.value("days_ago", 0L) < b.value("days_ago", 0L); });

    using Access = DemoServer::Access;
    server.route("article/articlelists", Access::Anyone, [this](const ApiCall& call, const std::string&) { return list(call); });
    server.route("article/articledetail", Access::Anyone, [this](const ApiCall& call, const std::string&) { return detail(call); });
}

void ArticleArea::attach(httplib::Server& server)
{
    // Registered before the other /h5/ pages, which would match it too.
    server.Get(R"(/h5/article/([0-9A-Za-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
        // The pattern's one group is the id. An unknown article and an offline one get the same
        // 404 page.
        const auto* article = find(request.matches[1]);
        if (!article || isOffline(*article)) {
            response.status = 404;
            response.set_content(htmlPage("文章不存在", "这篇文章已下线。"), "text/html; charset=utf-8");
            return;
        }
        response.set_content(page(*article), "text/html; charset=utf-8");
    });
}

nlohmann::json ArticleArea::served(const nlohmann::json& article) const
{
    // The time is read once, so that the days in the text and the publication date agree even when
    // a request runs across midnight.
    const std::time_t now = server().calendarTime();
    auto text = DemoCalendar::withServedDays(article, now);
    // The publication date goes through the calendar as a placeholder of its own: an article with
    // days_ago 3 gets "{{DATE:-3}}", and one without the field counts as published today.
    text["create_time"] = DemoCalendar::withServedDays("{{DATE:-" + std::to_string(article.value("days_ago", 0L)) + "}}", now);
    return text;
}

// Offline articles aren't filtered out here, so lists still show them; a caller must check for
// null before reading the fields.
nlohmann::json ArticleArea::listItem(const std::string& articleId, const std::string& baseURL) const
{
    const auto* article = find(articleId);
    if (!article)
        return nullptr;
    const auto text = served(*article);
    return { { "article_id", text.value("article_id", "") }, { "post_title", text.value("post_title", "") },
        { "create_time", text.value("create_time", "") }, { "thumbnail", withBase(text.value("thumbnail", ""), baseURL) } };
}

std::string ArticleArea::kindOf(const std::string& articleId) const
{
    const auto* article = find(articleId);
    // An unknown article and an unknown category both end at the table's end iterator, so one test
    // below covers both.
    const auto kind = article ? kKinds.find(article->value("category", "")) : kKinds.end();
    return kind == kKinds.end() ? std::string() : kind->second;
}

nlohmann::json ArticleArea::list(const ApiCall& call) const
{
    const std::string category = field(call.fields, "category");
    // Items are gathered in the order of the sorted array, newest first, and cut to the requested
    // page only at the end, so that paging counts the articles of this category alone.
    auto items = nlohmann::json::array();
    for (const auto& article : m_articles) {
        if (article.value("category", "") == category)
            items.push_back(listItem(article.value("article_id", ""), call.baseURL));
    }
    return envelope(kSuccess, "成功", pageOf(items, call.fields));
}

nlohmann::json ArticleArea::detail(const ApiCall& call) const
{
    const std::string articleId = field(call.fields, "article_id");
    const auto* article = find(articleId);
    if (!article)
        return envelope(kFailure, "文章不存在");
    // An offline article still answers with success, but with an empty address. When the catalogue
    // has no such game, the record holds the address alone.
    nlohmann::json record { { "article_url", isOffline(*article) ? "" : call.baseURL + "/h5/article/" + articleId } };
    if (const auto game = server().games().find(article->value("game_id", ""), call.baseURL); game.is_object())
        addGame(record, game);
    return envelope(kSuccess, "成功", record);
}

// A linear search. An empty id matches nothing, though an article without an id would compare
// equal to it. The array doesn't change after construction, so the pointer stays valid as long as
// the area lives.
const nlohmann::json* ArticleArea::find(const std::string& articleId) const
{
    for (const auto& article : m_articles) {
        if (!articleId.empty() && article.value("article_id", "") == articleId)
            return &article;
    }
    return nullptr;
}

std::string ArticleArea::page(const nlohmann::json& stored) const
{
    const auto article = served(stored);
    const std::string title = escaped(article.value("post_title", ""));
    std::string body;
    // Escaping comes after the days are filled in, so it covers the text as the reader gets it. An
    // entry that isn't a string becomes an empty paragraph.
    for (const auto& paragraph : article.value("body", nlohmann::json::array()))
        body += "<p>" + escaped(paragraph.is_string() ? paragraph.get<std::string>() : std::string()) + "</p>\n";
    // The label comes from the fixed table above and not from the fixture, so it goes into the
    // page unescaped.
    const std::string kind = kindOf(article.value("article_id", ""));
    // The link asks for a new window: the app opens such links in the article's own page.
    return "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + title + "</title>\n<link rel=\"stylesheet\" href=\"/h5/page.css\">\n</head>\n<body>\n<article>\n<h1>" + title
        + "</h1>\n<p class=\"time\">" + (kind.empty() ? std::string() : "<span class=\"kind\">" + kind + "</span>")
        + "发布时间：" + escaped(article.value("create_time", "")) + "</p>\n"
        + body
        + "<a class=\"more\" href=\"/h5/activity\" target=\"_blank\">查看更多活动</a>\n</article>\n</body>\n</html>\n";
}

} // namespace demo
