#pragma once

#include <QObject>
#include <QString>

class QProcess;

// Linux input methods keep the reading of a converted name to themselves, so
// the reading box is filled from the name with the voice's own dictionary
// (Open JTalk's text analysis), as half-width katakana, for the operator to
// correct where a name is read otherwise.
namespace NameReading {

// Hiragana and full-width katakana as half-width katakana ("ガ" is "ｶﾞ");
// everything else stays.
QString halfWidthKatakana(const QString &text);
// The readings of the words of Open JTalk's trace ("[Text analysis result]",
// the ninth field of each line) one after another, half-width; pauses and
// punctuation are left out.
QString fromAnalysis(const QString &trace);
// The words of the trace that hold letters but got no reading (a character
// the dictionary lacks, such as 𠮷), one after another: what fromAnalysis
// left out of the name.
QString unreadIn(const QString &trace);

} // namespace NameReading

// Where the analyser, its dictionary and a voice (it will not run without
// one) are.
struct ReadingTool {
    QString program;
    QString dictionary;
    QString voice;
};

// Asks Open JTalk for the reading of a name without holding up the window;
// the answer comes by `suggested`. A new request replaces one not answered.
class ReadingSuggester : public QObject {
    Q_OBJECT
public:
    explicit ReadingSuggester(ReadingTool tool, QObject *parent = nullptr);
    ~ReadingSuggester() override;

    void suggest(const QString &name);
    // Blocks until the reading is known; empty when there is none.
    static QString readingOf(const ReadingTool &tool, const QString &name, int timeoutMs = 10000);

Q_SIGNALS:
    // `unread`: the parts of the name the reading leaves out. Nothing is
    // sent when there is neither a reading nor anything left out.
    void suggested(const QString &name, const QString &reading, const QString &unread);

private:
    ReadingTool m_tool;
    QProcess *m_process = nullptr;
    QString m_name;
};
