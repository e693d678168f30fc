#pragma once

// The kind of a game, by its "sdk_version".
struct GameSdkVersion {
    GameSdkVersion() = delete;

    // Installed from a package; lists count its downloads.
    static constexpr char native[] = "2";
    // Played in the H5 game player; lists count its players.
    static constexpr char h5[] = "3";
};
