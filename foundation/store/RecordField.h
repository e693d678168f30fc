#pragma once

#include "foundation/store/JsonRecord.h"

#include <functional>
#include <string>
#include <utility>

// One entry of a record's field table: the JSON key and the member that holds it. The member's type
// says how the entry is read: Text for text, OptionalRecord<R> for a nested record, std::vector<R>
// for a list of records, std::vector<Text> for a list of texts, nlohmann::json for an entry kept as the
// reply gave it (null when missing), which the record reads in its own way when it needs it. Members are written `Text account {};` so that a designated initializer may
// leave fields out. A record declares its table once, in its .cpp:
//
//     const RecordFields<BaseUserInfomation>& BaseUserInfomation::jsonFields()
//     {
//         using R = BaseUserInfomation;
//         static const RecordFields<R> fields {
//             { "account", &R::account },
//             { "receive_address", &R::addressModel }, // a rename: the key differs from the member
//         };
//         return fields;
//     }
template<typename Record>
class RecordField {
public:
    RecordField(std::string key, Text Record::*member)
        : m_key(std::move(key))
        , m_read([member](Record& record, const nlohmann::json& value) { record.*member = JsonRecord::textOf(value); })
        , m_write([member](const Record& record) { return JsonRecord::jsonOf(record.*member); })
    {
    }

    template<JsonMappedRecord Nested>
    RecordField(std::string key, OptionalRecord<Nested> Record::*member)
        : m_key(std::move(key))
        , m_read([member](Record& record, const nlohmann::json& value) {
            record.*member = JsonRecord::readOptional<Nested>(value);
        })
        , m_write([member](const Record& record) {
            const auto& nested = record.*member;
            return nested ? JsonRecord::write(*nested) : nlohmann::json();
        })
    {
    }

    template<JsonMappedRecord Nested>
    RecordField(std::string key, std::vector<Nested> Record::*member)
        : m_key(std::move(key))
        , m_read([member](Record& record, const nlohmann::json& value) {
            record.*member = JsonRecord::readList<Nested>(value);
        })
        , m_write([member](const Record& record) {
            nlohmann::json list;
            for (const auto& element : record.*member)
                list.push_back(JsonRecord::write(element));
            return list;
        })
    {
    }

    RecordField(std::string key, std::vector<Text> Record::*member)
        : m_key(std::move(key))
        , m_read([member](Record& record, const nlohmann::json& value) { record.*member = JsonRecord::readTextList(value); })
        , m_write([member](const Record& record) {
            nlohmann::json list;
            for (const auto& element : record.*member)
                list.push_back(JsonRecord::jsonOf(element));
            return list;
        })
    {
    }

    RecordField(std::string key, nlohmann::json Record::*member)
        : m_key(std::move(key))
        , m_read([member](Record& record, const nlohmann::json& value) { record.*member = value; })
        , m_write([member](const Record& record) { return record.*member; })
    {
    }

    const std::string& key() const { return m_key; }

    // Fills the member from the entry of `object` under the key; a missing entry reads as null.
    void read(Record& record, const nlohmann::json& object) const
    {
        static const nlohmann::json missing;
        const auto found = object.find(m_key);
        m_read(record, found == object.end() ? missing : *found);
    }

    // Adds the member to `object` under the key when it holds something (an empty list holds nothing).
    void write(const Record& record, nlohmann::json& object) const
    {
        auto value = m_write(record);
        if (!value.is_null())
            object[m_key] = std::move(value);
    }

private:
    std::string m_key;
    std::function<void(Record&, const nlohmann::json&)> m_read;
    std::function<nlohmann::json(const Record&)> m_write;
};
