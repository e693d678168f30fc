#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <string>

// A game's coupon page, opened for a logged-in user with the game's id. Its list and claims come
// with the wallet's screens; for now it is the page titled "代金券" that keeps the game it was given.
class JOVGameCouponVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVGameCouponVC"; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }

    void viewDidLoad() override;

private:
    std::string m_gameId;
};
