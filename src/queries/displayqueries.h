#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>

#include <QString>
#include <QVariantList>
#include <functional>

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

// The rows of a display query read up to a limit and let go: a statement
// left half-read would hold its read snapshot, and with one always open no
// checkpoint could ever reset the write-ahead log (it grew by gigabytes over
// a long day). Scrolling to the end reads one page more.
class BoundedQueryModel : public QSqlQueryModel {
public:
    static constexpr int kPage = 256;

    using Reopen = std::function<void(int limit)>;
    explicit BoundedQueryModel(Reopen reopen) : m_reopen(std::move(reopen)) {}

    int limit() const { return m_limit; }
    void resetLimit() { m_limit = kPage; }
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    Reopen m_reopen;
    int m_limit = kPage;
};

// One query of the timing window that grids show and the passing processor
// re-opens: the screen opened last sets its text, re-opening runs whatever
// text it holds then. Throws DbError when the statement is refused.
class DisplayQuery {
public:
    explicit DisplayQuery(QSqlDatabase db) : m_db(std::move(db)) {}

    QSqlQueryModel *model() { return &m_model; }
    const QSqlQueryModel *model() const { return &m_model; }
    const QueryText &text() const { return m_text; }
    void setText(QueryText text);
    void open();
    void close() { m_model.clear(); }

private:
    void openWithLimit(int limit);

    QSqlDatabase m_db;
    QueryText m_text;
    BoundedQueryModel m_model{[this](int limit) { openWithLimit(limit); }};
};