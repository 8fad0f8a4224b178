/*
 * Builds the launcher window and runs the timing window from it. run() creates a TFprac on its own
 * stack and blocks in exec(), so m_timing, a QPointer, points at the window only while it exists.
 * saveSettings() is the one path that writes the settings file: the autosave, ＣＬＯＳＥ, the frame's
 * close button and shutDown() all go through it.
 */
#include "ui/tfprmain.h"

#include "settings/datadir.h"
#include "settings/settingsautosave.h"
#include "ui/fonts.h"
#include "ui/pastdaybox.h"
#include "ui/tfprac.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TFprmain::TFprmain(Settings &settings, QString dataDir, const Clock &clock, TimingOptions options, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_dataDir(std::move(dataDir)), m_clock(clock),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("TFprmain"));
    setWindowTitle(QStringLiteral("Kyte Practice"));

    auto *picture = new QLabel(QStringLiteral("Kyte Practice"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFont(Fonts::pGothic(22, QFont::Bold));
    picture->setMinimumSize(320, 120);

    auto *runButton = new QPushButton(tr("実行"), this);
    runButton->setObjectName(QStringLiteral("BTrun"));
    auto *closeButton = new QPushButton(tr("ＣＬＯＳＥ"), this);
    closeButton->setObjectName(QStringLiteral("BTclose"));
    runButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(buttons);
    auto *pastDay = new PastDayBox(m_dataDir, m_clock, this);
    layout->addWidget(pastDay);
    pastDay->revealOnDoubleClick(picture);

    // The autosave calls back into saveSettings(), so its saves also update m_savedOnce; its
    // failures are only logged.
    m_autosave = new SettingsAutosave(
        m_settings, [this] { return saveSettings(); }, this);
    connect(m_autosave, &SettingsAutosave::failed, this,
            [](const QString &why) { qWarning("kyte-practice: settings not saved: %s", qPrintable(why)); });

    connect(runButton, &QPushButton::clicked, this, &TFprmain::run);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        // The program quits only if the save worked or the operator accepted losing it; No leaves
        // the launcher open.
        if (closeAndSave())
            qApp->quit();
    });
}

TFprac *TFprmain::timingWindow() const
{
    // Null once the timing window is destroyed, since m_timing is a QPointer.
    return m_timing.data();
}

void TFprmain::shutDown()
{
    // Set before the timing window closes, so run() refuses to open another from then on.
    m_shutDown = true;
    if (m_timing)
        m_timing->closeTiming();
    const QString error = saveSettings();
    if (!error.isEmpty())
        qWarning("kyte-practice: settings not saved: %s", qPrintable(error));
}

void TFprmain::run()
{
    // m_timing blocks a second window while one is still inside exec().
    if (m_shutDown || m_timing)
        return;
    if (m_beforeEachRun)
        m_beforeEachRun();
    // The window lives in this stack frame: it is destroyed when run() returns after exec(), and
    // m_timing then reads null again.
    TFprac timing(m_settings, m_dataDir, m_clock, m_options, this);
    m_timing = &timing;
    timing.exec();
}

void TFprmain::setBeforeEachRun(std::function<void()> prepare)
{
    m_beforeEachRun = std::move(prepare);
}

QString TFprmain::saveSettings()
{
    // The first save of a run keeps the file it replaces, in case staff want the old settings back.
    const QString error = SettingsFile::save(m_settings, DataDir::settingsPath(m_dataDir), !m_savedOnce);
    // Becomes true only on success, so after a failed first save the next attempt still keeps the
    // old file.
    m_savedOnce = m_savedOnce || error.isEmpty();
    if (error.isEmpty() && m_autosave)
        m_autosave->markSaved();
    return error;
}

void TFprmain::closeEvent(QCloseEvent *event)
{
    // The frame's close button ends the program like "ＣＬＯＳＥ" minus the
    // question: what was changed is written whatever happens next.
    if (const QString error = saveSettings(); !error.isEmpty())
        qWarning("kyte-practice: settings not saved: %s", qPrintable(error));
    // The base handler accepts the event, so the launcher closes even when the save failed.
    QWidget::closeEvent(event);
}

bool TFprmain::closeAndSave()
{
    const QString error = saveSettings();
    if (error.isEmpty())
        return true;
    // No is the default, so Enter keeps the program open for another try.
    const auto answer = QMessageBox::question(
        this, windowTitle(), tr("設定ファイルを保存できませんでした。\n%1\n\n保存せずに終了しますか？").arg(error),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
