#pragma once

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace platform::net {

// One in-memory cookie store shared by every transfer of a transport, so that a session cookie set by
// one reply (an image fetch, say) goes with every later request. libcurl takes the locks below around
// each use, so the jar holds on whichever thread its transfers run.
class CurlCookieJar {
public:
    CurlCookieJar();
    ~CurlCookieJar();
    CurlCookieJar(const CurlCookieJar&) = delete;
    CurlCookieJar& operator=(const CurlCookieJar&) = delete;

    // For CURLOPT_SHARE. Every transfer that uses it must be finished before the jar goes.
    CURLSH* share() const { return m_share; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* jar);
    static void unlock(CURL*, curl_lock_data data, void* jar);

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share { nullptr };
};

} // namespace platform::net
