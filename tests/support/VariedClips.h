#pragma once

#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TemporaryFolder.h"

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

// Clips of every kind a player meets, over real HTTP from servers of four kinds: one that honours
// byte ranges (as the demo server does); one that ignores them and answers every request with the
// whole file, a plain 200 with its length and without "Accept-Ranges" (as most static servers do),
// so that a player finds out only when it reads again after a seek; one that ignores them and sends
// the file in chunks without a length, which a player cannot seek in at all; and one that ignores
// them and drips the file out slowly, so that a stream is still reading when it is left.
//
// Besides the demo clips ("clip-1.webm" to "clip-4.webm", four seconds each), there are "short.webm"
// (two seconds of a ball that moves in every frame), "large.webm" (four seconds at 1280 x 720, some
// megabytes), "cut.webm" (the first third of "clip-2.webm") and "scrambled.webm" ("clip-2.webm" with
// its frames garbled); any other name answers 404. The clips of the test's own are written once for
// the process, with GStreamer. Servers answer on their own threads from the moment they are made.
class VariedClips {
public:
    enum class Server { ranged, rangeless, chunked, dripping };

    static constexpr int framesPerSecond = 25;
    static constexpr double shortSeconds = 2;

    std::string url(Server server, const std::string& name) const
    {
        switch (server) {
        case Server::ranged: return m_ranged.baseURL() + "/videos/" + name;
        case Server::rangeless: return m_rangeless.baseURL() + "/videos/" + name;
        case Server::chunked: return m_chunked.baseURL() + "/videos/" + name;
        case Server::dripping: return m_dripping.baseURL() + "/videos/" + name;
        }
        return {};
    }

private:
    // Where a clip of the given name lies; nothing for a missing one.
    static std::optional<std::filesystem::path> clipFile(const std::string& name)
    {
        const auto demo = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "videos" / name;
        const auto own = ownClips() / name;
        if (name.find('/') != std::string::npos)
            return std::nullopt;
        if (std::filesystem::is_regular_file(own))
            return own;
        if (std::filesystem::is_regular_file(demo))
            return demo;
        return std::nullopt;
    }

    static std::string readAll(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    static void writeAll(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }

    // Encodes a clip of a ball that moves in every frame, as the demo clips are made.
    static void encodeClip(const std::filesystem::path& file, int frames, int width, int height, int bitrate)
    {
        const std::string description = "videotestsrc num-buffers=" + std::to_string(frames)
            + " pattern=ball motion=sweep ! video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height)
            + ",framerate=25/1 ! videoconvert ! vp8enc deadline=1 target-bitrate=" + std::to_string(bitrate)
            + " ! webmmux ! filesink location=\"" + file.string() + "\"";
        GError* error = nullptr;
        GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
        if (!pipeline || error) {
            const std::string reason = error && error->message ? error->message : "no reason given";
            g_clear_error(&error);
            if (pipeline)
                gst_object_unref(pipeline);
            throw std::runtime_error("cannot encode a test clip: " + reason);
        }
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* over = gst_bus_timed_pop_filtered(bus, 120 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        const bool written = over && GST_MESSAGE_TYPE(over) == GST_MESSAGE_EOS;
        if (over)
            gst_message_unref(over);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        if (!written)
            throw std::runtime_error("a test clip was not written: " + file.string());
    }

    // The clips of the test's own, written on first use.
    static const std::filesystem::path& ownClips()
    {
        static const platform::testing::TemporaryFolder folder("gamebox-clips");
        static const bool written = [] {
            gst_init(nullptr, nullptr);
            encodeClip(folder.path() / "short.webm", static_cast<int>(shortSeconds * framesPerSecond), 360, 640, 400000);
            encodeClip(folder.path() / "large.webm", 4 * framesPerSecond, 1280, 720, 8000000);
            const std::string whole = readAll(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "videos" / "clip-2.webm");
            writeAll(folder.path() / "cut.webm", whole.substr(0, whole.size() / 3));
            // The header stays readable, so the stream starts, and its frames turn to noise.
            std::string scrambled = whole;
            for (std::size_t at = 1024; at < scrambled.size(); at += 7)
                scrambled[at] = static_cast<char>(scrambled[at] ^ 0x5A);
            writeAll(folder.path() / "scrambled.webm", scrambled);
            return true;
        }();
        (void)written;
        return folder.path();
    }

    // Answers with the whole file whatever range was asked for: httplib would otherwise cut the
    // body to the range.
    enum class Whole { atOnce, inChunks, dripping };
    static void serveWhole(const httplib::Request& request, httplib::Response& response, Whole way)
    {
        const auto file = clipFile(request.matches[1]);
        if (!file) {
            response.status = 404;
            return;
        }
        const_cast<httplib::Request&>(request).ranges.clear();
        auto bytes = std::make_shared<const std::string>(readAll(*file));
        if (way == Whole::atOnce) {
            response.set_content(*bytes, "video/webm");
            return;
        }
        if (way == Whole::inChunks) {
            response.set_chunked_content_provider("video/webm", [bytes](std::size_t offset, httplib::DataSink& sink) {
                constexpr std::size_t piece = 16 * 1024;
                if (offset >= bytes->size()) {
                    sink.done();
                    return true;
                }
                sink.write(bytes->data() + offset, std::min(bytes->size() - offset, piece));
                return true;
            });
            return;
        }
        response.set_content_provider(bytes->size(), "video/webm", [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            constexpr std::size_t piece = 8 * 1024;
            if (!sink.is_writable())
                return false;
            // A slow network: a piece every few milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            sink.write(bytes->data() + offset, std::min(length, piece));
            return true;
        });
    }

    platform::testing::LoopbackServer m_ranged { [](httplib::Server& http) {
        ownClips();
        http.Get(R"(/videos/([^/]+))", [](const httplib::Request& request, httplib::Response& response) {
            const auto file = clipFile(request.matches[1]);
            if (!file) {
                response.status = 404;
                return;
            }
            response.set_header("Accept-Ranges", "bytes");
            response.set_content(readAll(*file), "video/webm");
        });
    } };
    platform::testing::LoopbackServer m_rangeless { [](httplib::Server& http) {
        http.Get(R"(/videos/([^/]+))", [](const httplib::Request& request, httplib::Response& response) {
            serveWhole(request, response, Whole::atOnce);
        });
    } };
    platform::testing::LoopbackServer m_chunked { [](httplib::Server& http) {
        http.Get(R"(/videos/([^/]+))", [](const httplib::Request& request, httplib::Response& response) {
            serveWhole(request, response, Whole::inChunks);
        });
    } };
    platform::testing::LoopbackServer m_dripping { [](httplib::Server& http) {
        http.Get(R"(/videos/([^/]+))", [](const httplib::Request& request, httplib::Response& response) {
            serveWhole(request, response, Whole::dripping);
        });
    } };
};
