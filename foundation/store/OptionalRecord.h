#pragma once

#include <optional>

// A record that may be missing: a nested record the server left out (or sent as null or as the
// wrong kind), or a stored record that is not there. Reading through a missing one gives a record
// whose every field is absent instead of undefined behaviour, so a screen may write
// `user->addressModel->address_name` without a test first; isPresent() tells "no address" apart.
template<typename Record>
class OptionalRecord {
public:
    OptionalRecord() = default;
    OptionalRecord(std::nullopt_t) { }
    OptionalRecord(Record record)
        : m_record(std::move(record))
    {
    }

    bool isPresent() const { return m_record.has_value(); }
    explicit operator bool() const { return isPresent(); }

    // The record, or an empty one when there is none.
    const Record& operator*() const { return m_record ? *m_record : empty(); }
    const Record* operator->() const { return &**this; }

    friend bool operator==(const OptionalRecord&, const OptionalRecord&) = default;

private:
    static const Record& empty()
    {
        static const Record record {};
        return record;
    }

    std::optional<Record> m_record;
};
