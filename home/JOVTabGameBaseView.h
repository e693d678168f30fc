#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/store/LoginChangeFollower.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/FeedSectionType.h"
#include "home/JOVGameIndexModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform::ui {
class CollectionReusableView;
class CollectionView;
class CollectionViewCell;
} // namespace platform::ui

// The recommend feed, the game tab's first page: the home index ("game/index") as one vertical list
// of sections: banners with the announcement ticker, then by the content mode the recommended
// mobile games, or the recently played and the H5 games, then hot games, new games and articles. It
// decides the sections and their sizes, hands each section's view what it shows, and opens what a
// tap asks for; the section views only draw and report.
//
// It asks for the index when built, on a pull-down, when the content mode changes, and in H5 mode
// when the user record is stored or the stored login changes: the recently played games are the
// login's, and a change of login takes them off the feed at once. Only the reply to the newest request is applied (a failed one
// after its toast): a slower reply to an earlier request is dropped, toast and all, so it can never
// lay out one mode's lists in the other mode's sections.
class JOVTabGameBaseView : public JOVBaseView {
public:
    static constexpr char indexPath[] = "game/index";

    // An entry of the hot and new lists: a game, or the section's advert.
    using HotNewItem = std::variant<JOVRecGameListsModel, JOVSlideScrollModel>;

    explicit JOVTabGameBaseView(platform::ui::Rect frame = {});
    ~JOVTabGameBaseView() override;

    std::string className() const override { return "JOVTabGameBaseView"; }

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return m_collectionView; }
    // The last index applied; none before the first reply.
    const std::optional<JOVGameIndexModel>& model() const { return m_model; }
    const std::vector<FeedSectionType>& sectionTypeArr() const { return m_sectionTypeArr; }
    const std::vector<HotNewItem>& hotListArr() const { return m_hotListArr; }
    const std::vector<HotNewItem>& newsListArr() const { return m_newsListArr; }

    void requestForkGameIndex();
    // Applies a reply, successful or not: a reply without a usable "data" empties every list.
    void setRequestDataWithData(const nlohmann::json& reply);

    void statuskCenterModelInfoChange(const platform::core::Notification& notice) override;
    void statusCenterUserInfoChange(const platform::core::Notification& notice) override;

    // What the section views report; an index outside the list handed to the view does nothing.
    void clickSliderViewWithIndex(int index);
    void clickGangGaoViewWithIndex(int index);
    void clickGameRecH5ViewWithIndex(int index);
    void clickRecentlyPlayViewWithIndex(int index);
    void clickMoreBtn();

    // The list's data and sizes, by section.
    int numberOfItemsInSection(int section) const;
    platform::ui::Size sizeForItem(int section, int item) const;
    platform::ui::Size referenceSizeForHeader(int section) const;
    platform::ui::Size referenceSizeForFooter(int section) const;
    void didSelectItem(int section, int item);

private:
    void setMainView();
    std::optional<FeedSectionType> sectionType(int section) const;
    const std::vector<HotNewItem>* hotNewList(FeedSectionType type) const;
    const JOVGameIndexModel& index() const;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& list, int section, int item) const;
    std::shared_ptr<platform::ui::CollectionReusableView> viewForHeader(platform::ui::CollectionView& list, int section);
    std::shared_ptr<platform::ui::CollectionReusableView> viewForFooter(platform::ui::CollectionView& list, int section);
    // Pushes what a banner or advert item opens by its target type; others open nothing.
    void openAdvert(const JOVSlideScrollModel& advert);
    void openGameDetail(const Text& gameId);
    void openArticle(const Text& articleId);
    void followTheLogin();

    std::shared_ptr<platform::ui::CollectionView> m_collectionView;
    std::optional<JOVGameIndexModel> m_model;
    std::vector<FeedSectionType> m_sectionTypeArr;
    std::vector<HotNewItem> m_hotListArr;
    std::vector<HotNewItem> m_newsListArr;
    NewestRequest m_indexRequests;
    std::unique_ptr<LoginChangeFollower> m_login;
    // Stands for this view in its requests' blocks: the first request leaves while the view is still
    // being made, before there is a weak pointer to it to hand out.
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
