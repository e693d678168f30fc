#pragma once

#include <string>
#include <vector>

namespace platform::host {

class WindowDriver;

// What the app is still busy with that will change what its window shows: requests whose answers
// have not come, pictures on their way, views that move (animations, content scrolling by itself),
// web pages that load or have not yet been drawn. A tour's screenshot waits until there is none.
// Main thread only.
class WindowActivity {
public:
    WindowActivity() = delete;

    // One item in words for each kind of work going on ("2 requests in flight"); empty when the
    // window has settled.
    static std::vector<std::string> busy(const WindowDriver& driver);
    // Whether a web page on screen has yet to show its first picture: it loads, or it has loaded and
    // is not drawn yet, whatever its engine said of the picture. A page of the recording engine is
    // drawn from its address alone and waits for nothing.
    static bool awaitsPagePicture(const WindowDriver& driver);
    // The items joined with commas.
    static std::string describe(const std::vector<std::string>& items);
};

} // namespace platform::host
