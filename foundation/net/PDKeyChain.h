#pragma once

#include <optional>
#include <string>

// One text per key in the environment's keychain, as a generic-password item whose service and
// account are both the key. The item's data is a small archive of the text, JSON of the form
// {"archive": 1, "text": "..."}, so that data written by anyone else reads as nothing.
//
// Main thread only.
class PDKeyChain {
public:
    PDKeyChain() = delete;

    // Replaces the key's item with one holding the text. False when the keychain could not be
    // written (or the text is not UTF-8, which an archive cannot hold); the old item may be gone then.
    static bool save(const std::string& key, const std::string& data);
    // The text of the key's item; nothing when there is no item or its data is not an archive.
    static std::optional<std::string> load(const std::string& key);
};
