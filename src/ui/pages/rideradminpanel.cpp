/*
 * Builds the rider administration panel: on the left, a searchable rider grid over LiveLists'
 * Riders model with import and export buttons; on the right, an edit form that saves through
 * RiderRegistry. Clicking a row fills the form. Saving checks the number with RiderRules, writes
 * the rider, reopens the list, selects the saved rider again and emits ridersChanged, and deleting
 * and importing emit the same signal. Database errors from these actions are caught and shown to
 * the operator under a line saying what failed. Free helpers move focus on Enter and let a
 * ReadingSuggester fill the reading box from the name.
 */
#include "ui/pages/rideradminpanel.h"

#include "announce/openjtalk.h"
#include "db/sql.h"
#include "live/livelists.h"
#include "riders/namereading.h"
#include "riders/riderlist.h"
#include "riders/riderregistry.h"
#include "riders/riderrules.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/dialogs/passwordfield.h"
#include "ui/gridmodel.h"
#include "ui/gridview.h"
#include "ui/namedcontrols.h"
#include "ui/pages/classbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Each entry gives caption, field, width, alignment and an optional GridSample. The TPID and NO
// columns carry samples, and the text columns leave the sample empty.
QList<GridColumn> riderColumns()
{
    return {
        {QStringLiteral("TPID"), QStringLiteral("tpid"), 58, Qt::AlignHCenter, GridSample::tpid},
        {RiderAdminPanel::tr("氏名"), QStringLiteral("uname"), 100, Qt::AlignLeft, {}},
        {RiderAdminPanel::tr("読み"), QStringLiteral("unamek"), 90, Qt::AlignLeft, {}},
        {QStringLiteral("NO"), QStringLiteral("tpno"), 30, Qt::AlignRight, GridSample::number},
        {RiderAdminPanel::tr("登録", "column"), QStringLiteral("payd"), 30, Qt::AlignHCenter, {}},
        {RiderAdminPanel::tr("音声"), QStringLiteral("syori"), 30, Qt::AlignHCenter, {}},
        {RiderAdminPanel::tr("クラス"), QStringLiteral("clas"), 80, Qt::AlignLeft, {}},
    };
}

// A maxLength of 0 or less leaves QLineEdit's default limit in place.
QLineEdit *field(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

ReadingTool voiceReadingTool()
{
    const OpenJTalkSetup voice;
    // Passes the OpenJTalk setup's program, dictionary and voice, in that order.
    return {voice.program, voice.dictionary, voice.voice};
}

void focusOnEnter(QLineEdit *from, QWidget *to)
{
    // Enter in `from` moves focus to `to`. The connection is tied to `to`'s lifetime.
    QObject::connect(from, &QLineEdit::returnPressed, to, qOverload<>(&QWidget::setFocus));
}

void suggestReading(QLineEdit *name, QLineEdit *reading, ReadingSuggester *readings)
{
    // Without a suggester the reading is left for the operator to type.
    if (!readings)
        return;
    QObject::connect(name, &QLineEdit::editingFinished, readings, [name, reading, readings] {
        // Asks only when the reading box is empty and the name has visible characters, so a typed
        // reading is never replaced.
        if (reading->text().isEmpty() && !name->text().trimmed().isEmpty())
            readings->suggest(name->text());
    });
    // Only while the name is still the one asked about and nothing was typed.
    // A part of the name the dictionary cannot read is said, not dropped in
    // silence: the box is marked and names it until the reading is typed.
    QObject::connect(
        readings, &ReadingSuggester::suggested, reading,
        [name, reading](const QString &asked, const QString &suggested, const QString &unread) {
            if (asked != name->text() || !reading->text().isEmpty())
                return;
            // Cut to the reading box's maxLength, which is 40 characters on this panel.
            reading->setText(suggested.left(reading->maxLength()));
            if (unread.isEmpty())
                return;
            reading->setToolTip(
                RiderAdminPanel::tr("「%1」の読みがわかりません。読みを確かめて入力してください。").arg(unread));
            reading->setStyleSheet(QStringLiteral("QLineEdit { background: #fff0b0; }"));
            // The tooltip appears just below the reading box, without waiting for the mouse to
            // hover.
            QToolTip::showText(reading->mapToGlobal(QPoint(0, reading->height())), reading->toolTip(), reading);
        });
    // textEdited fires only on the operator's typing and not on setText, so filling in the
    // suggestion does not clear the mark. The first key the operator types does clear it.
    QObject::connect(reading, &QLineEdit::textEdited, reading, [reading] {
        reading->setToolTip(QString());
        reading->setStyleSheet(QString());
    });
}

RiderAdminPanel::RiderAdminPanel(QSqlDatabase db, LiveLists &lists, std::function<QList<QDate>()> passingDays,
                                 ReadingSuggester *readings, QWidget *parent)
    : QWidget(parent), m_db(std::move(db)), m_lists(lists), m_passingDays(std::move(passingDays))
{
    setObjectName(QStringLiteral("PLriders"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listPart(), 3);
    layout->addWidget(editPart(), 2);
    // listPart and editPart create m_name and m_reading, so the suggester is wired only after both
    // have run.
    suggestReading(m_name, m_reading, readings);
}

QWidget *RiderAdminPanel::listPart()
{
    auto *box = new QGroupBox(tr("ライダー"), this);
    auto *v = new QVBoxLayout(box);
    auto *top = new QHBoxLayout;
    m_search = field(box, "Edit9");
    m_search->setPlaceholderText(tr("名前・読み・TPID"));
    // Wide enough for the whole placeholder, plus 24 pixels for the frame.
    m_search->setMinimumWidth(m_search->fontMetrics().horizontalAdvance(m_search->placeholderText()) + 24);
    connect(m_search, &QLineEdit::returnPressed, this, &RiderAdminPanel::search);
    top->addWidget(m_search);
    m_onlyUnregistered = new QCheckBox(tr("未登録のみ"), box);
    m_onlyUnregistered->setObjectName(QStringLiteral("CBoxmi"));
    top->addWidget(m_onlyUnregistered);
    top->addStretch(1);
    top->addWidget(new QLabel(tr("表の右クリックでデータの削除"), box));
    v->addLayout(top);

    m_grid = makeGrid(QStringLiteral("DBGrid3"),
                      new GridModel(m_lists.rows(LiveLists::List::Riders), riderColumns(), this), box);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) { showRider(i.row()); });
    auto *menu = new QMenu(m_grid);
    QAction *del = menu->addAction(tr("削除"));
    del->setObjectName(QStringLiteral("PMriderDelete"));
    connect(del, &QAction::triggered, this, &RiderAdminPanel::deleteCurrent);
    // Captures the right-clicked row for deleteCurrent. A negative row leaves m_menuRow empty, and
    // deleteCurrent then uses the current row.
    rowMenu(m_grid, menu, [this](int row) {
        m_menuRow = row < 0 ? QSqlRecord() : m_lists.list(LiveLists::List::Riders).model()->record(row);
    });
    v->addWidget(m_grid, 1);

    auto *file = new QHBoxLayout;
    QPushButton *in = namedButton(box, "CuteButton9", tr("テキストから取り込み"));
    connect(in, &QPushButton::clicked, this, &RiderAdminPanel::askImport);
    QPushButton *out = namedButton(box, "CuteButton10", tr("テキストへ書き出し"));
    connect(out, &QPushButton::clicked, this, &RiderAdminPanel::askExport);
    file->addWidget(in);
    file->addWidget(out);
    file->addStretch(1);
    v->addLayout(file);
    m_fileResult = new QLabel(box);
    m_fileResult->setObjectName(QStringLiteral("LBriderfile"));
    m_fileResult->setWordWrap(true);
    v->addWidget(m_fileResult);
    return box;
}

QWidget *RiderAdminPanel::editPart()
{
    auto *box = new QGroupBox(tr("ライダー編集"), this);
    auto *g = new QGridLayout(box);
    m_tpid = field(box, "Edit5");
    m_tpid->setReadOnly(true);
    m_name = field(box, "Edit6", 30);
    m_reading = field(box, "Edit7", 40);
    m_englishReading = field(box, "EditReadingEn", 60);
    m_password = field(box, "Edit40", 10);
    makePasswordField(m_password, true);
    m_number = field(box, "Edit8");
    // Numbers only: no input method.
    m_number->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_class = new QComboBox(box);
    m_class->setObjectName(QStringLiteral("Cbclass1"));
    // Editable, so a class not in the list can be typed. save passes the typed text through
    // RiderRules::className.
    m_class->setEditable(true);
    m_payd = new QCheckBox(tr("正式登録"), box);
    m_payd->setObjectName(QStringLiteral("CBoxpay"));
    m_syori = new QCheckBox(tr("音声処理"), box);
    m_syori->setObjectName(QStringLiteral("CBoxsay"));
    int row = 0;
    // The label and field pairs fill the rows from 0 down. The English reading, the two check
    // boxes and the save button follow in the next rows, and a stretch row below takes the spare
    // height.
    for (const auto &[caption, w] : {std::pair<QString, QWidget *>{QStringLiteral("TPID"), m_tpid},
                                     {tr("名前"), m_name},
                                     {tr("読み"), m_reading},
                                     {QStringLiteral("PW"), m_password},
                                     {tr("番号"), m_number},
                                     {tr("クラス"), m_class}}) {
        g->addWidget(new QLabel(caption, box), row, 0);
        g->addWidget(w, row++, 1);
    }
    g->addWidget(new QLabel(tr("英語の読み"), box), row, 0);
    g->addWidget(m_englishReading, row++, 1);
    g->addWidget(m_payd, row++, 1);
    g->addWidget(m_syori, row++, 1);
    QPushButton *save = namedButton(box, "CuteButton1", tr("登録"));
    connect(save, &QPushButton::clicked, this, &RiderAdminPanel::save);
    g->addWidget(save, row++, 1);
    g->setRowStretch(row, 1);

    // Enter moves along TPID, name, reading, number and class. The password also leads to the
    // number.
    focusOnEnter(m_tpid, m_name);
    focusOnEnter(m_name, m_reading);
    focusOnEnter(m_reading, m_number);
    focusOnEnter(m_password, m_number);
    focusOnEnter(m_number, m_class);
    // An empty number becomes "99" when editing ends. save still runs it through adminNumber.
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        if (m_number->text().isEmpty())
            m_number->setText(QStringLiteral("99"));
    });
    fillClassBox(m_class, m_db);
    return box;
}

void RiderAdminPanel::refresh()
{
    try {
        reopenList();
    } catch (const DbError &e) {
        fail(tr("ライダー一覧を表示できませんでした。"), e.message());
    }
    // The class box is refilled even when the list could not be opened.
    refreshClasses();
}

void RiderAdminPanel::refreshClasses()
{
    fillClassBox(m_class, m_db);
}

void RiderAdminPanel::reopenList()
{
    m_lists.reopen(LiveLists::List::Riders);
}

void RiderAdminPanel::fail(const QString &what, const QString &why)
{
    tellOperator(this, what + u'\n' + why);
}

void RiderAdminPanel::search()
{
    try {
        // RiderRegistry supplies the statement, with the unregistered-only flag, and the binds
        // from the search text.
        m_lists.show(LiveLists::List::Riders, {RiderRegistry::searchSql(m_onlyUnregistered->isChecked()),
                                               RiderRegistry::searchBinds(m_search->text())});
    } catch (const DbError &e) {
        fail(tr("ライダーを検索できませんでした。"), e.message());
    }
}

void RiderAdminPanel::showRider(int row)
{
    const QSqlRecord r = m_lists.list(LiveLists::List::Riders).model()->record(row);
    if (r.isEmpty())
        return;
    m_tpid->setText(r.value(QStringLiteral("tpid")).toString());
    m_name->setText(r.value(QStringLiteral("uname")).toString());
    m_reading->setText(r.value(QStringLiteral("unamek")).toString());
    m_number->setText(r.value(QStringLiteral("tpno")).toString());
    m_password->setText(r.value(QStringLiteral("passw")).toString());
    m_class->setCurrentText(r.value(QStringLiteral("clas")).toString());
    // syori and payd are read as text. Only an exact "Y" checks the box.
    m_syori->setChecked(r.value(QStringLiteral("syori")).toString() == u'Y');
    m_payd->setChecked(r.value(QStringLiteral("payd")).toString() == u'Y');
    // The English reading is not among the list's columns, so it is read from the registry by
    // TPID.
    m_englishReading->setText(RiderRegistry(m_db).englishReading(m_tpid->text()));
}

void RiderAdminPanel::save()
{
    // The TPID box is read-only and only showRider fills it, so nothing is saved before a row has
    // been clicked.
    if (m_tpid->text().isEmpty())
        return;
    // adminNumber returns either an error to show or the normalised number. The text is written
    // back, so the box shows what is saved.
    const RiderRules::Number number = RiderRules::adminNumber(m_number->text());
    if (!number.error.isEmpty()) {
        tellOperator(this, number.error);
        return;
    }
    m_number->setText(number.text);
    RiderEdit edit{m_tpid->text(),
                   m_name->text(),
                   m_reading->text(),
                   number.text,
                   RiderRules::className(m_class->currentText()),
                   m_password->text(),
                   m_syori->isChecked(),
                   m_payd->isChecked()};
    edit.englishReading = m_englishReading->text();
    try {
        // The passing days come from the constructor's callback at save time, so they are current.
        RiderRegistry(m_db).save(edit, m_passingDays());
    } catch (const DbError &e) {
        fail(tr("ライダーを登録できませんでした。"), e.message());
        return;
    }
    // The list is reopened on the saved rider. The class box is refilled because a new class may
    // have been typed.
    reopenAt(edit.tpid);
    refreshClasses();
    Q_EMIT ridersChanged();
}

void RiderAdminPanel::reopenAt(const QString &tpid)
{
    try {
        reopenList();
    } catch (const DbError &e) {
        fail(tr("ライダー一覧を表示できませんでした。"), e.message());
        return;
    }
    QSqlQueryModel *m = m_lists.rows(LiveLists::List::Riders);
    // Walks the rows, fetching another batch at the end of each, until the TPID is found or
    // nothing more can be fetched. The extra rowCount test guards the read just after a fetch.
    for (int r = 0;; ++r) {
        if (r >= m->rowCount()) {
            if (!m->canFetchMore())
                return;
            m->fetchMore();
        }
        if (r < m->rowCount() && m->record(r).value(QStringLiteral("tpid")).toString() == tpid) {
            m_grid->selectRow(r);
            m_grid->scrollTo(m_grid->model()->index(r, 0));
            return;
        }
    }
}

void RiderAdminPanel::deleteCurrent()
{
    // Prefers the right-clicked row and falls back to the grid's current row.
    const QSqlRecord r = m_menuRow.isEmpty()
                             ? m_lists.list(LiveLists::List::Riders).model()->record(m_grid->currentIndex().row())
                             : m_menuRow;
    if (r.isEmpty())
        return;
    const QString tpid = r.value(QStringLiteral("tpid")).toString();
    // The question names both the TPID and the name, and nothing is removed without Yes.
    QMessageBox ask(QMessageBox::Question, QString(),
                    tr("トランスポンダーナンバー %1、氏名 %2 を削除してよろしいですか？")
                        .arg(tpid, r.value(QStringLiteral("uname")).toString()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("MBdelete"));
    if (ask.exec() != QMessageBox::Yes)
        return;
    try {
        RiderRegistry(m_db).remove(tpid);
        reopenList();
    } catch (const DbError &e) {
        fail(tr("ライダーを削除できませんでした。"), e.message());
        return;
    }
    // Emitted only after the removal and the reopen have both succeeded.
    Q_EMIT ridersChanged();
}

void RiderAdminPanel::askImport()
{
    // Asks for confirmation before the file dialog. A cancelled dialog gives an empty path, and
    // nothing is imported.
    QMessageBox ask(QMessageBox::Question, tr("よろしいですか？"), tr("テキストファイルからデータをインポートします。"),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("MBimport"));
    if (ask.exec() != QMessageBox::Yes)
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("テキストから取り込み"), QString(), tr("CSV (*.csv *.CSV);;すべて (*)"));
    if (!path.isEmpty())
        importFrom(path);
}

void RiderAdminPanel::importFrom(const QString &path)
{
    QString why;
    RiderList::ImportResult r;
    try {
        // Three kinds of failure are told to the operator: a DbError, a problem returned through
        // `why`, and a file whose structure is wrong, which gets its summary shown. Only a good
        // import writes the summary into the label under the grid.
        r = RiderList::importFile(m_db, path, &why);
    } catch (const DbError &e) {
        // All or nothing: the table is as it was.
        fail(tr("取り込めませんでした。ライダーは追加されていません。"), e.message());
        return;
    }
    if (!why.isEmpty()) {
        tellOperator(this, why);
        return;
    }
    if (!r.structureOk) {
        tellOperator(this, r.summary());
        return;
    }
    m_fileResult->setText(r.summary());
    try {
        // The riders are already stored, so a failed reopen is dropped and ridersChanged is still
        // emitted.
        reopenList();
    } catch (const DbError &) {
        // The list keeps what it showed; the riders are in.
    }
    Q_EMIT ridersChanged();
}

void RiderAdminPanel::askExport()
{
    // Offers RiderList::kDefaultName as the starting file name.
    const QString chosen = QFileDialog::getSaveFileName(this, tr("テキストへ書き出し"), RiderList::kDefaultName,
                                                        tr("CSV (*.CSV *.csv);;すべて (*)"));
    if (!chosen.isEmpty())
        exportTo(chosen);
}

void RiderAdminPanel::exportTo(const QString &chosen)
{
    // Adds the CSV extension when the chosen name lacks it. This path is used for writing and in
    // every message.
    const QString path = RiderList::withCsvExtension(chosen);
    QString why;
    try {
        // Checks the riders for text the CSV cannot hold before writing. If any is found, the
        // operator must choose the replace button to go on.
        if (const QList<RiderList::ExportProblem> problems = RiderList::exportProblems(m_db); !problems.isEmpty()) {
            QMessageBox ask(QMessageBox::Warning, tr("テキストへ書き出し"), RiderList::problemsText(problems),
                            QMessageBox::Cancel, this);
            ask.setObjectName(QStringLiteral("MBexportproblems"));
            ask.setInformativeText(
                tr("置き換えて書き出すと、CP932 にない文字は「?」、カンマは「，」、改行は空白になります。"));
            QPushButton *replace = ask.addButton(tr("置き換えて書き出す"), QMessageBox::AcceptRole);
            replace->setObjectName(QStringLiteral("PBreplace"));
            // Cancel is the default button. Any way of closing the box other than the replace
            // button stops the export and says so in the label.
            ask.setDefaultButton(QMessageBox::Cancel);
            ask.exec();
            if (ask.clickedButton() != replace) {
                m_fileResult->setText(tr("書き出しをやめました。"));
                return;
            }
        }
        // exportTo returns an empty string on success. Its message and a DbError's message end in
        // the same report below.
        why = RiderList::exportTo(m_db, path);
    } catch (const DbError &e) {
        why = e.message();
    }
    if (!why.isEmpty()) {
        fail(tr("%1 に書き出せませんでした。").arg(path), why);
        return;
    }
    m_fileResult->setText(tr("ライダーリストを書き出しました: %1").arg(path));
}
