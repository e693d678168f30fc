#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// Articles: the information centre's lists and an article's page.
class ArticleArea : public DemoArea {
public:
    explicit ArticleArea(DemoServer& server);
};

} // namespace demo
