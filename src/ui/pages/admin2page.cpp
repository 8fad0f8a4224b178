#include "ui/pages/admin2page.h"

#include "admin/protection.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Admin2Page::Admin2Page(Settings &settings, QWidget *parent)
    : TimingPage(PageId::Admin2, parent), m_settings(settings),
      m_maintenance(new QGroupBox(QStringLiteral("メンテナンス"), this))
{
    setObjectName(QStringLiteral("TabSheet7"));
    auto *protect = new QGroupBox(QStringLiteral("画面プロテクト"), this);
    protect->setObjectName(QStringLiteral("GBprotect"));
    protect->setGeometry(72, 32, 200, 150);
    auto *v = new QVBoxLayout(protect);
    const struct {
        const char *name;
        QString caption;
        int *flag;
    } boxes[] = {
        {"CkBexit", QStringLiteral("終了"), &settings.CEnd},
        {"CkB2", QStringLiteral("計測"), &settings.GDp2},
        {"CkB4", QStringLiteral("印刷 ﾗｯﾌﾟﾀｲﾑ"), &settings.GDp4},
        {"CkB5", QStringLiteral("印刷 連続計測"), &settings.GDp5},
        {"CkB3", QStringLiteral("設定"), &settings.GDp3},
    };
    for (const auto &b : boxes) {
        auto *box = new QCheckBox(b.caption, protect);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setChecked(*b.flag != 0);
        int *flag = b.flag;
        connect(box, &QCheckBox::clicked, this, [flag](bool on) { *flag = on ? 1 : 0; });
        v->addWidget(box);
    }

    m_maintenance->setObjectName(QStringLiteral("Plmainte"));
    m_maintenance->resize(800, 520);
    auto *check = new QPushButton(QStringLiteral("チェック"), this);
    check->setObjectName(QStringLiteral("CuteButton21"));
    check->setFixedWidth(64);
    connect(check, &QPushButton::clicked, this, [this] {
        m_maintenance->setVisible(m_maintenance->isHidden());
        m_maintenance->raise();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(check, 0, Qt::AlignLeft);
    m_maintenance->hide();
}

void Admin2Page::enter()
{
    m_maintenance->hide();
    m_maintenance->move(72, 32);
}

bool Admin2Page::isProtected() const
{
    return Protection::asksPassword(GuardedPage::Admin2, m_settings);
}
