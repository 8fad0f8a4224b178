/*
 * Asks for the administrator password before the window may close. The panel sits in a stacked
 * layout beside the window's content. ask disables the content and shows the panel. enter starts
 * the asynchronous password check, clears the box, and locks the box and the cancel button until
 * checked runs. A right password dismisses the panel and then emits accepted. A wrong one shows
 * the refusal and starts a single-shot timer whose timeout calls dismiss. dismiss is the only way
 * back: it restores the content, the prompt and the lock label.
 */
#include "ui/dialogs/exitpanel.h"

#include "admin/adminpassword.h"
#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString prompt()
{
    return ExitPanel::tr("パスワード を 入力してください");
}
} // namespace

// The parent is the content's parent, so the panel and the content share the widget that the stack
// lays out.
ExitPanel::ExitPanel(const QString &dataDir, QStackedLayout *stack, QWidget *content)
    : QWidget(content->parentWidget()), m_stack(stack), m_content(content),
      m_check(new AdminPasswordCheck(dataDir, this)), m_refusedTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Plend"));
    setAutoFillBackground(true);
    auto *inner = new QFrame(this);
    inner->setFrameShape(QFrame::Panel);
    inner->setFrameShadow(QFrame::Raised);
    // The inner frame has a fixed position and size and does not follow the window's size.
    inner->setGeometry(400, 260, 217, 121);
    m_locked = new QLabel(tr("終了規制されています。"), inner);
    m_locked->setObjectName(QStringLiteral("LBendlock"));
    m_prompt = new QLabel(prompt(), inner);
    m_prompt->setObjectName(QStringLiteral("LBendprompt"));
    m_box = new QLineEdit(inner);
    m_box->setObjectName(QStringLiteral("Edit34"));
    m_box->setEchoMode(QLineEdit::Password);
    m_cancel = new QPushButton(tr("キャンセル"), inner);
    m_cancel->setObjectName(QStringLiteral("BTendcancel"));
    m_cancel->setAutoDefault(false);
    for (QLabel *l : {m_locked, m_prompt})
        l->setFont(Fonts::pGothic(10));
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(m_locked);
    layout->addWidget(m_prompt);
    layout->addWidget(m_box);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_box, &QLineEdit::returnPressed, this, &ExitPanel::enter);
    connect(m_cancel, &QPushButton::clicked, this, &ExitPanel::dismiss);
    connect(m_check, &AdminPasswordCheck::finished, this, &ExitPanel::checked);
    m_refusedTimer->setSingleShot(true);
    m_refusedTimer->setInterval(kRefusedMs);
    connect(m_refusedTimer, &QTimer::timeout, this, &ExitPanel::dismiss);
    stack->addWidget(this);
}

bool ExitPanel::isBusy() const
{
    // Also true while a check is still running, so ask never starts a second round over a running
    // one.
    return m_stack->currentWidget() == this || m_check->isRunning();
}

void ExitPanel::ask()
{
    if (isBusy())
        return;
    // Nothing of the window's content can be reached meanwhile, its menus included.
    m_content->setEnabled(false);
    m_stack->setCurrentWidget(this);
    m_box->setFocus();
}

void ExitPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is always swallowed. It dismisses the panel, including during the refusal period,
        // except while a check runs.
        if (!m_check->isRunning())
            dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExitPanel::enter()
{
    // Enter is ignored during the refusal period or a running check, so only one password is
    // checked at a time and a refused panel cannot be retried before it goes.
    if (m_refusedTimer->isActive() || m_check->isRunning())
        return;
    // nextWaitMs is read before start, so the prompt states the wait that applies to this attempt.
    m_prompt->setText(AdminPasswordCheck::checkingText(m_check->nextWaitMs()));
    m_check->start(m_box->text());
    m_box->clear();
    m_box->setReadOnly(true);
    m_cancel->setEnabled(false);
}

void ExitPanel::checked(bool right, const QString &problem)
{
    // Read-only mode and the disabled cancel button are undone first, whatever the answer.
    m_box->setReadOnly(false);
    m_cancel->setEnabled(true);
    if (right) {
        // dismiss runs before the emit so that the content is enabled and current when handlers of
        // accepted run.
        dismiss();
        Q_EMIT accepted();
        return;
    }
    m_prompt->setText(tr("パスワードが違います。"));
    // The lock label is hidden so that only the wrong-password text remains.
    m_locked->hide();
    if (!problem.isEmpty())
        tellOperator(this, problem);
    // The panel stays for kRefusedMs, 3000 ms, and then dismisses itself.
    m_refusedTimer->start();
}

void ExitPanel::dismiss()
{
    // Stops the timer in case Esc or the cancel button ended the refusal early, so a later round
    // is not cut short.
    m_refusedTimer->stop();
    m_box->clear();
    m_content->setEnabled(true);
    m_stack->setCurrentWidget(m_content);
    m_prompt->setText(prompt());
    m_locked->show();
}
