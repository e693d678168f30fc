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

TEST(NewestRequestTest, KnowsWhetherTheNewestRequestIsOnItsWay)
{
    NewestRequest requests;
    EXPECT_FALSE(requests.isNewestOnItsWay());
    const auto first = requests.issue();
    EXPECT_TRUE(requests.isNewestOnItsWay());
    const auto second = requests.issue();
    // The older reply says nothing of the newer request.
    requests.answered(first);
    EXPECT_TRUE(requests.isNewestOnItsWay());
    requests.answered(second);
    EXPECT_FALSE(requests.isNewestOnItsWay());
}

TEST(PageCursorTest, PagesFollowOneAnotherFromTheFirst)
{
    PageCursor cursor;
    const auto first = cursor.first();
    EXPECT_EQ(first.pageText(), "1");
    EXPECT_TRUE(first.replacesList());
    // Page 1 is on its way: a pull asks for nothing more.
    EXPECT_FALSE(cursor.next());
    cursor.answered(first);
    ASSERT_TRUE(cursor.take(first));
    EXPECT_EQ(cursor.shownPage(), 1);

    const auto second = cursor.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    EXPECT_FALSE(second->replacesList());
    // Pulled again and again before the reply: the page on its way is not asked for again.
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.next());
    cursor.answered(*second);
    EXPECT_TRUE(cursor.take(*second));
    // An empty page is a page: the next pull asks for the one after it.
    const auto third = cursor.next();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->page, 3);
}

TEST(PageCursorTest, AFailedPageIsAskedForAgain)
{
    PageCursor cursor;
    const auto first = cursor.first();
    cursor.answered(first);
    ASSERT_TRUE(cursor.take(first));
    const auto failed = cursor.next();
    ASSERT_TRUE(failed);
    // Its reply came, and was not taken: the cursor stays, and the same page may be asked again.
    cursor.answered(*failed);
    const auto again = cursor.next();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->page, failed->page);
    EXPECT_EQ(cursor.shownPage(), 1);
    // A first page that failed is asked for again by a pull too.
    const auto start = cursor.first();
    cursor.answered(start);
    const auto firstAgain = cursor.next();
    ASSERT_TRUE(firstAgain);
    EXPECT_EQ(firstAgain->page, 1);
}

TEST(PageCursorTest, StartingOverDropsEveryReplyAskedForBefore)
{
    PageCursor cursor;
    const auto oldFirst = cursor.first();
    cursor.answered(oldFirst);
    ASSERT_TRUE(cursor.take(oldFirst));
    const auto oldSecond = cursor.next();
    ASSERT_TRUE(oldSecond);
    // Starting over goes, whatever is on its way.
    const auto newFirst = cursor.first();
    EXPECT_FALSE(cursor.isCurrent(*oldSecond));
    // The old page's reply does not let the new first page be asked for again.
    cursor.answered(*oldSecond);
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.take(*oldSecond));
    EXPECT_FALSE(cursor.take(oldFirst));
    EXPECT_EQ(cursor.shownPage(), 0);
    cursor.answered(newFirst);
    EXPECT_TRUE(cursor.take(newFirst));
    // A first page that came twice replaces the list twice; that does no harm.
    EXPECT_TRUE(cursor.take(newFirst));
    const auto next = cursor.next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 2);
}
