#pragma once

// One prepared SQLite statement of the gradebook, finalized when it goes, and the gradebook's
// error for a failed one. Internal to the gradebook's sources.

#include "gradebook.h"
#include "model/textcodec.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gradebook_sql {

inline GradebookError Failure(sqlite3* db)
{
    const int code = sqlite3_errcode(db);
    return GradebookError(sqlite3_errmsg(db), code == SQLITE_FULL);
}

class Statement
{
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw Failure(db);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::u16string_view text)
    {
        const std::string utf8 = ToUtf8(text);
        return Check(sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()),
                                       SQLITE_TRANSIENT));
    }
    Statement& Bind(int index, std::int64_t value)
    {
        return Check(sqlite3_bind_int64(m_statement, index, value));
    }
    Statement& Bind(int index, std::optional<std::int64_t> value)
    {
        return value ? Bind(index, *value) : BindNull(index);
    }
    Statement& BindNull(int index) { return Check(sqlite3_bind_null(m_statement, index)); }
    Statement& Bind(int index, std::span<const std::uint8_t> bytes)
    {
        return Check(sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    }

    // True while a row is there to read.
    bool Step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            throw Failure(m_db);
        return false;
    }

    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::optional<std::int64_t> OptionalInteger(int column) const
    {
        if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        return Integer(column);
    }
    std::u16string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return text ? FromUtf8(std::string_view(
                          text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))))
                    : std::u16string();
    }
    std::vector<std::uint8_t> Blob(int column) const
    {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(m_statement, column))
                     : std::vector<std::uint8_t>();
    }

private:
    Statement& Check(int result)
    {
        if (result != SQLITE_OK)
            throw Failure(m_db);
        return *this;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace gradebook_sql
