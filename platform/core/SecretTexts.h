#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::core {

// Texts that nothing the platform writes or draws for eyes other than the app's own screens may
// carry: a login token, say. Window dumps, screen outlines and the drawn address of a web page show
// each of them as "***", in plain form and in standard Base64 at any of its three alignments inside
// a longer encoded text (an address may carry a secret inside an encoded part).
//
// The platform knows no secret of its own: the app adds sources, asked at each use, so that a new
// login is covered the moment it is stored. Main thread only.
class SecretTexts {
public:
    static constexpr char mask[] = "***";
    // Base64 runs shorter than this are left alone: they would match innocent text.
    static constexpr std::size_t shortestEncodedRun = 4;

    // The environment's.
    static SecretTexts& current();
    // `text` with every secret of the environment's covered; `text` itself without an environment.
    static std::string maskedIfInstalled(std::string text);

    // A source by name: setting a name again replaces its source, so a caller may set it at every use.
    void setSource(const std::string& name, std::function<std::vector<std::string>()> source);
    bool hasSource(const std::string& name) const { return m_sources.contains(name); }
    std::string masked(std::string text) const;

    // The runs of `secret`'s standard Base64 that stay the same wherever it starts in a longer
    // encoded text: one for each of the three byte alignments, when long enough.
    static std::vector<std::string> encodedRuns(const std::string& secret);

private:
    std::map<std::string, std::function<std::vector<std::string>()>> m_sources;
};

} // namespace platform::core
