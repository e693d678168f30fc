/*
 * Feeds GStreamer pipelines with the bytes of web addresses, which libcurl fetches on the thread
 * that asks for the next buffer. The element's callbacks do little themselves: through withFetch()
 * they reach the instance's Fetch, which keeps the transfer, the bytes received and the position
 * in the resource. A create() call takes a pending seek, opens a transfer where one is needed,
 * drives curl until bytes or the end have come, checks the answer before a transfer's first
 * buffer, and cuts one buffer. Seeks, flushes and questions about the size touch only atomics,
 * because create() holds the fetch's lock while it waits.
 */
#include "platform/gstreamer/GStreamerHttpSource.h"

#include "platform/gstreamer/ThreadSanitizerHandOver.h"

#include <curl/curl.h>
#include <gst/base/gstpushsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace platform::gstreamer {

namespace {

// Bytes received and not yet handed on, past which the transfer waits for the pipeline.
constexpr std::size_t heldAtMost = 256 * 1024;
// How long one wait for the network lasts at most; a stop or a seek ends it at once.
constexpr int waitMilliseconds = 1000;
constexpr long connectSeconds = 15;
// Past this many, curl ends the transfer with the last redirect's status, which checkAnswer()
// reports as an error of 300 or more.
constexpr long mostRedirects = 5;
// The most handed on in one buffer.
constexpr guint blockBytes = 32 * 1024;

// Compares without regard to ASCII case, whatever the locale. The sizes go first: std::equal reads
// as much of `b` as `a` is long.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return g_ascii_tolower(x) == g_ascii_tolower(y);
    });
}

// Strips white space at both ends, the line end of a header included: " none\r\n" gives "none".
// The result points into the text given, so it lives no longer than that.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && g_ascii_isspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && g_ascii_isspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// One source's transfers. create(), stop() and the transfer's callbacks run on one thread at a time
// (the streaming thread, or the thread that stops the element once streaming has stopped); unlock()
// and the readers of the size come from any thread.
class Fetch {
public:
    Fetch()
        : m_multi(curl_multi_init())
    {
    }
    ~Fetch()
    {
        // The easy handle has to leave the multi handle before that one is cleaned up.
        closeTransfer();
        curl_multi_cleanup(m_multi);
    }
    Fetch(const Fetch&) = delete;
    Fetch& operator=(const Fetch&) = delete;

    std::string address() const
    {
        const std::lock_guard hold(m_addressLock);
        return m_address;
    }
    void setAddress(std::string address)
    {
        const std::lock_guard hold(m_addressLock);
        m_address = std::move(address);
    }

    GstFlowReturn create(GstBaseSrc* source, GstBuffer** buffer);
    // Forgets all that was learnt of the resource, so that the next create() starts from byte 0.
    // It waits for m_lock, hence for a create() still running. Bytes still in m_pending do no
    // harm: with no transfer left, the next create() goes through openTransfer(), which clears
    // them.
    void stop()
    {
        const std::lock_guard hold(m_lock);
        closeTransfer();
        m_position = 0;
        m_requested = 0;
        m_seekPending = false;
        m_size = -1;
        m_rangesRefused = false;
    }
    // Takes no lock, since the create() it is to interrupt holds m_lock. The flag is set before
    // the wakeup, so the woken loop sees it; a wakeup that comes just before the poll makes that
    // poll return at once, so none is lost.
    void unlock()
    {
        m_flushing = true;
        curl_multi_wakeup(m_multi);
    }
    void unlockStop() { m_flushing = false; }
    // Only notes the wish; the next create() acts on it. The offset is stored before the flag, so
    // whoever sees the flag reads this offset or a newer one.
    void seekTo(std::uint64_t offset)
    {
        m_requested = offset;
        m_seekPending = true;
    }
    // False until the first answer has been checked, as the size is unknown till then.
    bool isSeekable() const { return m_size.load() >= 0 && !m_rangesRefused.load(); }
    bool size(guint64& size) const
    {
        const std::int64_t known = m_size.load();
        if (known < 0)
            return false;
        size = static_cast<guint64>(known);
        return true;
    }

private:
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* fetch);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* fetch);

    void openTransfer(std::uint64_t offset);
    void closeTransfer();
    // Drives the transfer until data or its end has come; false when stopped meanwhile.
    bool waitForData();
    // The answer's status and size, once it has come; an error of the element when it is no answer
    // to play.
    GstFlowReturn checkAnswer(GstBaseSrc* source);

    // Kept from one transfer to the next, so a seek can reuse a connection that curl still holds
    // open.
    CURLM* const m_multi;
    std::atomic<bool> m_flushing { false };
    // Where the next byte is to come from after a seek, while the seek has not been taken.
    std::atomic<std::uint64_t> m_requested { 0 };
    std::atomic<bool> m_seekPending { false };
    // The whole resource's size once an answer told it, else -1.
    std::atomic<std::int64_t> m_size { -1 };
    std::atomic<bool> m_rangesRefused { false };

    mutable std::mutex m_addressLock;
    std::string m_address;

    // Held through the whole of create(), its waiting included. What must not wait for the network
    // has to stay off it.
    std::mutex m_lock;
    CURL* m_easy { nullptr };
    // The offset the current transfer was asked to start from; a ranged answer's length counts
    // from here.
    std::uint64_t m_transferOffset { 0 };
    // The offset of the next byte handed on.
    std::uint64_t m_position { 0 };
    // Received and not yet handed on; its first byte is the one at m_position.
    std::string m_pending;
    // Set when receive() turned data away; waitForData() resumes the transfer once m_pending is
    // empty.
    bool m_paused { false };
    bool m_done { false };
    // checkAnswer() has accepted this transfer's answer.
    bool m_checked { false };
    CURLcode m_result { CURLE_OK };
};

// Called by curl from within waitForData(), on the same thread. The limit is tested before the
// append, so m_pending may pass it by one delivery. Data refused with a pause is not lost: curl
// delivers it again after the transfer resumes.
std::size_t Fetch::receive(char* data, std::size_t size, std::size_t count, void* fetch)
{
    auto& to = *static_cast<Fetch*>(fetch);
    if (to.m_pending.size() >= heldAtMost) {
        to.m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    to.m_pending.append(data, size * count);
    return size * count;
}

// Called by curl for each header line. Because a status line resets the flag, a redirect that
// refuses ranges says nothing about the answer it leads to.
std::size_t Fetch::receiveHeader(char* data, std::size_t size, std::size_t count, void* fetch)
{
    auto& to = *static_cast<Fetch*>(fetch);
    const std::string_view line(data, size * count);
    // Each answer (a redirect's too) starts with its status line.
    if (line.starts_with("HTTP/"))
        to.m_rangesRefused = false;
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && sameText(trimmed(line.substr(0, colon)), "Accept-Ranges")
        && sameText(trimmed(line.substr(colon + 1)), "none"))
        to.m_rangesRefused = true;
    // Any other count would make curl abort the transfer.
    return size * count;
}

// Drops the current transfer and sets up one from `offset`. Nothing is sent yet: the request goes
// out when waitForData() drives the multi handle.
void Fetch::openTransfer(std::uint64_t offset)
{
    closeTransfer();
    m_easy = curl_easy_init();
    const std::string address = this->address();
    // curl copies the strings it is given, so the local address and range may go when this
    // returns.
    curl_easy_setopt(m_easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, mostRedirects);
    // Keeps curl from using signals for its timeouts, which would not do in a process with many
    // threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Fetch::receive);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Fetch::receiveHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    const std::string range = std::to_string(offset) + "-";
    // An offset of 1000 asks for "1000-", from there to the end. From 0 the request stays a plain
    // one, for which checkAnswer() does not insist on status 206.
    if (offset > 0)
        curl_easy_setopt(m_easy, CURLOPT_RANGE, range.c_str());
    curl_multi_add_handle(m_multi, m_easy);
    m_transferOffset = offset;
    m_position = offset;
    m_pending.clear();
    m_paused = false;
    m_done = false;
    m_checked = false;
    m_result = CURLE_OK;
}

// Does nothing without a transfer, so it may be called twice. curl wants the handle removed from
// the multi handle before its cleanup.
void Fetch::closeTransfer()
{
    if (!m_easy)
        return;
    curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    m_easy = nullptr;
}

bool Fetch::waitForData()
{
    for (;;) {
        // Tested first, so a flush wins even over bytes already held. Those bytes and the transfer
        // stay, and a later create() goes on with them unless a seek leads elsewhere.
        if (m_flushing)
            return false;
        // Bytes held are handed on before the network is touched again; curl runs only when
        // m_pending is empty.
        if (!m_pending.empty() || m_done)
            return true;
        if (m_paused) {
            // Cleared before the call, since curl may run receive() inside it and pause anew.
            // Clearing it afterwards would wipe out that pause, and the transfer would never
            // resume.
            m_paused = false;
            curl_easy_pause(m_easy, CURLPAUSE_CONT);
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        // The end of a transfer is told only through these messages, and its result is kept for
        // create() to judge after the last bytes.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
                m_done = true;
                m_result = message->data.result;
            }
        }
        // The perform above may have run receive() or ended the transfer, so there may be no need
        // to wait.
        if (!m_pending.empty() || m_done)
            return true;
        curl_multi_poll(m_multi, nullptr, 0, waitMilliseconds, nullptr);
    }
}

GstFlowReturn Fetch::checkAnswer(GstBaseSrc* source)
{
    // Headers come before the body, so with bytes held or the transfer over, the status is known;
    // 0 means that no answer came at all.
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string address = this->address();
    if (status == 0) {
        GST_ELEMENT_ERROR(source, RESOURCE, OPEN_READ, ("Could not establish connection to server."),
            ("%s, URL: %s", curl_easy_strerror(m_result), address.c_str()));
        return GST_FLOW_ERROR;
    }
    // Redirects are followed by curl, so a status from 300 to 399 seen here is one it did not
    // follow to an answer.
    if (status >= 300) {
        const std::string reason = status == 404 ? "Not Found" : "HTTP status " + std::to_string(status);
        if (status == 404)
            GST_ELEMENT_ERROR(source, RESOURCE, NOT_FOUND, ("%s", reason.c_str()), ("URL: %s", address.c_str()));
        else
            GST_ELEMENT_ERROR(source, RESOURCE, OPEN_READ, ("%s", reason.c_str()), ("URL: %s", address.c_str()));
        return GST_FLOW_ERROR;
    }
    // A server that ignores the range sends the resource from byte 0, and its bytes would be taken
    // for those at the offset.
    if (m_transferOffset > 0 && status != 206) {
        m_rangesRefused = true;
        GST_ELEMENT_ERROR(source, RESOURCE, SEEK, ("Server does not support seeking."),
            ("Server does not accept Range HTTP header, URL: %s", address.c_str()));
        return GST_FLOW_ERROR;
    }
    // The length covers only the part sent: from offset 1000 with 4000 bytes to come, the whole is
    // 5000. Without a length, m_size keeps what an earlier answer told.
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        m_size = static_cast<std::int64_t>(m_transferOffset) + length;
    m_checked = true;
    return GST_FLOW_OK;
}

// Produces the next buffer at m_position, or says why there is none: flushing, the end, or an
// error already posted on the element.
GstFlowReturn Fetch::create(GstBaseSrc* source, GstBuffer** buffer)
{
    const std::lock_guard hold(m_lock);
    // The flag is taken before the offset is read: a seek that comes in between sets it again, and
    // the next call sees to it.
    if (m_seekPending.exchange(false)) {
        const std::uint64_t wanted = m_requested;
        // A seek to where the source already stands keeps the transfer and the bytes held.
        if (!m_easy || wanted != m_position)
            openTransfer(wanted);
    } else if (!m_easy) {
        openTransfer(m_position);
    }
    if (!waitForData())
        return GST_FLOW_FLUSHING;
    // Comes before any byte is handed on, since the body of an error page lands in m_pending like
    // any other.
    if (!m_checked) {
        const GstFlowReturn answer = checkAnswer(source);
        if (answer != GST_FLOW_OK)
            return answer;
    }
    // Reached only with the transfer over. Bytes that came before a failure have been handed on by
    // then, and the error follows them.
    if (m_pending.empty()) {
        if (m_result == CURLE_OK)
            return GST_FLOW_EOS;
        GST_ELEMENT_ERROR(source, RESOURCE, READ, ("A network error occurred, or the server closed the connection unexpectedly."),
            ("%s, URL: %s", curl_easy_strerror(m_result), address().c_str()));
        return GST_FLOW_ERROR;
    }
    // With 50000 bytes held and blocks of 32768, one call hands on 32768 and the next 17232. The
    // least of 1 keeps a block size of 0 from making empty buffers without end.
    const std::size_t length = std::min<std::size_t>(m_pending.size(), std::max<guint>(gst_base_src_get_blocksize(source), 1));
    // Made and filled by GStreamer alone: GLib hands the memory of buffers from thread to thread
    // unseen by ThreadSanitizer. Nothing downstream reads a pushed buffer's offset.
    *buffer = gst_buffer_new_memdup(m_pending.data(), length);
    m_pending.erase(0, length);
    // Moves together with the erase, so that m_position stays the offset of the first byte held.
    m_position += length;
    return GST_FLOW_OK;
}

// The element: a push source whose instance holds its Fetch.
struct HttpSource {
    // Must stay first: GLib's pointers to the instance are cast straight to HttpSource.
    GstPushSrc parent;
    // Owned by the element. GLib allocates the instance without running C++ constructors, so
    // initInstance() makes this and finalizeSource() deletes it.
    Fetch* fetch;
};

struct HttpSourceClass {
    GstPushSrcClass parent;
};

// Set once in initClass(); the overrides below pass on to it what they do not handle.
gpointer parentClass = nullptr;

// Runs `call` with the element's Fetch, on whichever of GStreamer's threads calls the element.
template<typename Call>
auto withFetch(gpointer element, Call&& call)
{
    Fetch* fetch = static_cast<HttpSource*>(element)->fetch;
    takeOver(fetch);
    auto result = call(*fetch);
    handOver(fetch);
    return result;
}

GstStaticPadTemplate sourceTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

void finalizeSource(GObject* object)
{
    Fetch* fetch = static_cast<HttpSource*>(static_cast<gpointer>(object))->fetch;
    takeOver(fetch);
    delete fetch;
    // GLib gives this memory to the next element it makes, on whichever thread.
    handOver(object);
    // Frees the instance in the end, so it comes last and nothing may touch the object after it.
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gboolean querySource(GstBaseSrc* source, GstQuery* query)
{
    // Answered here with the address set; every other query goes to the parent class.
    if (GST_QUERY_TYPE(query) == GST_QUERY_URI) {
        gst_query_set_uri(query, withFetch(source, [](Fetch& fetch) { return fetch.address(); }).c_str());
        return TRUE;
    }
    return GST_BASE_SRC_CLASS(parentClass)->query(source, query);
}

gboolean seekSource(GstBaseSrc* source, GstSegment* segment)
{
    // Offsets are bytes and a transfer runs forward only, so other formats and reverse playback
    // are refused.
    if (segment->format != GST_FORMAT_BYTES || segment->rate < 0)
        return FALSE;
    return withFetch(source, [segment](Fetch& fetch) {
        fetch.seekTo(segment->start);
        return TRUE;
    });
}

void initClass(gpointer classData, gpointer)
{
    parentClass = g_type_class_peek_parent(classData);
    auto* objectClass = G_OBJECT_CLASS(classData);
    objectClass->finalize = &finalizeSource;
    auto* elementClass = GST_ELEMENT_CLASS(classData);
    gst_element_class_add_static_pad_template(elementClass, &sourceTemplate);
    gst_element_class_set_static_metadata(elementClass, "HTTP source", "Source/Network", "Reads http and https addresses with libcurl",
        "platform");
    auto* baseClass = GST_BASE_SRC_CLASS(classData);
    // Connects to nothing: the first create() opens the transfer, so an unreachable server shows
    // as an error while streaming, not as a failed start.
    baseClass->start = [](GstBaseSrc*) -> gboolean { return TRUE; };
    baseClass->stop = [](GstBaseSrc* source) -> gboolean {
        return withFetch(source, [](Fetch& fetch) {
            fetch.stop();
            return TRUE;
        });
    };
    baseClass->unlock = [](GstBaseSrc* source) -> gboolean {
        return withFetch(source, [](Fetch& fetch) {
            fetch.unlock();
            return TRUE;
        });
    };
    baseClass->unlock_stop = [](GstBaseSrc* source) -> gboolean {
        return withFetch(source, [](Fetch& fetch) {
            fetch.unlockStop();
            return TRUE;
        });
    };
    baseClass->is_seekable = [](GstBaseSrc* source) -> gboolean {
        return withFetch(source, [](Fetch& fetch) -> gboolean { return fetch.isSeekable(); });
    };
    baseClass->get_size = [](GstBaseSrc* source, guint64* size) -> gboolean {
        return withFetch(source, [size](Fetch& fetch) -> gboolean { return fetch.size(*size); });
    };
    baseClass->do_seek = &seekSource;
    baseClass->query = &querySource;
    GST_PUSH_SRC_CLASS(classData)->create = [](GstPushSrc* source, GstBuffer** buffer) {
        return withFetch(source, [source, buffer](Fetch& fetch) { return fetch.create(GST_BASE_SRC(source), buffer); });
    };
}

void initInstance(GTypeInstance* instance, gpointer)
{
    takeOver(instance);
    auto* fetch = new Fetch();
    static_cast<HttpSource*>(static_cast<gpointer>(instance))->fetch = fetch;
    handOver(fetch);
    // Makes the base class count in bytes, the one format seekSource() accepts.
    gst_base_src_set_format(GST_BASE_SRC(instance), GST_FORMAT_BYTES);
    // Only the starting value: create() asks for the block size on each call.
    gst_base_src_set_blocksize(GST_BASE_SRC(instance), blockBytes);
    // The end is where the transfer ends, whatever length was announced.
    gst_base_src_set_automatic_eos(GST_BASE_SRC(instance), FALSE);
}

void initURIHandler(gpointer interface, gpointer)
{
    auto* handler = static_cast<GstURIHandlerInterface*>(interface);
    handler->get_type = [](GType) { return GST_URI_SRC; };
    handler->get_protocols = [](GType) -> const gchar* const* {
        // Static because the caller gets a pointer to it; the null ends the list.
        static const gchar* const protocols[] = { "http", "https", nullptr };
        return protocols;
    };
    handler->get_uri = [](GstURIHandler* element) {
        // A copy of its own, which the caller frees.
        return g_strdup(withFetch(element, [](Fetch& fetch) { return fetch.address(); }).c_str());
    };
    handler->set_uri = [](GstURIHandler* element, const gchar* uri, GError** error) -> gboolean {
        // openTransfer() reads the address anew for each transfer, so a change while running would
        // make a seek go on in another resource.
        if (GST_STATE(element) >= GST_STATE_PAUSED) {
            g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE, "the address cannot change while the source runs");
            return FALSE;
        }
        return withFetch(element, [uri](Fetch& fetch) -> gboolean {
            fetch.setAddress(uri ? uri : "");
            return TRUE;
        });
    };
}

GType sourceType()
{
    // Runs once even when threads arrive together, as the language ensures for a local static;
    // GLib takes a type name only once.
    static const GType type = [] {
        GTypeInfo info {};
        info.class_size = sizeof(HttpSourceClass);
        info.class_init = &initClass;
        info.instance_size = sizeof(HttpSource);
        info.instance_init = &initInstance;
        const GType made = g_type_register_static(GST_TYPE_PUSH_SRC, "PlatformHttpSource", &info, static_cast<GTypeFlags>(0));
        GInterfaceInfo handler {};
        handler.interface_init = &initURIHandler;
        g_type_add_interface_static(made, GST_TYPE_URI_HANDLER, &handler);
        return made;
    }();
    return type;
}

} // namespace

void GStreamerHttpSource::registerElement()
{
    static const bool registered = [] {
        // Comes before any element can exist, so before the first curl handle is made.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return gst_element_register(nullptr, elementName, GST_RANK_PRIMARY + 100, sourceType()) == TRUE;
    }();
    (void)registered;
}

} // namespace platform::gstreamer
