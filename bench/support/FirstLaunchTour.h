#pragma once

// A first launch through the guide and the launch advert to the tab bar, the privacy consent
// agreed to: the game tab then loads what it shows. The start of every tour that measures a tab.
inline constexpr char firstLaunchToTheTabBar[] = R"(wait 1
swipe left
swipe left
tap 立即体验
expect 跳过
expect 搜索你想要的游戏
expect 温馨提示
tap 同意
)";
