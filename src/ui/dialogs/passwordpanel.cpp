/*
 * Gives each listed TimingPage one password panel, created on first need by gate and added to the
 * page's QStackedWidget beside it. The page keeps the panel through setPanel, and of reads it
 * back. cover disables the page and shows the panel if the page or the panel is in view. enter
 * starts the asynchronous check and clears the box. checked uncovers the page and moves the focus
 * into it when the password is right. m_round counts each cover, so a check started during an
 * earlier covering has no effect.
 */
#include "ui/dialogs/passwordpanel.h"

#include "admin/adminpassword.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"
#include "ui/pages/timingpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

struct PanelNames {
    PageId page;
    const char *panel;
    const char *box;
    const char *focusAfter; // the control that gets the focus once open
};

// Pages missing from this table never get a panel. An empty focusAfter sends the focus to the page
// itself.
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
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    // A panel is made only when covering is requested, the page sits directly in a QStackedWidget,
    // and the page is listed. Uncovering a page that has no panel does nothing.
    if (!panel && cover && stack && namesFor(page->id()))
        panel = new PasswordPanel(page, stack, dataDir);
    if (!panel)
        return;
    if (cover)
        panel->cover();
    else
        panel->uncover();
}

PasswordPanel *PasswordPanel::of(TimingPage *page)
{
    return qobject_cast<PasswordPanel *>(page->panel());
}

PasswordPanel::PasswordPanel(TimingPage *page, QStackedWidget *stack, const QString &dataDir)
    : QWidget(stack), m_page(page), m_stack(stack), m_check(new AdminPasswordCheck(dataDir, this)),
      m_box(new QLineEdit(this)), m_checking(new QLabel(tr("確認しています…"), this))
{
    // Never null here, because gate constructs panels only for listed pages.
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
    stack->addWidget(this);
    // Registers the panel with the page so that of finds it the next time.
    page->setPanel(this);
}

void PasswordPanel::cover()
{
    // Every cover starts a new round, even when the page is covered already.
    ++m_round;
    m_covering = true;
    // The page is disabled even when it is out of view, so a hidden page is locked too.
    m_page->setEnabled(false);
    // A page out of sight must not take the view or the focus from the one in view.
    if (m_stack->currentWidget() != m_page && m_stack->currentWidget() != this)
        return;
    m_stack->setCurrentWidget(this);
    // The focus is taken only when the stack is visible.
    if (m_stack->isVisible())
        m_box->setFocus();
}

void PasswordPanel::enter()
{
    // Only one check runs at a time. Enter during a check is ignored, and the typed text stays in
    // the box.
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
    // The answer is dropped if the page was uncovered or covered again since the check started.
    // The box and the label are restored either way.
    if (!m_covering || m_checkRound != m_round)
        return;
    if (!accepted) {
        const QString wrong = tr("パスワードが違います。");
        // A non-empty problem is added on a second line.
        tellOperator(this, problem.isEmpty() ? wrong : wrong + u'\n' + problem);
        return;
    }
    uncover();
    // The control is looked up by object name, for example "Edmin" on the Setup page. The page
    // itself gets the focus when none is named or found.
    auto *next = m_focusAfter.isEmpty() ? nullptr : m_page->findChild<QWidget *>(m_focusAfter);
    (next ? next : m_page.data())->setFocus();
}

void PasswordPanel::uncover()
{
    m_box->clear();
    m_covering = false;
    m_page->setEnabled(true);
    // Switches back only if the panel is in view, so a page out of sight does not take the view.
    if (m_stack->currentWidget() == this)
        m_stack->setCurrentWidget(m_page);
}
