#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QVariantList>

// A statement and its values, kept together so a query can be run again.
struct QueryText {
    QString sql;
    QVariantList binds;
    bool operator==(const QueryText &) const = default;
};

// The statements of the measurement screen. With members only, riders who
// have not paid are left out; riders whose display flag is set never show.
namespace MeasurementQueries {
QueryText passingList(bool membersOnly, const QDate &day); // `Qtime`
QueryText fastLaps(bool membersOnly, const QDate &day);    // `Qtop`
QueryText unregistered();                                  // `Qmi`
QueryText riders();                                        // `Qpuser`
} // namespace MeasurementQueries

// One query of the timing window that grids show and the passing processor
// re-opens: the screen opened last sets its text, re-opening runs whatever
// text it holds then. Throws DbError when the statement is refused.
class DisplayQuery {
public:
    explicit DisplayQuery(QSqlDatabase db) : m_db(std::move(db)) {}

    QSqlQueryModel *model() { return &m_model; }
    const QueryText &text() const { return m_text; }
    void setText(QueryText text) { m_text = std::move(text); }
    void open();
    void close() { m_model.clear(); }

private:
    QSqlDatabase m_db;
    QueryText m_text;
    QSqlQueryModel m_model;
};
