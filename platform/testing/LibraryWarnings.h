#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::testing {

// The warnings and criticals that libraries log through GLib: GStreamer's failed assertions
// ("gst_sample_set_caps: assertion ... failed") and warnings among them, whichever thread logs them.
// Each is still printed as GLib would print it, and kept for the test that was running, which a test
// environment fails with them. Any thread.
class LibraryWarnings {
public:
    // Installs GLib's log writer for the process, once: from then on every warning and critical is
    // kept. Answers a mark of what was kept so far.
    static std::size_t watch();
    // "domain: message" of each warning or critical kept after `mark`.
    static std::vector<std::string> since(std::size_t mark);
};

} // namespace platform::testing
