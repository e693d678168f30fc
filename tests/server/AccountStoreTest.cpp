// The demo's accounts as the server finds them: by user id and by every name, after any change.

#include "server/areas/AccountStore.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Account 10001 has all three names, while 10007 has only an account name. The empty phone and
// e-mail of the second let the tests show that an empty text matches nobody.
demo::AccountStore twoAccounts()
{
    demo::DemoAccount first;
    first.userId = "10001";
    first.account = "wanjia2024";
    first.phone = "13800138000";
    first.email = "wanjia2024@example.com";
    demo::DemoAccount second;
    second.userId = "10007";
    second.account = "xiaoyu88";
    return demo::AccountStore({ first, second });
}

} // namespace

TEST(AccountStore, AnAccountIsFoundByEachOfItsNamesAndByItsNewOnesOnceChanged)
{
    auto store = twoAccounts();
    for (const char* name : { "wanjia2024", "13800138000", "wanjia2024@example.com" })
        EXPECT_EQ(store.named(name)->userId, "10001") << name;
    EXPECT_EQ(store.named(""), nullptr);
    EXPECT_EQ(store.withPhone("wanjia2024"), nullptr) << "a name is no phone";
    ASSERT_TRUE(store.update("10001", [](demo::DemoAccount& account) {
        account.phone = "13600136000";
        account.email.clear();
        // The callback can write the id, but the change must not stick: the account is still found
        // under 10001 below.
        account.userId = "taken";
    }));
    EXPECT_EQ(store.withPhone("13600136000")->userId, "10001");
    // The update must take the old phone and the cleared address out of the lookups, not just add
    // the new phone.
    EXPECT_EQ(store.named("13800138000"), nullptr);
    EXPECT_EQ(store.withEmail("wanjia2024@example.com"), nullptr);
    EXPECT_EQ(store.withUserId("10001")->account, "wanjia2024") << "the user id stays";
    EXPECT_FALSE(store.update("10002", [](demo::DemoAccount&) {}));
}

TEST(AccountStore, ANewAccountTakesTheNextUserIdUnlessItsNameOrPhoneIsTaken)
{
    auto store = twoAccounts();
    demo::DemoAccount made;
    made.account = "newplayer1";
    made.phone = "13500135000";
    const auto kept = store.add(made);
    ASSERT_TRUE(kept);
    // Ids go on from the highest in use, 10007 + 1, and do not fill the gap after 10001.
    EXPECT_EQ(kept->userId, "10008");
    EXPECT_EQ(store.named("13500135000")->userId, "10008");
    made.account = "newplayer2";
    EXPECT_FALSE(store.add(made)) << "the phone is taken";
    // named() finds accounts by phone and by account name alike, so a phone equal to another's
    // name would make one text mean two accounts.
    made.phone = "wanjia2024";
    EXPECT_FALSE(store.add(made)) << "a phone that is another's name";
}

// Names drawn for generated accounts stay distinct and quick to find as accounts pile up.
TEST(AccountStore, FortyThousandGeneratedNamesAreAllDistinct)
{
    auto store = twoAccounts();
    std::set<std::string> names;
    for (int i = 0; i < 40000; ++i) {
        demo::DemoAccount made;
        made.account = store.unusedName("yk");
        ASSERT_EQ(made.account.size(), 8u);
        // None of these accounts has a phone, so an empty phone must not count as taken, or the
        // first add would already clash with 10007.
        ASSERT_TRUE(store.add(made)) << made.account;
        names.insert(made.account);
    }
    EXPECT_EQ(names.size(), 40000u);
}
