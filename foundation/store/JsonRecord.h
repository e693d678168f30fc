#pragma once

#include "foundation/store/OptionalRecord.h"
#include "foundation/store/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <vector>

template<typename Record>
class RecordField;
template<typename Record>
using RecordFields = std::vector<RecordField<Record>>;

// A server record: a plain struct whose text fields are named as their JSON keys and which lists its
// fields once, in a static `jsonFields()` table (see RecordField). The record's header includes
// RecordField.h, so whoever sees the record can read and write it.
template<typename Record>
concept JsonMappedRecord = std::default_initializable<Record> && requires { Record::jsonFields(); };

// The one defensive reader of the server's JSON into records, and the writer back. Server replies
// come in any shape, so reading never fails and never throws:
// - text is taken as it is; a number becomes its decimal text (integers, and fractions equal to a
//   whole number, without a fraction: 12 and 12.0 both give "12"; other fractions give the shortest
//   text that reads back as the same number: 128.5 gives "128.5"); true and false give "1" and "0";
// - null, a missing entry, an object or an array where text is expected leave the field absent
//   (an object is never shown as its JSON text);
// - a nested record is present only for an object; a list of records takes the objects of an array
//   and leaves out its other elements; a list of texts takes the elements that have a text form;
// - entries that the record does not list are ignored; input that is not an object gives a record
//   whose every field is absent.
// Writing gives an object with the present fields only, so reading it back gives the same record.
class JsonRecord {
public:
    JsonRecord() = delete;

    template<JsonMappedRecord Record>
    static Record read(const nlohmann::json& value)
    {
        Record record {};
        if (value.is_object())
            readFields(record, value);
        return record;
    }

    template<JsonMappedRecord Record>
    static OptionalRecord<Record> readOptional(const nlohmann::json& value)
    {
        if (!value.is_object())
            return std::nullopt;
        return read<Record>(value);
    }

    template<JsonMappedRecord Record>
    static std::vector<Record> readList(const nlohmann::json& value)
    {
        std::vector<Record> records;
        if (!value.is_array())
            return records;
        // Read where they stay: a long list grown and moved record by record costs as much again. Room
        // is made for the objects only: a record is far larger than a number the reply may list.
        records.reserve(static_cast<std::size_t>(std::count_if(value.begin(), value.end(), [](const auto& element) { return element.is_object(); })));
        for (const auto& element : value) {
            if (element.is_object())
                readFields(records.emplace_back(), element);
        }
        return records;
    }

    template<JsonMappedRecord Record>
    static nlohmann::json write(const Record& record)
    {
        auto object = nlohmann::json::object();
        for (const auto& field : Record::jsonFields())
            field.write(record, object);
        return object;
    }

    static std::vector<Text> readTextList(const nlohmann::json& value);

    // The text form of one JSON value, by the rules above.
    static Text textOf(const nlohmann::json& value);
    // The text form of one entry of an object; absent when the entry is missing or `object` is no object.
    static Text textOfEntry(const nlohmann::json& object, const char* key);
    // A JSON text, or null for an absent value.
    static nlohmann::json jsonOf(const Text& text);

private:
    template<JsonMappedRecord Record>
    static void readFields(Record& record, const nlohmann::json& object)
    {
        for (const auto& field : Record::jsonFields())
            field.read(record, object);
    }
};
