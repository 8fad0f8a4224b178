/*
 * Runs the rider registration tab. A form of TPID, name, reading, number and class is checked by
 * registerRider and written through RiderRegistry. A pick list fills that form through pick. A
 * hidden statement panel appears on a double click of the hint label. The panel starts locked
 * behind an administrator password, whose result arrives from AdminPasswordCheck's finished
 * signal, and it locks again whenever it is toggled or the page is left. The class choices are
 * refilled from the database on construction, on each entry and after each registration.
 */
#include "ui/pages/registrationpage.h"

#include "admin/adminpassword.h"
#include "db/sql.h"
#include "riders/namereading.h"
#include "riders/readonlyquery.h"
#include "riders/riderregistry.h"
#include "riders/riderrules.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"
#include "ui/gridview.h"
#include "ui/pages/classbox.h"
#include "ui/pages/rideradminpanel.h"
#include "ui/pages/riderannouncelist.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

RegistrationPage::RegistrationPage(QSqlDatabase db, const QString &dataDir, QWidget *parent)
    : TimingPage(PageId::Riders, parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("TabSheet8"));
    auto *form = new QFrame(this);
    form->setObjectName(QStringLiteral("Panel8"));
    form->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(form);
    auto *heading = new QLabel(tr("新規登録処理"), form);
    heading->setFont(Fonts::pGothic(16, QFont::Bold));
    g->addWidget(heading, 0, 0, 1, 2);
    // Each text field gets its object name and a length limit, for example 7 characters for TPID
    // and 2 for the number.
    const auto field = [form](const char *name, int limit) {
        auto *e = new QLineEdit(form);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(limit);
        return e;
    };
    m_tpid = field("Edit20", 7);
    // A transponder id is digits: no input method.
    m_tpid->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_name = field("Edit21", 30);
    m_reading = field("Edit22", 40);
    m_number = field("Edit23", 2);
    m_class = new QComboBox(form);
    m_class->setObjectName(QStringLiteral("CBclass2"));
    m_class->setEditable(true);
    int row = 1;
    // Labels go in column 0 and widgets in column 1, starting at row 1 below the heading. After
    // the five pairs, row is 6, so the button takes row 6 and the hint takes row 7.
    for (const auto &[caption, w] : {std::pair<QString, QWidget *>{QStringLiteral("TPID"), m_tpid},
                                     {tr("氏名"), m_name},
                                     {tr("読み"), m_reading},
                                     {QStringLiteral("No."), m_number},
                                     {tr("クラス"), m_class}}) {
        g->addWidget(new QLabel(caption, form), row, 0);
        g->addWidget(w, row++, 1);
    }
    auto *add = new QPushButton(tr("新規登録"), form);
    add->setObjectName(QStringLiteral("CuteButton12"));
    connect(add, &QPushButton::clicked, this, &RegistrationPage::registerRider);
    g->addWidget(add, row++, 1);
    m_hint = new QLabel(tr("左表の名前欄をｸﾘｯｸ後[Enter」を押すと"), form);
    m_hint->setObjectName(QStringLiteral("Label56"));
    m_hint->setToolTip(tr("設定画面のアナウンス選手一覧で選んだTPIDがここに入ります。"));
    m_hint->installEventFilter(this);
    g->addWidget(m_hint, row++, 0, 1, 2);
    form->setFixedWidth(360);

    // Enter moves the focus through the fields in form order: TPID, name, reading, number, then
    // class.
    focusOnEnter(m_tpid, m_name);
    focusOnEnter(m_name, m_reading);
    focusOnEnter(m_reading, m_number);
    connect(m_number, &QLineEdit::returnPressed, m_class, qOverload<>(&QWidget::setFocus));
    // After the class the form is complete: the button is next.
    if (QLineEdit *typed = m_class->lineEdit())
        connect(typed, &QLineEdit::returnPressed, add, qOverload<>(&QWidget::setFocus));
    suggestReading(m_name, m_reading, new ReadingSuggester(voiceReadingTool(), this));

    m_queryPanel = new QFrame(this);
    m_queryPanel->setObjectName(QStringLiteral("Panel9"));
    auto *outer = new QVBoxLayout(m_queryPanel);
    // The page is open to everyone at the track; the statement box is staff's.
    m_queryLock = new QWidget(m_queryPanel);
    auto *lock = new QHBoxLayout(m_queryLock);
    lock->setContentsMargins(0, 0, 0, 0);
    lock->addWidget(new QLabel(tr("管理者パスワード"), m_queryLock));
    m_queryPassword = new QLineEdit(m_queryLock);
    m_queryPassword->setObjectName(QStringLiteral("EdQueryPW"));
    m_queryPassword->setEchoMode(QLineEdit::Password);
    lock->addWidget(m_queryPassword, 1);
    outer->addWidget(m_queryLock);
    m_queryCheck = new AdminPasswordCheck(dataDir, this);
    // The password box is cleared as soon as the check starts. The answer comes back through
    // finished to unlockQuery.
    connect(m_queryPassword, &QLineEdit::returnPressed, this, [this] {
        m_queryCheck->start(m_queryPassword->text());
        m_queryPassword->clear();
    });
    connect(m_queryCheck, &AdminPasswordCheck::finished, this, &RegistrationPage::unlockQuery);
    m_queryBody = new QWidget(m_queryPanel);
    auto *q = new QVBoxLayout(m_queryBody);
    q->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_queryBody, 1);
    m_query = new QLineEdit(m_queryBody);
    m_query->setObjectName(QStringLiteral("Edit41"));
    m_query->setPlaceholderText(QStringLiteral("select ..."));
    connect(m_query, &QLineEdit::returnPressed, this, &RegistrationPage::runQuery);
    q->addWidget(m_query);
    m_queryModel = new QSqlQueryModel(this);
    auto *grid = new QTableView(m_queryBody);
    grid->setObjectName(QStringLiteral("DBGrid14"));
    grid->setModel(m_queryModel);
    grid->setFont(gridFont());
    q->addWidget(grid, 1);
    // The panel starts hidden and locked; only a double click on the hint shows it.
    m_queryPanel->hide();
    lockQuery();

    // The list the hint label speaks of, left of the fields.
    m_list = new RiderAnnounceList(m_db, RiderAnnounceList::Kind::Pick, this);
    m_list->setFixedWidth(280);
    connect(m_list, &RiderAnnounceList::picked, this, &RegistrationPage::pick);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(form, 0, Qt::AlignTop);
    layout->addWidget(m_queryPanel, 1);
    layout->addStretch(0);
    fillClassBox(m_class, m_db);
}

void RegistrationPage::enter()
{
    fillClassBox(m_class, m_db);
    m_list->rebuild();
    m_tpid->setFocus();
}

void RegistrationPage::rebuildList()
{
    // The registration has already been written when this runs, so a failed rebuild is not
    // reported as a failed registration.
    try {
        m_list->rebuild();
    } catch (const DbError &) {
        // The list keeps what it showed; the rider is registered.
    }
}

bool RegistrationPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double click on the hint label toggles the panel, and every event still goes on to
    // the base filter.
    if (watched == m_hint && event->type() == QEvent::MouseButtonDblClick)
        toggleQueryPanel();
    return TimingPage::eventFilter(watched, event);
}

void RegistrationPage::leave()
{
    // Leaving hides the panel and locks it again, so coming back to the page needs the password
    // again.
    m_queryPanel->hide();
    lockQuery();
}

void RegistrationPage::toggleQueryPanel()
{
    // Locking before either showing or hiding means every opening starts at the password box, with
    // the statement, its results and the password cleared.
    lockQuery();
    // isHidden is read before setVisible is called, so this line flips the panel's state.
    m_queryPanel->setVisible(m_queryPanel->isHidden());
    if (m_queryPanel->isVisible())
        m_queryPassword->setFocus();
}

void RegistrationPage::unlockQuery(bool accepted, const QString &problem)
{
    // An answer that arrives after the panel was closed is ignored, so it cannot unlock a hidden
    // panel.
    if (m_queryPanel->isHidden())
        return;
    if (!accepted) {
        // When a problem text is present, it is added on its own line after the wrong-password
        // message.
        tellOperator(this,
                     problem.isEmpty() ? tr("パスワードが違います。") : tr("パスワードが違います。") + u'\n' + problem);
        return;
    }
    m_queryLock->hide();
    m_queryBody->show();
    m_query->setFocus();
}

void RegistrationPage::lockQuery()
{
    m_queryPassword->clear();
    m_query->clear();
    m_queryModel->clear();
    m_queryBody->hide();
    m_queryLock->show();
}

void RegistrationPage::pick(const QString &tpid, bool withRider)
{
    m_tpid->setText(tpid);
    if (withRider) {
        try {
            // A tpid with no registered rider leaves the name, reading and number as they were. A
            // null tpno becomes an empty number box.
            if (const std::optional<Rider> r = RiderRegistry(m_db).find(tpid)) {
                m_name->setText(r->uname);
                m_reading->setText(r->unamek);
                m_number->setText(r->tpno.isNull() ? QString() : r->tpno.toString());
            }
        } catch (const DbError &e) {
            tellOperator(this, e.message());
        }
    }
    // A pick from another page asks for this page to be brought to the front; when the page is
    // already visible, no request is sent.
    if (!isVisible())
        Q_EMIT frontRequested();
    // The focus reaches 氏名 once the page is in front.
    QTimer::singleShot(0, m_name, qOverload<>(&QWidget::setFocus));
}

void RegistrationPage::registerRider()
{
    // Surrounding spaces are removed from the TPID before both the empty check and the write.
    const QString tpid = m_tpid->text().trimmed();
    // A row without a transponder is never matched by a passing.
    if (tpid.isEmpty()) {
        tellOperator(this, tr("TPIDを入力してください。"));
        m_tpid->setFocus();
        return;
    }
    // registrationNumber returns either an error or the text to store. An error stops the
    // registration and moves the focus to the number box.
    const RiderRules::Number number = RiderRules::registrationNumber(m_number->text());
    if (!number.error.isEmpty()) {
        tellOperator(this, number.error);
        m_number->setFocus();
        return;
    }
    try {
        RiderRegistry(m_db).registerRider(
            {tpid, m_name->text(), m_reading->text(), number.text, RiderRules::className(m_class->currentText())});
    } catch (const DbError &e) {
        // On a database error the form keeps its entries, so the operator can try again.
        tellOperator(this, tr("登録できませんでした。\n%1").arg(e.message()));
        return;
    }
    tellOperator(this, tr("トランスポンダーＩＤ %1 の登録が完了しました。").arg(tpid));
    // After a success, the text fields are emptied, the class box is refilled, the pick list is
    // rebuilt and registered is emitted.
    m_tpid->clear();
    m_name->clear();
    m_reading->clear();
    m_number->clear();
    fillClassBox(m_class, m_db);
    rebuildList();
    Q_EMIT registered();
}

void RegistrationPage::runQuery()
{
    // The statement runs only while the panel is unlocked; Enter in the hidden box does nothing.
    if (m_queryBody->isHidden())
        return;
    // run fills the model and returns an empty string on success, or otherwise the reason shown to
    // the operator.
    const QString why = ReadOnlyQuery::run(m_db, m_query->text(), *m_queryModel);
    if (!why.isEmpty())
        tellOperator(this, why);
}
