#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "home/JOVSearchModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
class TextField;
} // namespace platform::ui

// The search screen: a search box and "取消" in the bar over a grouped table. While the text is empty
// the table shows the hot list ("game/gethotlists", seven games); as soon as it is not, the matches
// for the text as typed ("game/search"), grouped as "游戏", "礼包" and "活动". Every change of the text
// asks at once; only the reply to the newest request is applied, so the lists always belong to the
// text in the field. A failed hot list is silent; a failed search shows its message and keeps the
// lists. A row opens its game, gift pack or article.
class JOVSearchBaseVC : public JOVBaseViewController {
public:
    static constexpr char hotListPath[] = "game/gethotlists";
    static constexpr char searchPath[] = "game/search";
    static constexpr char hotSection[] = "热门搜索";
    static constexpr char gameSection[] = "游戏";
    static constexpr char giftSection[] = "礼包";
    static constexpr char articleSection[] = "活动";

    std::string className() const override { return "JOVSearchBaseVC"; }

    std::shared_ptr<platform::ui::TextField> textField;
    std::shared_ptr<platform::ui::TableView> tableView;
    bool isResultView { false };
    std::vector<std::string> sectionArr;
    std::vector<std::vector<JOVSearchModel>> rowsArr;

    void viewDidLoad() override;

    void setSearchNaviView();
    void setMainView();
    void textFieldDidChange();
    void requestForkGameGetHotLists();
    void setRequestDataWithRecData(const nlohmann::json& reply);
    void requestForkGameSearch();
    void setRequestDataWithSearchData(const nlohmann::json& reply);
    void clickCancelBtn();

    // What a row shows in the current look.
    std::string rowText(int section, int row) const;

private:
    const JOVSearchModel* rowAt(int section, int row) const;
    std::shared_ptr<platform::ui::View> headerView(int section) const;
    void didSelectRow(int section, int row);

    NewestRequest m_requests;
};
