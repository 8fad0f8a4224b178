/*
 * The first administration page. It holds voice and sound settings, the decoder port and protocol,
 * automatic day change, the admin password, the language, the report pictures and the rider
 * administration panel. Nearly every control writes into the RunningDay's Settings as soon as it
 * changes, and the voice controls also push the new values into the speech engine at once. Port
 * and GPS only take effect on the next connection, and the language on the next start of the
 * timing screen. The page also watches application focus: when protection asks for it, focus
 * moving to another control of the same window makes the password panel cover the page.
 */
#include "ui/pages/admin1page.h"

#include "admin/adminpassword.h"
#include "admin/protection.h"
#include "announce/soundplayer.h"
#include "announce/speechengine.h"
#include "announce/speechoutput.h"
#include "comm/portdevice.h"
#include "common/clock.h"
#include "live/decoderlink.h"
#include "live/livelists.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "riders/namereading.h"
#include "settings/language.h"
#include "settings/settings.h"
#include "ui/caption.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/dialogs/passwordfield.h"
#include "ui/dialogs/passwordpanel.h"
#include "ui/dialogs/tfimg.h"
#include "ui/namedcontrols.h"
#include "ui/pages/rideradminpanel.h"
#include "ui/radiogroup.h"

#include <QApplication>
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
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// Row 0 holds the voice group, the decoder group and a column of day change, password, language
// and pictures. Row 1 holds the sound panel, which starts hidden, and row 2 holds the rider panel,
// which takes the spare height.
Admin1Page::Admin1Page(RunningDay &day, QWidget *parent) : TimingPage(PageId::Admin1, parent), m_day(day)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(voiceGroup(), 0, 0);
    layout->addWidget(portGroup(), 0, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(dayChangeGroup());
    right->addWidget(passwordGroup());
    right->addWidget(languageGroup());
    auto *pictures = new QPushButton(tr("ヘッダーフッター設定"), this);
    pictures->setObjectName(QStringLiteral("CuteButton13"));
    // TFimg edits the settings in place, so nothing needs copying back after exec().
    connect(pictures, &QPushButton::clicked, this, [this] { TFimg(m_day.settings(), this).exec(); });
    right->addWidget(pictures);
    right->addStretch(1);
    layout->addLayout(right, 0, 2);
    layout->addWidget(soundPanel(), 1, 0, 1, 3);
    TimingController &c = m_day.controller();
    // The passing-day lambda is called each time it is needed, so it follows the controller's
    // current day. Until setPassingDay() replaces it, the only passing day is the controller's
    // today().
    m_riders = new RiderAdminPanel(
        c.db(), m_day.lists(), [&c] { return QList<QDate>{c.today()}; }, new ReadingSuggester(voiceReadingTool(), this),
        this);
    layout->addWidget(m_riders, 2, 0, 1, 4);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(3, 1);
    // Every focus change in the application arrives here; recoverOnFocusLoss() keeps only those
    // that leave this page for the same window.
    connect(qApp, &QApplication::focusChanged, this, &Admin1Page::recoverOnFocusLoss);
}

bool Admin1Page::isProtected() const
{
    return Protection::asksPassword(GuardedPage::Admin1, m_day.settings());
}

void Admin1Page::setPassingDay(std::function<QDate()> passingDay)
{
    // The running day always, so that today's sheets and screens show the
    // new name whatever day the print calendar shows.
    TimingController &c = m_day.controller();
    // passingDay is moved into the lambda. The list always holds today first and the calendar's
    // day second, which can be the same date twice.
    m_riders->setPassingDays([&c, passingDay = std::move(passingDay)] {
        return QList<QDate>{c.today(), passingDay()};
    });
}

void Admin1Page::enter()
{
    // The rider list is reloaded each time the page is entered.
    m_riders->refresh();
}

void Admin1Page::recoverOnFocusLoss(QWidget *old, QWidget *now)
{
    // Another control of the timing window took the focus; other windows
    // (a message, a file dialog) do not count, nor does leaving for another
    // page, which asks again anyway.
    if (!isVisible() || !old || !now || !isAncestorOf(old) || isAncestorOf(now) || now->window() != window())
        return;
    // Even a qualifying focus change covers the page only when the protection rules ask for
    // recovery on this page.
    if (!Protection::recoversOnFocusLoss(GuardedPage::Admin1))
        return;
    // When of() finds no password panel, nothing is covered.
    if (PasswordPanel *panel = PasswordPanel::of(this))
        panel->cover();
}

QWidget *Admin1Page::voiceGroup()
{
    Settings &s = m_day.settings();
    SpeechEngine &engine = m_day.engine();
    auto *box = new QGroupBox(tr("音声"), this);
    auto *g = new QGridLayout(box);
    g->addWidget(new QLabel(tr("声質", "which voice speaks"), box), 0, 0);
    auto *speaker = new QComboBox(box);
    speaker->setObjectName(QStringLiteral("CBspeaker"));
    speaker->addItems({tr("男性１&女性１"), tr("男性１"), tr("女性１"), tr("男性２"), tr("女性２")});
    // A stored index outside the five entries is clamped to the nearest one; for example, 7 shows
    // the last entry, index 4.
    speaker->setCurrentIndex(qBound(0, s.Speaker, speaker->count() - 1));
    connect(speaker, &QComboBox::currentIndexChanged, this, [&s, &engine](int i) {
        s.Speaker = i;
        // Speaker names in the engine start at 1 while combo indices start at 0, so entry 0
        // becomes speaker 1.
        engine.setSpeakerName(i + 1);
        setvoice(engine, s);
    });
    g->addWidget(speaker, 0, 1);

    struct Bar {
        const char *name;
        QString caption;
        int max;
        int *value;
        bool direct; // Speed and volume go straight to the voice
    };
    // Each slider is bound to its Settings field through a pointer. Direct ones apply through
    // applySpeedAndVolume(), and the others rebuild the voice with setvoice().
    const Bar bars[] = {
        {"TBar1", tr("読上げスピード"), 10, &s.Speed, true},
        {"TBar2", tr("ボリューム"), 10, &s.Vol, true},
        {"TBvoicem", tr("高低（男性）"), 10, &s.Voicem, false},
        {"TBvoicew", tr("高低（女性）"), 10, &s.Voicew, false},
        {"TBint", tr("抑揚"), 6, &s.Voiceint, false},
        {"TBtype", tr("声質", "timbre slider"), 10, &s.Voicetype, false},
    };
    int row = 1;
    for (const Bar &b : bars) {
        g->addWidget(new QLabel(b.caption, box), row, 0);
        auto *slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QString::fromLatin1(b.name));
        // The range is 1 to max, so a stored value outside it is shown clamped. The connection is
        // made after setValue(), so loading the value does not write it back.
        slider->setRange(1, b.max);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setValue(*b.value);
        // Copied out of the entry, because bars is a local array that is gone by the time the
        // lambda runs.
        int *value = b.value;
        const bool direct = b.direct;
        connect(slider, &QSlider::valueChanged, this, [&s, &engine, value, direct](int v) {
            *value = v;
            if (direct)
                applySpeedAndVolume(engine, s);
            else
                setvoice(engine, s);
        });
        g->addWidget(slider, row++, 1);
    }
    g->addWidget(new QLabel(tr("読上げ遅れの上限"), box), row, 0);
    auto *maxLag = new QSpinBox(box);
    maxLag->setObjectName(QStringLiteral("SEmaxlag"));
    // Zero shows the special text and means no lap is skipped. A stored value outside 0 to 120 is
    // clamped when it is loaded.
    maxLag->setRange(0, 120);
    maxLag->setSuffix(tr(" 秒"));
    maxLag->setSpecialValueText(tr("省略しない"));
    maxLag->setToolTip(tr("通過からこの秒数のうちに読み上げを始められないラップは省略します。"
                          "ベストは省略せず、先に読み上げます。"));
    maxLag->setValue(qBound(0, s.SpeechMaxLag, 120));
    connect(maxLag, &QSpinBox::valueChanged, this, [&s](int v) { s.SpeechMaxLag = v; });
    g->addWidget(maxLag, row++, 1);
    QPushButton *test = namedButton(box, "CuteButton7", tr("音声テスト"));
    connect(test, &QPushButton::clicked, this, [this, &engine] { speechTest(engine, m_day.language()); });
    g->addWidget(test, row++, 1);
    QPushButton *sounds = namedButton(box, "CuteButton16", tr("サウンド設定"));
    // m_soundPanel is only created later by soundPanel() in the constructor, but a click can only
    // come after construction has finished.
    connect(sounds, &QPushButton::clicked, this, [this] { m_soundPanel->setVisible(m_soundPanel->isHidden()); });
    g->addWidget(sounds, row, 1);
    return box;
}

void Admin1Page::soundRow(QWidget *panel, int row, const QString &caption, SoundRequest sound, const char *editName,
                          const char *playName)
{
    // The panel's layout must be a QGridLayout; soundPanel() installs one before calling here.
    auto *g = static_cast<QGridLayout *>(panel->layout());
    Settings &s = m_day.settings();
    SoundPlayers &players = m_day.players();
    g->addWidget(new QLabel(caption, panel), row, 0);
    // Read-only: the file changes only through this box's context menu.
    auto *file = new QLineEdit(SoundPlayers::fileSetting(s, sound), panel);
    file->setObjectName(QString::fromLatin1(editName));
    file->setReadOnly(true);
    file->setMinimumWidth(320);
    file->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(197, 220, 245); }"));
    file->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(file, &QLineEdit::customContextMenuRequested, this, [this, file, sound, &s, &players](const QPoint &at) {
        QMenu menu(file);
        QAction *open = menu.addAction(tr("開く"));
        // Dismissing the menu or picking nothing leaves the sound as it was.
        if (menu.exec(file->mapToGlobal(at)) != open)
            return;
        // The file dialog starts from the current file. Cancelling returns an empty name, which
        // keeps the current file.
        const QString chosen = QFileDialog::getOpenFileName(this, tr("開く"), file->text());
        if (chosen.isEmpty())
            return;
        // The player and its setting are updated before the box shows the new path.
        players.choose(sound, chosen, s);
        file->setText(chosen);
    });
    g->addWidget(file, row, 1);
    QPushButton *play = namedButton(panel, playName, tr("サウンド再生"));
    connect(play, &QPushButton::clicked, this, [this, sound, &players] {
        SoundPlayer &p = players.player(sound);
        // An unset sound plays nothing and shows nothing. A message appears only when a file is
        // set and playing it fails.
        if (!p.fileName().isEmpty() && !players.play(sound))
            tellOperator(this, p.errorString());
    });
    g->addWidget(play, row, 2);
}

QWidget *Admin1Page::soundPanel()
{
    m_soundPanel = new QGroupBox(tr("サウンド設定"), this);
    m_soundPanel->setObjectName(QStringLiteral("Plsound"));
    auto *g = new QGridLayout(m_soundPanel);
    soundRow(m_soundPanel, 0, tr("個人ｾｸｼｮﾝﾍﾞｽﾄ"), SoundRequest::SectionBest, "Edit26", "CuteButton17");
    soundRow(m_soundPanel, 1, tr("個人ﾍﾞｽﾄ"), SoundRequest::PersonalBest, "Edit27", "CuteButton18");
    soundRow(m_soundPanel, 2, tr("全体ﾍﾞｽﾄ"), SoundRequest::OverallBest, "Edit28", "CuteButton19");
    soundRow(m_soundPanel, 3, tr("連続Ｌａｐ個人計測ベスト"), SoundRequest::PersonalRunBest, "Edit42", "CuteButton22");
    soundRow(m_soundPanel, 4, tr("連続Ｌａｐ計測ベスト"), SoundRequest::OverallRunBest, "Edit44", "CuteButton23");
    QPushButton *stop = namedButton(m_soundPanel, "CuteButton20", tr("サウンドストップ"));
    connect(stop, &QPushButton::clicked, this, [this] { m_day.players().stopAll(); });
    g->addWidget(stop, 5, 2);

    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(new QLabel(tr("音声ファイル再生遅延タイム"), m_soundPanel));
    auto *delay = new QLineEdit(QString::number(m_day.settings().DelayTime), m_soundPanel);
    delay->setObjectName(QStringLiteral("Edmp1"));
    delay->setFixedWidth(60);
    connect(delay, &QLineEdit::editingFinished, this, [this, delay] {
        // An empty answer means the text was accepted into DelayTime. Otherwise the box goes back
        // to the stored value and the reason is shown.
        const QString why = applyDelayText(delay->text(), m_day.settings());
        if (why.isEmpty())
            return;
        delay->setText(QString::number(m_day.settings().DelayTime));
        tellOperator(this, why);
    });
    delayRow->addWidget(delay);
    delayRow->addWidget(new QLabel(tr("ミリ秒"), m_soundPanel));
    delayRow->addStretch(1);
    g->addLayout(delayRow, 6, 0, 1, 3);
    // Hidden until the sound settings button in the voice group toggles it.
    m_soundPanel->hide();
    return m_soundPanel;
}

QWidget *Admin1Page::portGroup()
{
    Settings &s = m_day.settings();
    auto *box = new QGroupBox(tr("デコーダー"), this);
    auto *v = new QVBoxLayout(box);
    // The numbers 1 ... 9, then every adapter present by its stable by-id
    // name (a number moves when adapters are plugged in another order), then
    // the machine's own serial ports that answer.
    QStringList ports;
    // Items 0 to 8 are port numbers 1 to 9, each labelled with the last part of its by-id name
    // when one resolves. Adapter items follow from index 9.
    for (int n = 1; n <= 9; ++n) {
        const QString stable =
            PortDevice::stableName(PortDevice::forPortNo(n), QString::fromLatin1(PortDevice::kByIdDir));
        ports << (stable.isEmpty() ? QString::number(n)
                                   : QStringLiteral("%1  %2").arg(n).arg(stable.section(u'/', -1)));
    }
    const QStringList adapters = PortDevice::present() + PortDevice::builtIn();
    for (const QString &a : adapters)
        ports << a.section(u'/', -1);
    auto *port = new RadioGroup(QStringLiteral("RGport"), QStringLiteral("Commport No."), ports, box, 3);
    // For example, with adapters [a, b] and PortDevice b, item 10 is selected. A PortDevice not
    // among them falls back to the numbered item Pcom1.
    const qsizetype chosenAdapter = adapters.indexOf(s.PortDevice);
    port->setItemIndex(chosenAdapter >= 0 ? int(9 + chosenAdapter) : s.Pcom1);
    connect(port, &RadioGroup::chosen, this, [&s, adapters](int i) {
        // A numbered item stores its 0-based index and clears PortDevice. An adapter item stores
        // its full path and leaves Pcom1 as it was.
        if (i < 9) {
            s.Pcom1 = i;
            s.PortDevice.clear();
        } else {
            s.PortDevice = adapters.value(i - 9);
        }
    });
    v->addWidget(port);

    auto *id = new QHBoxLayout;
    id->addWidget(new QLabel(tr("デコーダーID"), box));
    auto *decoderId = new QLineEdit(s.DcID, box);
    decoderId->setObjectName(QStringLiteral("Edit15"));
    // Stored when editing finishes, on Enter or when the box loses focus, not on each keystroke.
    connect(decoderId, &QLineEdit::editingFinished, this, [&s, decoderId] { s.DcID = decoderId->text(); });
    id->addWidget(decoderId);
    v->addLayout(id);

    auto *protocol = new QHBoxLayout;
    QPushButton *change = namedButton(box, "CuteButton8", tr("デコーダー プロトコルチェンジ"));
    // The protocol value starts at "0" each time the page is built and is not read from the
    // settings.
    m_protocolValue = new QLineEdit(QStringLiteral("0"), box);
    m_protocolValue->setObjectName(QStringLiteral("Edit16"));
    m_protocolValue->setFixedWidth(40);
    // A click on the protocol value shows or hides "Time set".
    m_protocolValue->installEventFilter(this);
    // The box's text is sent to the decoder link as typed.
    connect(change, &QPushButton::clicked, this, [this] { m_day.link().changeProtocol(m_protocolValue->text()); });
    protocol->addWidget(change);
    protocol->addWidget(m_protocolValue);
    v->addLayout(protocol);

    m_timeSet = namedButton(box, "CuteButton29", QStringLiteral("Time set"));
    m_timeSet->hide();
    connect(m_timeSet, &QPushButton::clicked, this, [this] { m_day.link().setClock(); });
    v->addWidget(m_timeSet);

    auto *gps = new QCheckBox(QStringLiteral("GPS"), box);
    gps->setObjectName(QStringLiteral("CkBgps"));
    gps->setChecked(s.GPS == 1);
    connect(gps, &QCheckBox::clicked, this, [&s](bool on) { s.GPS = on ? 1 : 0; });
    v->addWidget(gps);
    auto *whenApplied = new QLabel(tr("ポートとGPSは次の接続から有効です（ファイル → ポート再接続）。"), box);
    // Wrapped, so that a longer translation does not widen the page.
    whenApplied->setWordWrap(true);
    v->addWidget(whenApplied);
    v->addStretch(1);
    return box;
}

bool Admin1Page::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse press on the protocol box toggles the Time set button. The press still goes on to
    // the base class and the box.
    if (watched == m_protocolValue && event->type() == QEvent::MouseButtonPress)
        m_timeSet->setVisible(m_timeSet->isHidden());
    return TimingPage::eventFilter(watched, event);
}

QWidget *Admin1Page::dayChangeGroup()
{
    Settings &s = m_day.settings();
    TimingController &c = m_day.controller();
    auto *box = new QGroupBox(tr("日次更新"), this);
    auto *g = new QGridLayout(box);
    auto *next = new QCheckBox(tr("自動日次更新"), box);
    next->setObjectName(QStringLiteral("CBoxnextd"));
    next->setChecked(s.NextDay == 1);
    // The title is set from what the controller reports after the change, not from the checkbox.
    connect(next, &QCheckBox::clicked, this, [this, &c](bool on) {
        c.setAutomaticDayChange(on);
        window()->setWindowTitle(timingCaption(c.automaticDayChange()));
    });
    g->addWidget(next, 0, 0, 1, 2);
    g->addWidget(new QLabel(tr("更新チェック間隔（分）"), box), 1, 0);
    auto *interval = new QSpinBox(box);
    interval->setObjectName(QStringLiteral("SpEcheck"));
    interval->setRange(1, 120);
    interval->setValue(qBound(1, s.DayCheck, 120));
    // DayCheck is stored first, then automatic day change is set again from the stored NextDay
    // flag.
    connect(interval, &QSpinBox::valueChanged, this, [&s, &c](int minutes) {
        s.DayCheck = minutes;
        c.setAutomaticDayChange(s.NextDay == 1);
    });
    g->addWidget(interval, 1, 1);
    return box;
}

QWidget *Admin1Page::languageGroup()
{
    Settings &s = m_day.settings();
    auto *box =
        new RadioGroup(QStringLiteral("RGlanguage"), tr("言語"), {tr("日本語"), QStringLiteral("English")}, this, 2);
    // A choice this program does not know is shown as Japanese, the language
    // it means, and stays in the file until one is picked.
    box->setItemIndex(s.Language == QLatin1String(Language::kEnglish) ? 1 : 0);
    // Only the two known language codes are ever written, and only when an item is picked.
    connect(box, &RadioGroup::chosen, this,
            [&s](int i) { s.Language = QLatin1String(i == 1 ? Language::kEnglish : Language::kJapanese); });
    // The pages are made in the language of the run: nothing changes under
    // the operator's hands.
    auto *note = new QLabel(tr("次に計測画面を起動したときから切り替わります。"), box);
    note->setObjectName(QStringLiteral("LBlanguageNote"));
    note->setWordWrap(true);
    // The note sits on row 1 of the group's own layout, spanning two columns; that layout must be
    // a QGridLayout.
    static_cast<QGridLayout *>(box->layout())->addWidget(note, 1, 0, 1, 2);
    return box;
}

QWidget *Admin1Page::passwordGroup()
{
    auto *box = new QGroupBox(tr("管理画面パスワード"), this);
    auto *g = new QGridLayout(box);
    m_newPassword = new QLineEdit(box);
    m_newPassword->setObjectName(QStringLiteral("Edit13"));
    m_repeatPassword = new QLineEdit(box);
    m_repeatPassword->setObjectName(QStringLiteral("Edit14"));
    makePasswordField(m_newPassword, true);
    makePasswordField(m_repeatPassword, true);
    g->addWidget(new QLabel(QStringLiteral("PW"), box), 0, 0);
    g->addWidget(m_newPassword, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("PW"), box), 1, 0);
    g->addWidget(m_repeatPassword, 1, 1);
    // Enter in the first box moves focus to the second; only the button changes the password.
    connect(m_newPassword, &QLineEdit::returnPressed, m_repeatPassword, qOverload<>(&QWidget::setFocus));
    QPushButton *change = namedButton(box, "CuteButton6", tr("パスワードの変更"));
    connect(change, &QPushButton::clicked, this, &Admin1Page::changePassword);
    g->addWidget(change, 2, 1);
    return box;
}

void Admin1Page::changePassword()
{
    // When changeAllowed() refuses the two entries, this method does nothing further.
    if (!Protection::changeAllowed(m_newPassword->text(), m_repeatPassword->text()))
        return;
    QMessageBox ask(QMessageBox::Question, tr("よろしいですか？"), tr("管理画面のオープンパスワードを変更します。"),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("MBpassword"));
    if (ask.exec() != QMessageBox::Yes)
        return;
    // An empty return from change() means success; any other text is the reason, and it is shown
    // as is.
    const QString why = AdminPassword(m_day.dataDir()).change(m_newPassword->text());
    if (!why.isEmpty()) {
        tellOperator(this, why);
        return;
    }
    // The boxes are cleared only on success, so a refused or failed change keeps the typed text
    // for another try.
    m_newPassword->clear();
    m_repeatPassword->clear();
    tellOperator(this, tr("管理画面のパスワードを変更しました。"));
}
