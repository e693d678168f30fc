#pragma once

// Which list "game/server_list" returns, sent as "type".
struct ServerListType {
    ServerListType() = delete;

    // Today's servers, grouped by opening time; not paged.
    static constexpr char today[] = "1";
    // Servers already open, ten a page.
    static constexpr char opened[] = "2";
    // Servers about to open, ten a page; a logged-in user may set a start reminder on each.
    static constexpr char upcoming[] = "3";
};
