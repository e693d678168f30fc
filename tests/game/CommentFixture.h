#pragma once

#include "game/JOVCommentInputView.h"
#include "game/JOVCusCommentListView.h"
#include "platform/core/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"
#include "tests/game/GameDetailFixture.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

// What the tests of a game's comments share: records changed field by field, the list's pages from
// the fake server, and the sheet opened over the screen by a logged-in user.
class CommentTest : public GameDetailTest {
protected:
    CommentTest() { logIn(); }

    // A top-level comment with `replies`; `changes` replaces fields.
    static nlohmann::json comment(const std::string& id, nlohmann::json replies = nlohmann::json::array(),
        const nlohmann::json& changes = nlohmann::json::object())
    {
        nlohmann::json record { { "top_id", id }, { "user_id", "u" + id }, { "user_account", "tom" }, { "head_img", "" },
            { "total_num", "3" }, { "content", "这游戏真好玩" }, { "create_time", "01-20 21:36" }, { "follow_num", "12" },
            { "follow_status", "0" }, { "comment_count", std::to_string(replies.size()) }, { "comment", std::move(replies) } };
        record.update(changes);
        return record;
    }

    static nlohmann::json reply(const std::string& ziId, const std::string& topId, const std::string& writer,
        const nlohmann::json& changes = nlohmann::json::object())
    {
        nlohmann::json record { { "zi_id", ziId }, { "top_id", topId }, { "comment_id", topId }, { "comment_level", "2" },
            { "user_account", writer }, { "comment_account", "tom" }, { "content", "同意" } };
        record.update(changes);
        return record;
    }

    // `count` comments with ids from `firstId` on, none with replies.
    static nlohmann::json comments(int firstId, int count)
    {
        auto list = nlohmann::json::array();
        for (int id = firstId; id < firstId + count; ++id)
            list.push_back(comment(std::to_string(id)));
        return list;
    }

    // Answers the list by the page asked for; pages not given are empty.
    void answerPages(std::map<std::string, nlohmann::json> pages)
    {
        env.server().route("game/get_all_comment", [this, pages = std::move(pages)](const platform::testing::FakeRequest& request) {
            const auto found = pages.find(request.field("page"));
            return platform::testing::FakeReply::json(success(found == pages.end() ? nlohmann::json::array() : found->second));
        });
    }

    JOVCusCommentListView& openSheet(const std::string& gameId = "1001")
    {
        auto sheet = JOVCusCommentListView::initWithFrame({}, gameId);
        platform::core::Application::current().keyWindow()->addSubview(sheet);
        ui.pump();
        sheet->layoutIfNeeded();
        sheet->collectionView->layoutIfNeeded();
        return *sheet;
    }

    JOVCommentInputView* inputBar() { return ui.find<JOVCommentInputView>(); }
};
