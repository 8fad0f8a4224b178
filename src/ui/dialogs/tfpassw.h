#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QSqlRecord;

// "Password check": asks a rider for the password of their own row. The
// caller compares the answer with the rider's `passw`.
class TFpassw : public QDialog {
    Q_OBJECT
public:
    explicit TFpassw(QWidget *parent = nullptr);

    // What was typed when Enter was pressed; empty when closed otherwise.
    QString answer() const { return m_answer; }

    // Shows the dialog modally, centred on `parent`, and returns the answer.
    static QString ask(QWidget *parent);

    // The rider's own password asked only when the rider has one; true when
    // there is none or the answer is right. Throws DbError.
    static bool riderAgrees(QWidget *parent, const QSqlDatabase &db, const QString &tpid);
    // A rider clicked in a print page's list (a row with tpid and uname) put
    // into its number and name boxes, when he agrees; otherwise the boxes are
    // emptied and the operator told "パスワードが違います。". Throws DbError.
    static bool takeRider(QWidget *page, const QSqlDatabase &db, const QSqlRecord &row, QLineEdit *tpid,
                          QLineEdit *name);

private:
    QLineEdit *m_box;
    QString m_answer;
};
