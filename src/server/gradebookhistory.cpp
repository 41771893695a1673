// The gradebook's two histories: every grading of a handed-in test, and the log of what happened
// to the students' tests. Both are only ever appended to.

#include "gradebook.h"
#include "sqlitestatement.h"

using gradebook_sql::Statement;

std::u16string PointsList(const std::vector<QuestionPoints>& questions)
{
    std::u16string list;
    for (const QuestionPoints& question : questions) {
        if (!list.empty())
            list += u' ';
        list += question.points < 0 ? std::u16string(u"?") : FromUtf8(std::to_string(question.points));
    }
    return list;
}

std::u16string_view LogEventName(LogEvent event)
{
    switch (event) {
    case LogEvent::HandIn:
        return u"odovzdanie";
    case LogEvent::Review:
        return u"hodnotenie";
    case LogEvent::Extension:
        return u"predĺženie";
    case LogEvent::Regrade:
        return u"prehodnotenie";
    case LogEvent::Release:
        return u"zverejnenie";
    }
    return u"?";
}

void Gradebook::AddGrading(const GradingEntry& entry)
{
    Statement insert(m_db, "INSERT INTO grading (login, test_id, graded_at, reason, graded_by, earned_before, "
                           "earned_after, pending_before, pending_after, maximum, points_before, points_after) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    const auto optional = [](std::optional<int> value) {
        return value ? std::optional<std::int64_t>(*value) : std::nullopt;
    };
    insert.Bind(1, entry.login)
        .Bind(2, std::int64_t{entry.testId})
        .Bind(3, entry.at)
        .Bind(4, entry.reason)
        .Bind(5, entry.by)
        .Bind(6, optional(entry.earnedBefore))
        .Bind(7, std::int64_t{entry.earnedAfter})
        .Bind(8, optional(entry.pendingBefore))
        .Bind(9, std::int64_t{entry.pendingAfter})
        .Bind(10, std::int64_t{entry.maximum})
        .Bind(11, entry.pointsBefore)
        .Bind(12, entry.pointsAfter)
        .Step();
}

std::vector<GradingEntry> Gradebook::Gradings(std::u16string_view login, int testId) const
{
    std::vector<GradingEntry> gradings;
    if (m_version < 4)
        return gradings;
    Statement select(m_db, "SELECT graded_at, reason, graded_by, earned_before, earned_after, pending_before, "
                           "pending_after, maximum, points_before, points_after FROM grading "
                           "WHERE login = ?1 AND test_id = ?2 ORDER BY rowid");
    select.Bind(1, login).Bind(2, std::int64_t{testId});
    const auto optional = [&select](int column) {
        const std::optional<std::int64_t> value = select.OptionalInteger(column);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    };
    while (select.Step()) {
        GradingEntry entry;
        entry.login = std::u16string(login);
        entry.testId = testId;
        entry.at = select.Integer(0);
        entry.reason = select.Text(1);
        entry.by = select.Text(2);
        entry.earnedBefore = optional(3);
        entry.earnedAfter = static_cast<int>(select.Integer(4));
        entry.pendingBefore = optional(5);
        entry.pendingAfter = static_cast<int>(select.Integer(6));
        entry.maximum = static_cast<int>(select.Integer(7));
        entry.pointsBefore = select.Text(8);
        entry.pointsAfter = select.Text(9);
        gradings.push_back(std::move(entry));
    }
    return gradings;
}

void Gradebook::AppendLog(const LogEntry& entry)
{
    Statement insert(m_db, "INSERT INTO log (at, login, test_id, event, outcome, digest, actor) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, entry.at).Bind(2, entry.login);
    if (entry.testId)
        insert.Bind(3, std::int64_t{*entry.testId});
    else
        insert.BindNull(3);
    insert.Bind(4, entry.event)
        .Bind(5, entry.outcome)
        .Bind(6, FromUtf8(entry.digest))
        .Bind(7, entry.actor)
        .Step();
}

std::vector<LogEntry> Gradebook::Log(std::optional<std::u16string_view> login) const
{
    std::vector<LogEntry> entries;
    if (m_version < 4)
        return entries;
    Statement select(m_db, login ? "SELECT sequence, at, login, test_id, event, outcome, digest, actor FROM log "
                                   "WHERE login = ?1 ORDER BY sequence"
                                 : "SELECT sequence, at, login, test_id, event, outcome, digest, actor FROM log "
                                   "ORDER BY sequence");
    if (login)
        select.Bind(1, *login);
    while (select.Step()) {
        LogEntry entry;
        entry.sequence = select.Integer(0);
        entry.at = select.Integer(1);
        entry.login = select.Text(2);
        if (const std::optional<std::int64_t> id = select.OptionalInteger(3))
            entry.testId = static_cast<int>(*id);
        entry.event = select.Text(4);
        entry.outcome = select.Text(5);
        entry.digest = ToUtf8(select.Text(6));
        entry.actor = select.Text(7);
        entries.push_back(std::move(entry));
    }
    return entries;
}
