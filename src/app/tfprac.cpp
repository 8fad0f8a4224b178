#include "app/tfprac.h"

#include "db/database.h"
#include "db/sql.h"
#include "db/tableupdate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QVBoxLayout>

TFprac::TFprac(Settings &settings, QString dataDir, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_dataDir(std::move(dataDir))
{
    setObjectName(QStringLiteral("TFprac"));
    setWindowTitle(QStringLiteral("Morvane - Kyte Practice"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint);
    resize(1000, 724);

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("ファイル"));
    QAction *close = file->addAction(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("MNclose"));
    connect(close, &QAction::triggered, this, &TFprac::closeTiming);
    QMenu *about = menu->addMenu(QStringLiteral("Kyte"));
    about->addAction(QStringLiteral("バージョン %1").arg(QStringLiteral(KYTE_VERSION)))->setEnabled(false);

    auto *start = new QLabel(QStringLiteral("Kyte Practice"), this);
    start->setObjectName(QStringLiteral("TabSheet1"));
    start->setAlignment(Qt::AlignCenter);
    start->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 28, QFont::Bold));

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(start);
}

void TFprac::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_prepared) {
        m_prepared = true;
        prepareTables();
    }
}

void TFprac::prepareTables()
{
    try {
        tableupdate(Database::open(m_dataDir));
    } catch (const DbError &e) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("データベースを準備できませんでした。\n%1").arg(e.message()));
    }
}

void TFprac::closeTiming()
{
    m_closing = true;
    Database::close();
    accept();
}

void TFprac::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

void TFprac::reject()
{
    // Escape must not close the timing window.
}
