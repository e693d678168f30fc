#include "platform/net/CurlCookieJar.h"

#include <new>

namespace platform::net {

CurlCookieJar::CurlCookieJar()
    : m_share(curl_share_init())
{
    if (!m_share)
        throw std::bad_alloc();
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CurlCookieJar::lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CurlCookieJar::unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CurlCookieJar::~CurlCookieJar()
{
    curl_share_cleanup(m_share);
}

void CurlCookieJar::lock(CURL*, curl_lock_data data, curl_lock_access, void* jar)
{
    static_cast<CurlCookieJar*>(jar)->m_locks.at(data).lock();
}

void CurlCookieJar::unlock(CURL*, curl_lock_data data, void* jar)
{
    static_cast<CurlCookieJar*>(jar)->m_locks.at(data).unlock();
}

} // namespace platform::net
