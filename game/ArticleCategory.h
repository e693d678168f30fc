#pragma once

#include <string>

// The category of "article/articlelists", sent as "category".
struct ArticleCategory {
    ArticleCategory() = delete;

    static constexpr char activities[] = "3";
    static constexpr char notices[] = "4";
    static constexpr char news[] = "2";
    static constexpr char guides[] = "5";

    // The category of an article list's type: "1" notices, "2" news, "3" guides; any other type asks
    // for nothing the server knows, so it is sent as it is.
    static std::string ofArticleType(const std::string& articleType)
    {
        if (articleType == "1")
            return notices;
        if (articleType == "2")
            return news;
        if (articleType == "3")
            return guides;
        return articleType;
    }
};
