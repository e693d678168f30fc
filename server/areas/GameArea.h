#pragma once

#include "server/areas/DemoArea.h"
#include "server/areas/GameComments.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace demo {

struct ApiCall;

// One game: its detail page and the lists on it, collecting, install links, comments, rebates,
// coupons and the VIP table. A game's page starts from its catalogue record, with what only the page
// shows from fixtures/game-detail/: details.json (introduction, scheme, cloud play, screenshots, VIP
// table), lists.json (articles, and server openings by day from today) and welfare.json (recharge
// rebates and discounts); its comments from fixtures/game-comments/ (liked per user; new ones wait
// for review). Its gift packs, and their claims, are the gift area's.
class GameArea : public DemoArea {
public:
    explicit GameArea(DemoServer& server);

    void attach(httplib::Server& server) override;

    // The comments, with those that users wrote and that wait for review.
    const GameComments& comments() const { return m_comments; }
    // Whether the user's collection holds the game.
    bool collects(const std::string& userId, const std::string& gameId) const;

private:
    nlohmann::json detail(const ApiCall& call, const std::string& gameId) const;
    nlohmann::json articles(const ApiCall& call) const;
    nlohmann::json servers(const ApiCall& call) const;
    nlohmann::json gifts(const ApiCall& call) const;
    nlohmann::json toggleCollect(const ApiCall& call, const std::string& userId);
    nlohmann::json packageLink(const ApiCall& call) const;
    nlohmann::json comments(const ApiCall& call) const;
    nlohmann::json likeComment(const ApiCall& call, const std::string& userId);
    nlohmann::json writeComment(const ApiCall& call, const std::string& userId);
    // A game's recharge rebate and discounts; empty lists for a game without offers.
    nlohmann::json welfare(const ApiCall& call) const;

    // The user of a call that carries a live login, or "" for anyone else.
    std::string userOf(const ApiCall& call) const;
    nlohmann::json fixture(const std::string& name, const std::string& baseURL) const;

    nlohmann::json m_details;
    nlohmann::json m_lists;
    nlohmann::json m_welfare;
    GameComments m_comments;
    mutable std::mutex m_mutex;
    std::set<std::pair<std::string, std::string>> m_collected; // (user id, game id)
};

} // namespace demo
