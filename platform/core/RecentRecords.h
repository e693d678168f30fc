#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <deque>
#include <utility>

namespace platform::core {

// What a stand-in of the system or of an SDK records of what it was asked (addresses handed to the
// system, login or payment requests), for tests and dumps to read: only the newest `limit` entries,
// so that a long run (a fuzzer's millions of inputs, a day of use) holds a few dozen, not all.
template<typename T>
class RecentRecords {
public:
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;

    static constexpr std::size_t limit = 48;

    void push(T record)
    {
        m_records.push_back(std::move(record));
        if (m_records.size() > limit)
            m_records.pop_front();
    }
    void clear() { m_records.clear(); }

    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const T& operator[](std::size_t index) const { return m_records[index]; }
    const T& front() const { return m_records.front(); }
    const T& back() const { return m_records.back(); }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

    // The same records in the same order as any other list of them.
    template<typename List>
    bool operator==(const List& other) const
    {
        return std::equal(begin(), end(), std::begin(other), std::end(other));
    }

private:
    std::deque<T> m_records;
};

} // namespace platform::core
