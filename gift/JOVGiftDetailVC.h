#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <functional>
#include <string>

// A gift pack's page, opened with the pack's id. Its list and claim come with the gift screens; for
// now it is the page titled "礼包" that keeps what its opener gave it.
class JOVGiftDetailVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVGiftDetailVC"; }

    const std::string& gift_id() const { return m_giftId; }
    void setGift_id(std::string giftId) { m_giftId = std::move(giftId); }
    // Run after each successful claim on the page, once the pack was asked for again.
    const std::function<void()>& block() const { return m_block; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    void viewDidLoad() override;

private:
    std::string m_giftId;
    std::function<void()> m_block;
};
