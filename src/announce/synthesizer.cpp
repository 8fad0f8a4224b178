/*
 * Runs a synthesiser program for each phrase and reports through Synthesizer::finish. start feeds
 * the text on standard input and arms a guard timer. processDone then reads the WAV from standard
 * output, or the error text when there is no WAV. m_running marks a phrase whose result is still
 * owed. The free functions cut a prepared text at its first comma and trim a phrase's silence.
 */
#include "announce/synthesizer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int kSynthesisTimeoutMs = 20000;

} // namespace

ProcessSynthesizer::ProcessSynthesizer(QString program, QObject *parent)
    : Synthesizer(parent), m_program(std::move(program)), m_process(new QProcess(this)), m_guard(new QTimer(this))
{
    m_guard->setSingleShot(true);
    connect(m_process, &QProcess::finished, this, &ProcessSynthesizer::processDone);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Only a failure to start is handled here, with cannotStart set; crashes and kills end in
        // finished and so in processDone.
        if (e != QProcess::FailedToStart || !m_running)
            return;
        m_running = false;
        m_guard->stop();
        finish(std::nullopt,
               QCoreApplication::translate("Speech", "音声合成を始められません: %1").arg(m_process->errorString()),
               true);
    });
    // A hung synthesiser is killed after kSynthesisTimeoutMs; the kill ends in processDone, which
    // reports a failure because the exit is not normal.
    connect(m_guard, &QTimer::timeout, m_process, &QProcess::kill);
}

void ProcessSynthesizer::start(const QStringList &arguments, const QString &text)
{
    m_running = true;
    m_process->start(m_program, arguments);
    m_process->write(text.toUtf8() + '\n');
    // Closing standard input lets the program see the end of the text.
    m_process->closeWriteChannel();
    m_guard->start(kSynthesisTimeoutMs);
}

void ProcessSynthesizer::cancel()
{
    // m_running stays set, so processDone still reports the killed phrase, as a failure.
    if (m_running)
        m_process->kill(); // its result is dropped when it ends
}

void ProcessSynthesizer::processDone()
{
    m_guard->stop();
    if (!m_running)
        return;
    m_running = false;
    const QByteArray wav = m_process->readAllStandardOutput();
    const QByteArray errors = m_process->readAllStandardError();
    std::optional<WavAudio> audio;
    if (m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0)
        audio = WavAudio::parse(wav);
    if (audio)
        finish(std::move(audio), {});
    else
        finish(std::nullopt, QCoreApplication::translate("Speech", "音声合成に失敗しました: %1")
                                 .arg(QString::fromUtf8(errors).trimmed()));
}

void ProcessSynthesizer::shutdown()
{
    m_running = false;
    // With the connections to this object removed, neither processDone nor the start-failure
    // handler can call finish after shutdown.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QStringList splitFirstPhrase(const QString &prepared, const std::function<QString(const QString &)> &prepare)
{
    if (prepared.isEmpty())
        return {};
    static const QRegularExpression comma(QStringLiteral("[,，、]"));
    const qsizetype at = prepared.indexOf(comma);
    if (at < 0)
        return {prepared};
    // The comma stays with the first phrase: "A、B" gives "A、" and B prepared again.
    const QString rest = prepare(prepared.mid(at + 1));
    if (rest.isEmpty())
        return {prepared};
    return {prepared.left(at + 1), rest};
}

WavAudio phraseForPlaying(const WavAudio &audio, bool first, bool last)
{
    constexpr int kLeadFirstMs = 30;
    constexpr int kLeadLaterMs = 20;
    constexpr int kTailBetweenMs = 120;
    constexpr int kTailLastMs = 250;
    return audio.trimmed(first ? kLeadFirstMs : kLeadLaterMs, last ? kTailLastMs : kTailBetweenMs);
}
