#include "ui/dialogs/exitpanel.h"

#include "ui/dialogs/operatormessage.h"
#include "ui/fonts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kPrompt = QStringLiteral("パスワード を 入力してください");
} // namespace

ExitPanel::ExitPanel(const QString &dataDir, QWidget *window)
    : QWidget(window), m_password(dataDir), m_refusedTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Plend"));
    setAutoFillBackground(true);
    auto *inner = new QFrame(this);
    inner->setFrameShape(QFrame::Panel);
    inner->setFrameShadow(QFrame::Raised);
    inner->setGeometry(400, 260, 217, 121);
    m_locked = new QLabel(QStringLiteral("終了規制されています。"), inner);
    m_locked->setObjectName(QStringLiteral("LBendlock"));
    m_prompt = new QLabel(kPrompt, inner);
    m_prompt->setObjectName(QStringLiteral("LBendprompt"));
    m_box = new QLineEdit(inner);
    m_box->setObjectName(QStringLiteral("Edit34"));
    for (QLabel *l : {m_locked, m_prompt})
        l->setFont(Fonts::pGothic(10));
    auto *layout = new QVBoxLayout(inner);
    layout->addWidget(m_locked);
    layout->addWidget(m_prompt);
    layout->addWidget(m_box);
    connect(m_box, &QLineEdit::returnPressed, this, &ExitPanel::enter);
    m_refusedTimer->setSingleShot(true);
    m_refusedTimer->setInterval(kRefusedMs);
    connect(m_refusedTimer, &QTimer::timeout, this, &ExitPanel::restore);
    window->installEventFilter(this);
    hide();
}

void ExitPanel::ask()
{
    if (m_refusedTimer->isActive())
        return;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_box->setFocus();
}

bool ExitPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void ExitPanel::enter()
{
    if (m_refusedTimer->isActive())
        return;
    const AdminPassword::Check c = m_password.check(m_box->text());
    if (c.accepted) {
        hide();
        Q_EMIT accepted();
        return;
    }
    m_prompt->setText(QStringLiteral("パスワードが違います。"));
    m_locked->hide();
    if (!c.problem.isEmpty())
        tellOperator(this, c.problem);
    m_refusedTimer->start();
    Q_EMIT refused();
}

void ExitPanel::restore()
{
    hide();
    m_prompt->setText(kPrompt);
    m_locked->show();
}
