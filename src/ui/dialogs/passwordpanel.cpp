#include "ui/dialogs/passwordpanel.h"

#include "admin/adminpassword.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"
#include "ui/pages/timingpage.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

struct PanelNames {
    PageId page;
    const char *panel;
    const char *box;
    const char *focusAfter; // the control that gets the focus once open
};

constexpr PanelNames kPanels[] = {
    {PageId::Measurement, "Pl2", "Edit33", ""}, {PageId::Setup, "Pl3", "Edit31", "Edmin"},
    {PageId::Print, "Pl4", "Edit32", ""},       {PageId::Admin1, "Pl5", "Edit4", "Edit9"},
    {PageId::Admin2, "Pl7", "Edit30", ""},      {PageId::PrintRuns, "Pl9", "Edit48", ""},
};

const PanelNames *namesFor(PageId id)
{
    for (const PanelNames &n : kPanels)
        if (n.page == id)
            return &n;
    return nullptr;
}

} // namespace

void PasswordPanel::gate(TimingPage *page, bool cover, const QString &dataDir)
{
    PasswordPanel *panel = of(page);
    if (!panel && cover && namesFor(page->id()))
        panel = new PasswordPanel(page, dataDir);
    if (!panel)
        return;
    if (cover)
        panel->cover();
    else
        panel->uncover();
}

PasswordPanel *PasswordPanel::of(TimingPage *page)
{
    return page->findChild<PasswordPanel *>(QString(), Qt::FindDirectChildrenOnly);
}

PasswordPanel::PasswordPanel(TimingPage *page, const QString &dataDir)
    : QWidget(page), m_check(new AdminPasswordCheck(dataDir, this)), m_box(new QLineEdit(this)),
      m_checking(new QLabel(tr("確認しています…"), this))
{
    const PanelNames *names = namesFor(page->id());
    setObjectName(QString::fromLatin1(names->panel));
    m_focusAfter = QString::fromLatin1(names->focusAfter);
    setAutoFillBackground(true);
    auto *caption = new QLabel(tr("パスワード"), this);
    caption->setFont(Fonts::pGothic(12));
    caption->move(16, 16);
    m_box->setObjectName(QString::fromLatin1(names->box));
    m_box->setEchoMode(QLineEdit::Password);
    m_box->setGeometry(16, 40, 160, 24);
    m_checking->setObjectName(QStringLiteral("LBchecking"));
    m_checking->setGeometry(184, 40, 560, 24);
    m_checking->hide();
    connect(m_box, &QLineEdit::returnPressed, this, &PasswordPanel::enter);
    connect(m_check, &AdminPasswordCheck::finished, this, &PasswordPanel::checked);
    page->installEventFilter(this);
    hide();
    page->coverWith(this);
}

void PasswordPanel::cover()
{
    ++m_round;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // A page out of sight must not take the focus from the one in view.
    if (parentWidget()->isVisible())
        m_box->setFocus();
}

bool PasswordPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void PasswordPanel::enter()
{
    if (m_check->isRunning())
        return;
    m_checkRound = m_round;
    m_checking->setText(AdminPasswordCheck::checkingText(m_check->nextWaitMs()));
    m_check->start(m_box->text());
    m_box->clear();
    m_box->setReadOnly(true);
    m_checking->show();
}

void PasswordPanel::checked(bool accepted, const QString &problem)
{
    m_box->setReadOnly(false);
    m_checking->hide();
    if (isHidden() || m_checkRound != m_round)
        return;
    if (!accepted) {
        const QString wrong = tr("パスワードが違います。");
        tellOperator(this, problem.isEmpty() ? wrong : wrong + u'\n' + problem);
        return;
    }
    // The focus stays on the page: a page that covers itself when the focus
    // leaves must not see the panel's going as leaving.
    auto *next = m_focusAfter.isEmpty() ? nullptr : parentWidget()->findChild<QWidget *>(m_focusAfter);
    (next ? next : parentWidget())->setFocus();
    uncover();
}

void PasswordPanel::uncover()
{
    m_box->clear();
    hide();
}
