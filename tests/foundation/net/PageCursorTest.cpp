#include "foundation/net/NewestRequest.h"
#include "foundation/net/PageCursor.h"

#include <gtest/gtest.h>

TEST(NewestRequestTest, OnlyTheLastTicketCounts)
{
    NewestRequest requests;
    const auto first = requests.issue();
    EXPECT_TRUE(requests.isNewest(first));
    const auto second = requests.issue();
    EXPECT_FALSE(requests.isNewest(first));
    EXPECT_TRUE(requests.isNewest(second));
}

TEST(PageCursorTest, PagesFollowOneAnotherFromTheFirst)
{
    PageCursor cursor;
    const auto first = cursor.first();
    EXPECT_EQ(first.pageText(), "1");
    EXPECT_TRUE(first.replacesList());
    // Until page 1 came, a pull asks for page 1 again.
    EXPECT_EQ(cursor.next().page, 1);
    ASSERT_TRUE(cursor.take(first));
    EXPECT_EQ(cursor.shownPage(), 1);

    const auto second = cursor.next();
    EXPECT_EQ(second.page, 2);
    EXPECT_FALSE(second.replacesList());
    // Pulled twice before the reply: the same page is asked for, and only one reply is taken.
    const auto again = cursor.next();
    EXPECT_EQ(again.page, 2);
    EXPECT_TRUE(cursor.take(second));
    EXPECT_FALSE(cursor.take(again));
    // An empty page is a page: the next pull asks for the one after it.
    EXPECT_EQ(cursor.next().page, 3);
}

TEST(PageCursorTest, AFailedPageIsAskedForAgain)
{
    PageCursor cursor;
    ASSERT_TRUE(cursor.take(cursor.first()));
    const auto failed = cursor.next();
    // Its reply never comes through take(); the cursor stays.
    EXPECT_EQ(cursor.next().page, failed.page);
    EXPECT_EQ(cursor.shownPage(), 1);
}

TEST(PageCursorTest, StartingOverDropsEveryReplyAskedForBefore)
{
    PageCursor cursor;
    const auto oldFirst = cursor.first();
    ASSERT_TRUE(cursor.take(oldFirst));
    const auto oldSecond = cursor.next();
    const auto newFirst = cursor.first();
    EXPECT_FALSE(cursor.isCurrent(oldSecond));
    EXPECT_FALSE(cursor.take(oldSecond));
    EXPECT_FALSE(cursor.take(oldFirst));
    EXPECT_EQ(cursor.shownPage(), 0);
    EXPECT_TRUE(cursor.take(newFirst));
    // A first page that came twice replaces the list twice; that does no harm.
    EXPECT_TRUE(cursor.take(newFirst));
    EXPECT_EQ(cursor.next().page, 2);
}
