#pragma once

#include "foundation/store/RecordField.h"

// One article in a list: of the information centre's lists, and of the home feed's article section
// and announcement ticker.
struct JOVInfomationListModel {
    // Handed to the article page.
    Text article_id {};
    // The publication time as display text, shown exactly as sent.
    Text create_time {};
    Text post_title {};
    // The cover picture's address.
    Text thumbnail {};

    static const RecordFields<JOVInfomationListModel>& jsonFields();
    friend bool operator==(const JOVInfomationListModel&, const JOVInfomationListModel&) = default;
};
