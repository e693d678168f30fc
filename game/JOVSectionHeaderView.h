#pragma once

#include "foundation/store/Text.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class Button;
}
struct JOVGameDetailModel;

// The tab strip of a game's detail page, the header of its one table section: "简介", "活动", "开服"
// and "礼包", the last three with their counts, and a blue bar under the chosen tab. It keeps its own
// choice; a tap on another tab tells the page through indexBlock. Made with tab 0 chosen.
class JOVSectionHeaderView : public platform::ui::TableViewHeaderFooterView {
public:
    static constexpr char reuseIdentifier[] = "JOVSectionHeaderView";

    explicit JOVSectionHeaderView(std::string identifier = reuseIdentifier);
    std::string className() const override { return "JOVSectionHeaderView"; }

    // Runs with the index (0 to 3) of a newly chosen tab.
    void setIndexBlock(std::function<void(int index)> block) { m_indexBlock = std::move(block); }

    // Titles from the record's counts; no record gives the bare words. The choice stays.
    void setGameDetailSectionHeaderWithData(const JOVGameDetailModel* model);
    // The title with the first occurrence of the count in grey and a smaller font.
    static platform::graphics::AttributedString mutAttStrWithBaseStr(const std::string& title, const Text& count);
    void clickFunBtn(platform::ui::Button& tab);

    const std::vector<std::shared_ptr<platform::ui::Button>>& btnMutArr() const { return m_btnMutArr; }
    const std::vector<std::shared_ptr<platform::ui::View>>& lineMutArr() const { return m_lineMutArr; }
    platform::ui::Button& featuresBtn() const { return *m_btnMutArr[0]; }
    platform::ui::Button& articleBtn() const { return *m_btnMutArr[1]; }
    platform::ui::Button& serverBtn() const { return *m_btnMutArr[2]; }
    platform::ui::Button& giftBtn() const { return *m_btnMutArr[3]; }
    platform::ui::Button& selectedBtn() const { return *m_selectedBtn; }

    void layoutSubviews() override;

private:
    void setMainView();

    std::function<void(int)> m_indexBlock;
    std::shared_ptr<platform::ui::View> m_backdrop;
    std::shared_ptr<platform::ui::View> m_rule;
    std::vector<std::shared_ptr<platform::ui::Button>> m_btnMutArr;
    std::vector<std::shared_ptr<platform::ui::View>> m_lineMutArr;
    std::shared_ptr<platform::ui::Button> m_selectedBtn;
};
