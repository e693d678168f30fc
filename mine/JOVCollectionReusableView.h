#pragma once

#include "platform/ui/CollectionReusableView.h"

#include <memory>
#include <string>

namespace platform::ui {
class Label;
}

// A day's header over its collected games: the day at the left. The grid sets its background.
class JOVCollectionReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr const char* reuseIdentifier = "JOVCollectionReusableView";

    JOVCollectionReusableView();
    std::string className() const override { return "JOVCollectionReusableView"; }

    std::shared_ptr<platform::ui::Label> timeLab;

    void getSHCollectionReusableViewHearderTitle(const std::string& title);
};
