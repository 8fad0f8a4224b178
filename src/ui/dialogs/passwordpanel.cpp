#include "ui/dialogs/passwordpanel.h"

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

const QString kWrongPassword = QStringLiteral("パスワードが違います。");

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
        panel->hide();
}

PasswordPanel *PasswordPanel::of(TimingPage *page)
{
    return page->findChild<PasswordPanel *>(QString(), Qt::FindDirectChildrenOnly);
}

PasswordPanel::PasswordPanel(TimingPage *page, const QString &dataDir)
    : QWidget(page), m_password(dataDir), m_box(new QLineEdit(this))
{
    const PanelNames *names = namesFor(page->id());
    setObjectName(QString::fromLatin1(names->panel));
    m_focusAfter = QString::fromLatin1(names->focusAfter);
    setAutoFillBackground(true);
    auto *caption = new QLabel(QStringLiteral("パスワード"), this);
    caption->setFont(Fonts::pGothic(12));
    caption->move(16, 16);
    m_box->setObjectName(QString::fromLatin1(names->box));
    m_box->setEchoMode(QLineEdit::Password);
    m_box->setGeometry(16, 40, 160, 24);
    connect(m_box, &QLineEdit::returnPressed, this, &PasswordPanel::enter);
    page->installEventFilter(this);
    hide();
}

void PasswordPanel::cover()
{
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
    const AdminPassword::Check c = m_password.check(m_box->text());
    if (!c.accepted) {
        tellOperator(this, c.problem.isEmpty() ? kWrongPassword : kWrongPassword + u'\n' + c.problem);
        return;
    }
    // The focus stays on the page: a page that covers itself when the focus
    // leaves must not see the panel's going as leaving.
    auto *next = m_focusAfter.isEmpty() ? nullptr : parentWidget()->findChild<QWidget *>(m_focusAfter);
    (next ? next : parentWidget())->setFocus();
    hide();
}
