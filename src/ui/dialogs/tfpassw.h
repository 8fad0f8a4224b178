#pragma once

#include <QDialog>

class QLineEdit;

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

private:
    QLineEdit *m_box;
    QString m_answer;
};
