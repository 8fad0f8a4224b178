/*
 * Shows a floating frame for one rider's personal settings, in a compact form and a full form.
 * open reads the rider by tpid. With a stored password it shows the compact form asking for it;
 * without one it goes straight to the full form, with new-password boxes and the two ON/OFF
 * choices. passwordEntered opens the full form when the typed text matches. buttonPressed saves
 * from the full form and then calls putAway, which hides the panel and resets it to compact. Every
 * hide clears the three password boxes. A rider missing from the registry closes the panel with a
 * message, and nothing is saved.
 */
#include "ui/dialogs/personalsettingspanel.h"

#include "db/sql.h"
#include "riders/riderregistry.h"
#include "riders/riderrules.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/radiogroup.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sizes are in pixels. The heights are minima: open and showFull use the larger of these and
// sizeHint.
constexpr int kWidth = 281;
constexpr int kCompactHeight = 68;
constexpr int kFullHeight = 222;
// Index 0 is ON and 1 is OFF. The radio groups map kdp and ksound to these positions.
const QStringList kOnOff{QStringLiteral("ON"), QStringLiteral("OFF")};

QString riderText(const Rider &r)
{
    // A rider with an empty uname is shown with the placeholder name.
    return PersonalSettingsPanel::tr("%1　No.%2　TPID %3")
        .arg(r.uname.isEmpty() ? PersonalSettingsPanel::tr("(名前なし)") : r.uname, r.tpno.toString(), r.tpid);
}

QLineEdit *masked(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    // Each box accepts at most 10 characters.
    e->setMaxLength(10);
    return e;
}

} // namespace

PersonalSettingsPanel::PersonalSettingsPanel(QSqlDatabase db, QWidget *parent)
    : QFrame(parent), m_db(std::move(db)), m_rider(new QLabel(this)),
      m_prompt(new QLabel(tr("パスワードを入力しエンターキーをおしてください。"), this)),
      m_password(masked(this, "Edit37")), m_button(new QPushButton(tr("設定"), this)),
      m_hint(new QLabel(tr("設定していない場合はそのままエンターキーを押します。"), this)),
      m_choices(new QWidget(this)), m_new1(masked(m_choices, "Edit38")), m_new2(masked(m_choices, "Edit39")),
      m_display(new RadioGroup(QStringLiteral("RGdpk"), tr("データ表示"), kOnOff, m_choices, 2)),
      m_announce(new RadioGroup(QStringLiteral("RGotok"), tr("アナウンス"), kOnOff, m_choices, 2))
{
    setObjectName(QStringLiteral("Panel2"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    m_rider->setObjectName(QStringLiteral("LBrider"));
    m_rider->setWordWrap(true);
    m_prompt->setObjectName(QStringLiteral("Label66"));
    m_hint->setObjectName(QStringLiteral("Label68"));
    m_button->setObjectName(QStringLiteral("CuteButton4"));
    // The designed width cuts the hint short in our font: it wraps instead.
    m_hint->setWordWrap(true);
    m_prompt->setWordWrap(true);
    m_password->setToolTip(tr("パスワードを設定していない場合は空白のままエンターキーを押します。"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    v->addWidget(m_rider);
    v->addWidget(m_prompt);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("パスワード"), this));
    row->addWidget(m_password);
    row->addWidget(m_button);
    v->addLayout(row);

    auto *g = new QGridLayout(m_choices);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(tr("変更パスワード"), m_choices), 0, 0, 1, 2);
    g->addWidget(new QLabel(tr("１"), m_choices), 1, 0);
    g->addWidget(m_new1, 1, 1);
    g->addWidget(new QLabel(tr("２"), m_choices), 2, 0);
    g->addWidget(m_new2, 2, 1);
    g->addWidget(m_display, 3, 0, 1, 2);
    g->addWidget(m_announce, 4, 0, 1, 2);
    v->addWidget(m_choices);
    v->addWidget(m_hint);
    v->addStretch(1);
    // The panel starts hidden and compact; open shows it.
    m_choices->hide();
    resize(kWidth, kCompactHeight);
    hide();

    connect(m_password, &QLineEdit::returnPressed, this, &PersonalSettingsPanel::passwordEntered);
    connect(m_button, &QPushButton::clicked, this, &PersonalSettingsPanel::buttonPressed);
}

void PersonalSettingsPanel::open(const QString &tpid)
{
    std::optional<PersonalSettings> p;
    std::optional<Rider> rider;
    // Both reads use one registry. On a DbError the message is shown and the panel is left as it
    // was.
    try {
        RiderRegistry riders(m_db);
        p = riders.personal(tpid);
        rider = riders.find(tpid);
    } catch (const DbError &e) {
        tellOperator(this, e.message());
        return;
    }
    // An unknown tpid shows nothing and gives no message.
    if (!p || !rider)
        return;
    m_tpid = tpid;
    m_riderText = riderText(*rider);
    m_rider->setText(m_riderText);
    // Both new-password boxes start out holding the stored password, so they are equal until the
    // operator edits them.
    m_new1->setText(p->passw);
    m_new2->setText(p->passw);
    show();
    raise();
    // A stored password leads to the compact form, which asks for it. An empty one opens the full
    // form with no password asked.
    if (!p->passw.isEmpty()) {
        m_full = false;
        m_choices->hide();
        m_prompt->show();
        // At least kCompactHeight, or taller when the visible layout needs more.
        resize(kWidth, qMax(kCompactHeight, sizeHint().height()));
        m_password->setFocus();
    } else {
        showFull();
    }
    // The choices are set in both forms, even though only the full form shows them.
    showChoices(p->kdp, p->ksound);
}

bool PersonalSettingsPanel::event(QEvent *event)
{
    // Closed: no password stays behind in any box.
    if (event->type() == QEvent::HideToParent) {
        m_password->clear();
        m_new1->clear();
        m_new2->clear();
    }
    return QFrame::event(event);
}

void PersonalSettingsPanel::showFull()
{
    m_full = true;
    m_prompt->hide();
    m_hint->setText(tr("パスワードを変更する場合は１と２に入力してください。"));
    m_choices->show();
    resize(kWidth, qMax(kFullHeight, sizeHint().height()));
}

void PersonalSettingsPanel::showChoices(int kdp, int ksound)
{
    m_display->setItemIndex(kdp);
    m_announce->setItemIndex(ksound);
}

void PersonalSettingsPanel::passwordEntered()
{
    std::optional<PersonalSettings> p;
    try {
        // Re-reads the stored settings instead of using those from open, so a change or removal
        // since open is noticed.
        p = RiderRegistry(m_db).personal(m_tpid);
    } catch (const DbError &e) {
        tellOperator(this, e.message());
        return;
    }
    if (!p) {
        riderGone();
        return;
    }
    const QString typed = m_password->text();
    // Typed once: never left for the next rider at the screen.
    m_password->clear();
    // An exact comparison: an empty entry matches only an empty stored password.
    if (typed != p->passw) {
        tellOperator(this, tr("パスワードが違います。"));
        return;
    }
    showFull();
    // putAway labels the button for closing, so it is labelled for saving again in the full form.
    m_button->setText(tr("設定"));
    showChoices(p->kdp, p->ksound);
}

void PersonalSettingsPanel::buttonPressed()
{
    // In the compact form the button only closes the panel, and nothing is saved.
    if (m_full) {
        try {
            RiderRegistry riders(m_db);
            const std::optional<PersonalSettings> stored = riders.personal(m_tpid);
            // The stored password is re-read and passed with both new entries to RiderRules, whose
            // result is what gets saved. A negative choice index is stored as 0. If the rider is
            // missing or savePersonal returns false, the panel closes as for a missing rider.
            if (!stored || !riders.savePersonal(
                               m_tpid, {RiderRules::personalPassword(stored->passw, m_new1->text(), m_new2->text()),
                                        qMax(0, m_display->itemIndex()), qMax(0, m_announce->itemIndex())})) {
                riderGone();
                return;
            }
            // Emitted only after a successful save.
            Q_EMIT saved();
        } catch (const DbError &e) {
            // After a DbError the panel stays open with its entries, so saving can be tried again.
            tellOperator(this, tr("個人設定を保存できませんでした。\n%1").arg(e.message()));
            return;
        }
    }
    // Reached after a successful save, or at once in the compact form.
    putAway();
}

void PersonalSettingsPanel::riderGone()
{
    // Uses the text kept from open, since the rider can no longer be read.
    tellOperator(this, tr("%1 はリストから消えました。設定は保存していません。").arg(m_riderText));
    putAway();
}

void PersonalSettingsPanel::putAway()
{
    // Hiding first triggers the box clearing in event. The form is then reset for the next open.
    hide();
    m_full = false;
    m_choices->hide();
    resize(kWidth, kCompactHeight);
    m_prompt->show();
    m_hint->show();
    m_button->setText(tr("閉じる"));
}
