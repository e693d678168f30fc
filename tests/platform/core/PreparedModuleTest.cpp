#include "platform/core/PreparedModule.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using platform::core::PreparedModule;
using ::testing::HasSubstr;

namespace {

struct Made {
    std::thread::id madeOn;
};

// An opening the test holds until it lets it finish, so that the first use comes while it goes on.
class HeldOpening {
public:
    std::unique_ptr<Made> open()
    {
        std::unique_lock hold(m_lock);
        ++m_opens;
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_released; });
        return std::make_unique<Made>(Made { std::this_thread::get_id() });
    }

    bool waitUntilStarted()
    {
        std::unique_lock hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(30), [this] { return m_started; });
    }

    void release()
    {
        const std::lock_guard hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

    int opens()
    {
        const std::lock_guard hold(m_lock);
        return m_opens;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started { false };
    bool m_released { false };
    int m_opens { 0 };
};

TEST(PreparedModuleTest, OpenedAheadOnAThreadOfItsOwnTheFirstUseWaitsForItAndTakesWhatItMade)
{
    HeldOpening opening;
    std::optional<PreparedModule<Made>> module;
    module.emplace([&](std::string&) { return opening.open(); });
    std::thread::id afterOpeningOn;
    Made* afterOpeningGot = nullptr;
    module->openAhead([&](Made* made) {
        afterOpeningOn = std::this_thread::get_id();
        afterOpeningGot = made;
    });
    ASSERT_TRUE(opening.waitUntilStarted());
    EXPECT_FALSE(module->isOpenedAhead());
    module->openAhead();

    // The first use comes while the opening is held; it waits for it rather than opening again.
    std::thread releaser([&] { opening.release(); });
    std::string error;
    auto made = module->take(error);
    releaser.join();
    ASSERT_TRUE(made);
    EXPECT_NE(made->madeOn, std::this_thread::get_id()) << "the module was opened on the main thread";
    EXPECT_EQ(opening.opens(), 1);
    EXPECT_TRUE(module->isOpenedAhead());
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(module->take(error)) << "what the module made has one owner";

    // What comes after the opening runs on the opening's thread, with what it made; the module waits
    // for it as it goes.
    module.reset();
    EXPECT_EQ(afterOpeningOn, made->madeOn);
    EXPECT_EQ(afterOpeningGot, made.get());
}

TEST(PreparedModuleTest, NotOpenedAheadTheFirstUseOpensItAndAFailureSaysWhy)
{
    int opens = 0;
    PreparedModule<Made> module([&](std::string&) {
        ++opens;
        return std::make_unique<Made>(Made { std::this_thread::get_id() });
    });
    std::string error;
    auto made = module.take(error);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->madeOn, std::this_thread::get_id());
    EXPECT_EQ(opens, 1);
    module.openAhead();
    EXPECT_FALSE(module.take(error));
    EXPECT_EQ(opens, 1) << "a module already taken is not opened again";

    // A module that cannot be opened: the reason comes to the first use, opened ahead or not.
    const auto missing = std::filesystem::temp_directory_path() / "gamebox-absent-module.so";
    for (const bool ahead : { true, false }) {
        std::optional<PreparedModule<Made>> absent;
        absent.emplace(missing, "make_made");
        bool afterOpeningRan = false;
        if (ahead)
            absent->openAhead([&](Made* nothing) { afterOpeningRan = nothing == nullptr; });
        std::string reason;
        EXPECT_FALSE(absent->take(reason));
        EXPECT_THAT(reason, HasSubstr("gamebox-absent-module.so")) << ahead;
        absent.reset();
        EXPECT_EQ(afterOpeningRan, ahead);
    }
}

} // namespace
