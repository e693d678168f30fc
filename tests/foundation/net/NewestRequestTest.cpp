#include "foundation/net/NewestRequest.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using nlohmann::json;

namespace {

// Blocks that note which request's reply reached them, handed back in any order as a server would.
class NewestRequestTest : public ::testing::Test {
protected:
    RequestResultBlock noting(const std::string& name)
    {
        return [this, name](const json& reply) { heard.push_back(name + ":" + reply.dump()); };
    }

    std::vector<std::string> heard;
};

} // namespace

TEST_F(NewestRequestTest, OnlyTheNewestRequestsReplyIsHeardWhateverTheOrderOfArrival)
{
    NewestRequest gate;
    auto first = gate.startNew(noting("first"));
    auto second = gate.startNew(noting("second"));
    second(1);
    first(2);
    // What was newest when its reply came is dropped once a newer request started.
    auto third = gate.startNew(noting("third"));
    second(3);
    third(4);
    EXPECT_THAT(heard, ElementsAre("second:1", "third:4"));
}

TEST_F(NewestRequestTest, RequestsThatJoinTheNewestAreHeardUntilANewerOneStarts)
{
    NewestRequest gate;
    // Joining before anything started begins the series.
    auto early = gate.joinNewest(noting("early"));
    auto refresh = gate.startNew(noting("refresh"));
    auto nextPage = gate.joinNewest(noting("page 2"));
    early(0);
    nextPage(1);
    refresh(2);
    auto newerRefresh = gate.startNew(noting("newer refresh"));
    nextPage(3);
    newerRefresh(4);
    EXPECT_THAT(heard, ElementsAre("page 2:1", "refresh:2", "newer refresh:4"));
}

TEST_F(NewestRequestTest, NothingIsHeardOnceEverythingIsSupersededOrTheOwnerIsGone)
{
    auto gate = std::make_unique<NewestRequest>();
    auto beforeLogOut = gate->startNew(noting("before"));
    gate->supersedeAll();
    beforeLogOut(1);
    auto afterLogOut = gate->startNew(noting("after"));
    gate.reset();
    afterLogOut(2);
    // A request without a block is answered into nothing.
    NewestRequest another;
    another.startNew({})(3);
    EXPECT_TRUE(heard.empty());
}
