#pragma once

#include "ui/pages/timingpage.h"

#include <QSqlDatabase>

class AdminPasswordCheck;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSqlQueryModel;
class RiderAnnounceList;

// The tab "ﾕｰｻﾞｰ登録": a rider entered for a transponder, new or already
// listed, and the hidden query panel behind the hint label, which opens only
// after the administrator password.
class RegistrationPage : public TimingPage {
    Q_OBJECT
public:
    RegistrationPage(QSqlDatabase db, const QString &dataDir, QWidget *parent = nullptr);

    void enter() override;
    void leave() override;
    // A transponder picked on the settings page's announce list; `withRider`
    // also brings the rider's name, reading and number. The focus goes to
    // 氏名 once the page is shown.
    void pick(const QString &tpid, bool withRider);

Q_SIGNALS:
    // A rider was registered.
    void registered();

private:
    void registerRider();
    void rebuildList();
    void runQuery();
    void toggleQueryPanel();
    void unlockQuery(bool accepted, const QString &problem);
    void lockQuery();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QSqlDatabase m_db;
    QLineEdit *m_tpid = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_reading = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_class = nullptr;
    QLabel *m_hint = nullptr;
    QFrame *m_queryPanel = nullptr;
    QWidget *m_queryLock = nullptr;
    QLineEdit *m_queryPassword = nullptr;
    AdminPasswordCheck *m_queryCheck = nullptr;
    QWidget *m_queryBody = nullptr;
    QLineEdit *m_query = nullptr;
    QSqlQueryModel *m_queryModel = nullptr;
    RiderAnnounceList *m_list = nullptr;
};
