// The timing window's status area: the decoder's state and the banner while
// it is away, the live view's address, the notices, the storage problem.
#include "ui/tfprac.h"

#include "live/decoderlink.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "web/webview.h"

#include <QLabel>
#include <QMessageBox>

void TFprac::reportPortFailure()
{
    // Timing goes on without the port; the message must not hold up the start.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), portFailed(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("MBport"));
    box->setInformativeText(tr("%1\n\n計測はポートなしで続けます。接続されると自動的に開きます。"
                               "「ファイル → ポート再接続」でも開き直せます。")
                                .arg(portFailureReason()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TFprac::reportWebView()
{
    if (m_day->web().isOn()) {
        std::fprintf(stderr, "kyte-practice: %s\n",
                     qPrintable(tr("ライブ表示: %1").arg(m_day->web().addresses().join(QStringLiteral("  ")))));
        return;
    }
    const QString why = m_day->webProblem();
    if (why.isEmpty())
        return;
    std::fprintf(stderr, "kyte-practice: %s\n", qPrintable(why));
    // Timing goes on without the view; the message must not hold up the start.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("MBweb"));
    box->setInformativeText(tr("計測は続けます。「管理２」の「ライブ表示 (LAN)」でポートを変えて開き直せます。"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TFprac::reopenPort()
{
    if (!day())
        return;
    if (!m_day->reopenPort())
        QMessageBox::warning(this, windowTitle(), portFailed() + QStringLiteral("\n\n") + portFailureReason());
    showPortState();
}

QString TFprac::portFailed()
{
    return tr("ポートオープンが出来ませんでした。指定を確認してください。");
}

QString TFprac::portFailureReason() const
{
    const DecoderLink &link = m_day->link();
    return link.lastReason().isEmpty() ? link.deviceName() + u'\n' + link.lastError() : link.lastReason();
}

void TFprac::showPortState()
{
    // A picture of the pages (--snapshot) has no decoder to speak of.
    if (!day() || m_options.snapshot) {
        m_portState->clear();
        m_decoderLost->hide();
        return;
    }
    const DecoderLink &link = m_day->link();
    const TimingController &c = m_day->controller();
    const bool open = link.isOpen();
    const qint64 since = c.msSinceLastLine();
    const QString last = since < 0 ? tr("受信なし") : tr("最終受信 %1 秒前").arg(since / 1000);
    QString counts = tr("%1・本日 %2 件").arg(last).arg(c.linesToday());
    // Noise on the loop or its cable: staff look before passings go missing.
    const DecoderHealthView health = m_day->controller().decoderHealthView();
    if (health.noiseWarning)
        counts =
            tr("%1　ノイズ %2% (表示 > デコーダー状態)").arg(counts, QString::number(health.noiseRate * 100, 'f', 0));
    m_portState->setText(open ? tr("デコーダー: 接続中 %1　%2").arg(link.deviceName(), counts)
                              : tr("デコーダー: 未接続 %1　%2").arg(link.deviceName(), counts));
    // Refreshed every second: the style only when the state changes.
    const int state = !open ? 2 : health.noiseWarning ? 1 : 0;
    if (m_portState->property("state") != QVariant(state)) {
        m_portState->setProperty("state", state);
        m_portState->setStyleSheet(state == 2   ? QStringLiteral("QLabel { color: #c00000; font-weight: bold; }")
                                   : state == 1 ? QStringLiteral("QLabel { background: #ffd27f; font-weight: bold; }")
                                                : QString());
    }
    if (open) {
        m_decoderLost->hide();
        return;
    }
    const QString reason = link.lastReason().isEmpty() ? QString() : QStringLiteral("\n") + link.lastReason();
    m_decoderLost->setText((link.wasOpen() ? tr("デコーダーとの接続が切れています（%1）。この間の通過は計測されません。"
                                                "自動的に再接続を試みています。")
                                           : tr("デコーダーに接続できません（%1）。この間の通過は計測されません。"
                                                "自動的に再接続を試みています。"))
                               .arg(link.deviceName()) +
                           reason);
    m_decoderLost->show();
}

void TFprac::showNotices()
{
    if (!day())
        return;
    QStringList lines;
    if (const int untimed = m_day->controller().untimedPassings(); untimed > 0)
        lines << tr("時計設定前の通過 %1 件は計測していません").arg(untimed);
    // How the last run ended and what its journal gave back; it stays for the
    // day's run. A picture taken beside a running program has no last run.
    if (const QString report = m_day->controller().startReport().text(); !report.isEmpty() && !m_options.snapshot)
        lines << report;
    if (!m_journalNotice.isEmpty())
        lines << m_journalNotice;
    if (!m_dayCopyNotice.isEmpty())
        lines << m_dayCopyNotice;
    m_notices->setText(lines.join(u'\n'));
    m_notices->setVisible(!lines.isEmpty());
}

void TFprac::showStorageProblem(const QString &message)
{
    m_problem->setText(tr("計測データを保存できません。通過記録は保持され、自動的に再試行します。\n%1").arg(message));
    m_problem->show();
}
