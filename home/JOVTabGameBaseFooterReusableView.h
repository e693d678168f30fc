#pragma once

#include "home/FeedSectionType.h"
#include "platform/ui/CollectionReusableView.h"

#include <memory>

namespace platform::ui {
class Label;
}

// The footer of the recommend, hot, new and article sections: the rounded bottom edge of the
// section's white card (reaching 3 px over the last row), and under the articles the end-of-list line.
class JOVTabGameBaseFooterReusableView : public platform::ui::CollectionReusableView {
public:
    static constexpr char endOfListText[] = "- 我也是有底线的 -";

    JOVTabGameBaseFooterReusableView();

    std::string className() const override { return "JOVTabGameBaseFooterReusableView"; }

    void setTabGameFooterReusableViewWithData(FeedSectionType section);

    const platform::ui::Label& titleLab() const { return *m_titleLab; }

private:
    std::shared_ptr<platform::ui::Label> m_titleLab;
};
