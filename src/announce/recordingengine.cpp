/*
 * Records texts instead of speaking them. speak() stores each text, writes it as a line when a
 * file is open, and reports progress for a number taken per text. Without hold, Started and Ended
 * follow at once. With hold, m_playing is a queue whose head is playing; endAudio() advances it
 * and stopAndClear() empties it.
 */
#include "announce/recordingengine.h"

#include <QCoreApplication>

QString RecordingEngine::appendTo(const QString &path)
{
    // Closing first lets a new path replace the old one; if the open fails, write() sees a closed
    // file and writes nothing.
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QCoreApplication::translate("Speech", "アナウンスの記録ファイルを開けません: %1 (%2)")
            .arg(path, m_file.errorString());
    return {};
}

bool RecordingEngine::speak(const QString &text)
{
    m_texts.append(text);
    const bool written = write(text);
    const quint64 n = take();
    if (!m_hold) {
        report(n, Progress::Started);
        report(n, Progress::Ended);
    } else {
        m_playing.append(n);
        // Only a text arriving while nothing plays starts now: holding three texts reports Started
        // for the first, and endAudio() starts the second.
        if (m_playing.size() == 1)
            report(n, Progress::Started);
    }
    return written;
}

bool RecordingEngine::write(const QString &text)
{
    // With no file open, a text counts as written.
    if (!m_file.isOpen())
        return true;
    // One line per text, whatever the text holds.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_lastError = QCoreApplication::translate("Speech", "アナウンスを記録できません: %1 (%2)")
                          .arg(m_file.fileName(), m_file.errorString());
        // The file's error is reset so the next write starts clean; the message stays in
        // m_lastError.
        m_file.unsetError();
        return false;
    }
    return true;
}

bool RecordingEngine::endAudio()
{
    if (m_playing.isEmpty())
        return false;
    report(m_playing.takeFirst(), Progress::Ended);
    if (!m_playing.isEmpty())
        report(m_playing.first(), Progress::Started);
    return true;
}

void RecordingEngine::stopAndClear()
{
    ++m_stops;
    // Dropped texts end now, so nobody waits for them.
    const QList<quint64> dropped = std::exchange(m_playing, {});
    for (quint64 n : dropped)
        report(n, Progress::Ended);
}
