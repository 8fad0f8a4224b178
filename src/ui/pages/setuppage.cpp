/*
 * Builds the settings tab from group boxes whose controls are each bound, by a bind helper, to a
 * Settings field or a controller value. Each helper connects the control's user signal so the
 * value is written straight away, and appends a loader that shows the stored value; the
 * constructor runs every loader once, after all groups are built. The total reading table works
 * differently: its ticks are filled on enter and reach Settings only when its update button is
 * pressed. The rider announce list is rebuilt on enter and written back on leave, and a database
 * error on leave is told to the operator.
 */
#include "ui/pages/setuppage.h"

#include "admin/protection.h"
#include "db/sql.h"
#include "live/timingcontroller.h"
#include "settings/settings.h"
#include "settings/settingsinput.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/gridview.h"
#include "ui/pages/riderannouncelist.h"
#include "ui/radiogroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Row 0 of the total reading table is "全周"; rows 1 to kYomiEntries are one lap each.
constexpr int kTotalRows = Settings::kYomiEntries + 1;

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A width of 0 leaves the field's width to the layout.
QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace

SetupPage::SetupPage(Settings &settings, TimingController &controller, SpokenLanguage language, QWidget *parent)
    : TimingPage(PageId::Setup, parent), m_settings(settings), m_controller(controller), m_language(language)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(announceGroup());
    left->addWidget(limitsGroup());
    left->addStretch(1);
    layout->addLayout(left);
    layout->addWidget(bestGroup());
    layout->addWidget(totalReadingGroup());

    // Built after the groups but not filled: its rows are read only when enter calls rebuild.
    m_riders = new RiderAnnounceList(m_controller.db(), RiderAnnounceList::Kind::Announce, this);
    layout->addWidget(m_riders, 1);
    // Runs last, so that every loader registered by the groups above shows its stored value.
    load();
}

bool SetupPage::isProtected() const
{
    return Protection::asksPassword(GuardedPage::Setup, m_settings);
}

void SetupPage::load()
{
    // The loaders run in the order the controls were bound.
    for (const auto &l : m_loaders)
        l();
}

void SetupPage::enter()
{
    rebuildTotalReading();
    m_riders->rebuild();
}

void SetupPage::leave()
{
    try {
        m_riders->writeBack();
    } catch (const DbError &e) {
        // The page is left whether or not the ticks were saved, so the operator is told what was
        // lost.
        tellOperator(this, tr("アナウンス選手の設定を保存できませんでした。\n%1").arg(e.message()));
    }
}

void SetupPage::numberField(QLineEdit *e, const std::function<QString(const QString &)> &apply,
                            const std::function<QString()> &current)
{
    // Taken over when the field is left or Enter pressed, never per
    // keystroke: a half-typed limit would time passings meanwhile.
    connect(e, &QLineEdit::editingFinished, this, [this, e, apply, current] {
        // apply returns an empty text when the value was taken, otherwise the reason it was
        // refused.
        const QString why = apply(e->text());
        if (why.isEmpty())
            return;
        // The refused text is replaced by the value still in force, so the field never shows a
        // value that is not used.
        e->setText(current());
        tellOperator(this, why);
    });
    m_loaders << [e, current] { e->setText(current()); };
}

QCheckBox *SetupPage::bindFlag(QCheckBox *c, int &value)
{
    // clicked comes only from the user, so the loader's setChecked below never writes the value
    // back; value must outlive the page, because the lambdas hold a reference to it.
    connect(c, &QCheckBox::clicked, this, [&value](bool on) { value = on ? 1 : 0; });
    // Only 1 shows as ticked; 0 or any other stored number shows unticked.
    m_loaders << [c, &value] { c->setChecked(value == 1); };
    return c;
}

QLineEdit *SetupPage::bindText(QLineEdit *e, QString &value)
{
    connect(e, &QLineEdit::editingFinished, this, [e, &value] { value = e->text(); });
    m_loaders << [e, &value] { e->setText(value); };
    return e;
}

QLineEdit *SetupPage::bindWords(QLineEdit *e, QString &value)
{
    if (m_language == SpokenLanguage::English) {
        // Disabled but still bound, so the stored words are loaded and kept unchanged.
        e->setEnabled(false);
        e->setToolTip(tr("日本語の音声が読み上げる言葉です。英語の音声は英語で言います。"));
    }
    return bindText(e, value);
}

RadioGroup *SetupPage::bindChoice(RadioGroup *r, int &value)
{
    connect(r, &RadioGroup::chosen, this, [&value](int i) { value = i; });
    // Showing a stored index counts as a click: past the last item it selects
    // that item, and the value follows.
    m_loaders << [r, &value] {
        const int shown = r->setItemIndex(value);
        if (shown >= 0)
            value = shown;
    };
    return r;
}

QWidget *SetupPage::announceGroup()
{
    auto *box = new QGroupBox(tr("アナウンス"), this);
    auto *g = new QGridLayout(box);
    g->addWidget(bindFlag(check(box, "CBlap", tr("ラップタイム")), m_settings.ALap), 0, 0);
    g->addWidget(bindFlag(check(box, "CBname", tr("名前")), m_settings.Name), 1, 0);
    g->addWidget(bindWords(edit(box, "Edit3", 80), m_settings.Keisyo), 1, 1);
    g->addWidget(bindFlag(check(box, "CBtpno", tr("ナンバー")), m_settings.Num), 2, 0);
    g->addWidget(bindFlag(check(box, "CBsyuu", tr("周回数")), m_settings.Syuu), 3, 0);
    g->addWidget(bindFlag(check(box, "CBttime", tr("トータルタイム")), m_settings.Total), 4, 0);
    auto *every = new QHBoxLayout;
    QLineEdit *edsyu = edit(box, "Edsyu", 36);
    // A reference into the running session's state, not into Settings, so a change takes effect
    // for the session straight away.
    int &interval = m_controller.session().state().totalInterval;
    numberField(
        edsyu, [&interval](const QString &t) { return SettingsInput::applyTotalInterval(t, interval); },
        [&interval] { return QString::number(interval); });
    every->addWidget(edsyu);
    every->addWidget(new QLabel(tr("周毎"), box));
    g->addLayout(every, 4, 1);
    g->addWidget(bindChoice(new RadioGroup(QStringLiteral("RGyomibyo"), tr("タイム読上げ（秒）"),
                                           {tr("全部"), tr("一桁台のみ")}, box),
                            m_settings.Times),
                 5, 0, 1, 2);
    g->addWidget(bindChoice(new RadioGroup(QStringLiteral("RGyomicom"), tr("タイム読上げ（コンマ以下）"),
                                           {tr("３桁"), tr("２桁"), tr("１桁")}, box, 3),
                            m_settings.Timems),
                 6, 0, 1, 2);
    const QStringList yesNo{tr("有り"), tr("無し")};
    g->addWidget(bindChoice(new RadioGroup(QStringLiteral("RGstart"), tr("計測開始アナウンス"), yesNo, box, 2),
                            m_settings.Start),
                 7, 0, 1, 2);
    g->addWidget(bindChoice(new RadioGroup(QStringLiteral("RGshort"), tr("ショートカットアナウンス"), yesNo, box, 2),
                            m_settings.Short),
                 8, 0, 1, 2);
    g->addWidget(new QLabel(tr("ピリオド終了アナウンス"), box), 9, 0, 1, 2);
    g->addWidget(bindWords(edit(box, "Edperiod"), m_settings.Periodsd), 10, 0, 1, 2);
    g->addWidget(new QLabel(tr("未登録アナウンス"), box), 11, 0, 1, 2);
    g->addWidget(bindWords(edit(box, "Edmito"), m_settings.Mitouroku), 12, 0, 1, 2);
    return box;
}

QWidget *SetupPage::bestGroup()
{
    auto *box = new QGroupBox(tr("ベストアナウンス"), this);
    auto *v = new QVBoxLayout(box);
    const QStringList speechOrSound{tr("音声合成"), tr("サウンド")};
    // Each best announcement gets three controls in a column: whether it is on, the words said,
    // and speech or sound.
    const auto best = [this, box, v, speechOrSound](const char *checkName, const QString &caption, int &flag,
                                                    const char *editName, QString &words, const QString &choiceName,
                                                    int &choice) {
        v->addWidget(bindFlag(check(box, checkName, caption), flag));
        v->addWidget(bindWords(edit(box, editName), words));
        v->addWidget(bindChoice(new RadioGroup(choiceName, QString(), speechOrSound, box, 2), choice));
    };
    best("CBPsbest", tr("個人セクションベスト"), m_settings.SBest, "Edpsbest", m_settings.Wssbest,
         QStringLiteral("RGsound1"), m_settings.Sndchoice1);
    best("CBPbest", tr("個人ベスト"), m_settings.Best, "Edpbest", m_settings.Wsbest, QStringLiteral("RGsound2"),
         m_settings.Sndchoice2);
    best("CBabest", tr("全体ベスト"), m_settings.ABest, "Edabest", m_settings.Wsabest, QStringLiteral("RGsound3"),
         m_settings.Sndchoice3);

    auto *run = new QHBoxLayout;
    run->addWidget(new QLabel(tr("計測周回数"), box));
    auto *shown = edit(box, "Edclap", 30);
    shown->setReadOnly(true);
    auto *arrows = new QSpinBox(box);
    arrows->setObjectName(QStringLiteral("UpDn"));
    // The spin box only steps the count from 2 to 5; the read-only field beside it shows the
    // number.
    arrows->setRange(2, 5);
    arrows->setFixedWidth(18);
    // Each step stores the count at once and mirrors it in the read-only field.
    connect(arrows, &QSpinBox::valueChanged, this, [this, shown](int n) {
        m_settings.Clapsu = n;
        shown->setText(QString::number(n));
    });
    m_loaders << [this, arrows, shown] {
        // A stored count out of range is clamped: 7 shows as 5, and if the spin box was not at 5
        // already, the valueChanged handler stores 5.
        arrows->setValue(qBound(2, m_settings.Clapsu, 5));
        // Set here as well, because setValue with the value already shown emits no valueChanged,
        // and the field would stay empty.
        shown->setText(QString::number(arrows->value()));
    };
    run->addWidget(shown);
    run->addWidget(arrows);
    run->addStretch(1);
    v->addLayout(run);
    best("CBclap", tr("連続Ｌａｐ計測個人ベスト"), m_settings.Clapbest, "Edclapana", m_settings.Wsclap,
         QStringLiteral("RGsoundclap"), m_settings.Sndchoiceclap);
    best("CBclapz", tr("連続Ｌａｐ計測全体ベスト"), m_settings.Clapbestz, "Edclapanaz", m_settings.Wsclapz,
         QStringLiteral("RGsoundclapz"), m_settings.Sndchoiceclapz);
    v->addStretch(1);
    return box;
}

QWidget *SetupPage::limitsGroup()
{
    auto *box = new QGroupBox(tr("計測"), this);
    auto *g = new QGridLayout(box);
    // Each row is a caption, a 60-pixel number field and "秒", with the value taken through
    // numberField.
    const auto row = [this, box, g](int r, const QString &caption, const char *name,
                                    const std::function<QString(const QString &)> &apply,
                                    const std::function<QString()> &current) {
        g->addWidget(new QLabel(caption, box), r, 0);
        QLineEdit *e = edit(box, name, 60);
        numberField(e, apply, current);
        g->addWidget(e, r, 1);
        g->addWidget(new QLabel(tr("秒"), box), r, 2);
    };
    Settings &s = m_settings;
    row(
        0, tr("最小ラップ"), "Edmin", [&s](const QString &t) { return SettingsInput::applyMinLap(t, s); },
        [&s] { return s.Mint; });
    row(
        1, tr("最大ラップ"), "Edmax", [&s](const QString &t) { return SettingsInput::applyMaxLap(t, s); },
        [&s] { return s.Maxt; });
    row(
        2, tr("ピリオド時間"), "Edit36", [&s](const QString &t) { return SettingsInput::applyPeriodTime(t, s); },
        [&s] { return QString::number(s.PeriodTime); });
    g->addWidget(
        bindChoice(new RadioGroup(QStringLiteral("RGpayd"), tr("計測処理"), {tr("会員のみ"), tr("全員")}, box, 2),
                   m_settings.Pay),
        3, 0, 1, 3);
    return box;
}

QWidget *SetupPage::totalReadingGroup()
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(tr("トータルタイム読上げ"), box));
    m_totalReading = new QTableWidget(kTotalRows, 2, box);
    m_totalReading->setObjectName(QStringLiteral("PG2"));
    m_totalReading->setHorizontalHeaderLabels({tr("周"), tr("読上げ")});
    m_totalReading->verticalHeader()->hide();
    m_totalReading->verticalHeader()->setDefaultSectionSize(20);
    m_totalReading->setWordWrap(false);
    m_totalReading->setFont(gridFont());
    // 30 pixels cut "全周" short with the cell padding here.
    m_totalReading->setColumnWidth(0, 40);
    m_totalReading->setColumnWidth(1, 46);
    // Both columns plus room for the frame: 110 pixels.
    m_totalReading->setFixedWidth(40 + 46 + 24);
    // No cell text can be edited, but the checkable items in column 1 still toggle when clicked.
    m_totalReading->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // "全周" ticks or unticks every lap.
    connect(m_totalReading, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Ticking a lap row leaves "全周" as it is; only row 0's tick is copied to the others.
        if (item->row() != 0 || item->column() != 1)
            return;
        // With signals held, the lap rows being set do not come back into this handler.
        const QSignalBlocker quiet(m_totalReading);
        for (int r = 1; r < kTotalRows; ++r)
            m_totalReading->item(r, 1)->setCheckState(item->checkState());
    });
    v->addWidget(m_totalReading, 1);
    auto *update = new QPushButton(tr("トータル読上げ更新"), box);
    update->setObjectName(QStringLiteral("BTyomi"));
    update->setToolTip(tr("指定変更後、更新ボタンをクリックしてください。左中断のトータルタイム欄がチェック"
                          "されていないと上記設定は反映されません。"));
    connect(update, &QPushButton::clicked, this, &SetupPage::applyTotalReading);
    v->addWidget(update);
    v->addWidget(new QLabel(tr("指定変更後、更新ボタンを\nクリックしてください。"), box));
    return box;
}

void SetupPage::rebuildTotalReading()
{
    // Keeps the "全周" handler out while the rows are replaced.
    const QSignalBlocker quiet(m_totalReading);
    // Deletes the previous items, so ticks that were never applied are dropped.
    m_totalReading->clearContents();
    const auto cell = [this](int r, const QString &label, bool on) {
        auto *lap = new QTableWidgetItem(label);
        lap->setTextAlignment(Qt::AlignCenter);
        lap->setFlags(Qt::ItemIsEnabled);
        m_totalReading->setItem(r, 0, lap);
        auto *read = new QTableWidgetItem;
        read->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        read->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_totalReading->setItem(r, 1, read);
    };
    // Row 0's tick comes from SettingsInput::readsEveryLap over the whole Yomi text.
    cell(0, tr("全周"), SettingsInput::readsEveryLap(m_settings.Yomi));
    for (int k = 1; k < kTotalRows; ++k)
        cell(k, QString::number(k), m_settings.Yomi.value(k - 1) == u'1');
}

void SetupPage::applyTotalReading()
{
    QList<bool> ticks;
    // Only the lap rows count, in lap order; row 0 only served to set them all.
    for (int k = 1; k < kTotalRows; ++k)
        ticks << (m_totalReading->item(k, 1)->checkState() == Qt::Checked);
    m_settings.Yomi = SettingsInput::yomiFromTicks(ticks);
}
