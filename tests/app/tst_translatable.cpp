// No Japanese text of the program's sources reaches an English user
// untranslated: each goes through tr() and its kin, or is data listed in
// untranslated.txt (file headers, the Japanese voice's words).
#include "literalscan.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// The top source folder; sourceFiles strips it and the following slash to get keys such as
// "src/ui/tfprac.cpp".
const QString kSources = QStringLiteral(KYTE_SOURCE_DIR);

QString read(const QString &path)
{
    QFile f(path);
    // An unreadable file reads as empty text, so a missing allow list gives empty sets.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Both sets are keyed to match what the tests build: data as file path, tab, text; pending as a
// file path alone.
struct AllowList {
    QSet<QString> data;    // "path\ttext"
    QSet<QString> pending; // files whose texts are yet to be translated
};

AllowList allowList()
{
    AllowList list;
    const QStringList lines = read(QStringLiteral(KYTE_ALLOW_LIST)).split(u'\n');
    for (const QString &line : lines) {
        // Only "data\tpath\ttext" and "pending\tpath" lines are kept; any other line, blank ones
        // included, is ignored.
        const QStringList f = line.split(u'\t');
        if (f.size() == 3 && f.at(0) == QLatin1String("data"))
            list.data.insert(f.at(1) + u'\t' + f.at(2));
        else if (f.size() == 2 && f.at(0) == QLatin1String("pending"))
            list.pending.insert(f.at(1));
    }
    return list;
}

// Source files relative to the top folder: "src/ui/tfprac.cpp".
QStringList sourceFiles()
{
    QStringList files;
    // Walks src recursively for four kinds of file; sorting gives the data rows a stable order
    // from run to run.
    QDirIterator it(kSources + QStringLiteral("/src"), {"*.h", "*.cpp", "*.html", "*.js"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(kSources.size() + 1);
    files.sort();
    return files;
}

QList<FoundText> untranslated(const QString &file)
{
    const QString text = read(kSources + u'/' + file);
    // Web pages are scanned line by line, C++ sources literal by literal; texts the scanner marks
    // translatable are dropped from both.
    const bool page = file.endsWith(QLatin1String(".html")) || file.endsWith(QLatin1String(".js"));
    QList<FoundText> found = page ? japaneseLines(text) : japaneseLiterals(text);
    found.removeIf([](const FoundText &t) { return t.translatable; });
    return found;
}

} // namespace

class TestTranslatable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a source snippet and the untranslated texts the scanner must report, in order
    // of appearance.
    void scanner_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("untranslated");
        const QStringList none;
        QTest::newRow("tr") << "label->setText(tr(\"計測\"));" << none;
        QTest::newRow("tr with a comment") << "tr(\"計測\", \"見出し\")" << none;
        QTest::newRow("class tr") << "QObject::tr (\n  \"計測\")" << none;
        QTest::newRow("noop") << "static const char *k[] = {QT_TR_NOOP(\"計測\")};" << none;
        QTest::newRow("translate")
            << "QCoreApplication::translate(\"Riders\", \"名前\")\n QT_TRANSLATE_NOOP(\"X\", \"番号\")" << none;
        QTest::newRow("adjacent pieces") << "tr(\"計測を\"\n   \"始めます\")" << none;
        QTest::newRow("literal") << "box->setText(QStringLiteral(\"計測\"));" << QStringList{"計測"};
        QTest::newRow("not tr") << "str(\"計測\"); attr(\"番号\")" << QStringList{"計測", "番号"};
        // Only the second argument of translate is translated, so a Japanese context string still
        // counts as untranslated.
        QTest::newRow("context only") << "QCoreApplication::translate(\"計測\", \"lap\")" << QStringList{"計測"};
        QTest::newRow("after a translated one") << "tr(\"計測\") + \"秒\"" << QStringList{"秒"};
        QTest::newRow("comments") << "// \"計測\"\n/* \"番号\" */ int a;" << none;
        // The text is reported as it stands in the source, escapes and all.
        QTest::newRow("escaped quote") << "QString(\"\\\"計測\\\"\")" << QStringList{"\\\"計測\\\""};
        QTest::newRow("raw string") << "R\"(計測 \"ok\")\"" << QStringList{"計測 \"ok\""};
        // A quote inside a character literal must not open a string; otherwise the tr() text and
        // u"秒" would be misread.
        QTest::newRow("quote in a char") << "c == '\"' ? tr(\"計測\") : u\"秒\"" << QStringList{"秒"};
        QTest::newRow("ascii") << "QStringLiteral(\"lap\")" << none;
        QTest::newRow("half-width kana") << "\"ﾗｯﾌﾟ\"" << QStringList{"ﾗｯﾌﾟ"};
    }
    void scanner()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, untranslated);
        QStringList found;
        for (const FoundText &t : japaneseLiterals(source))
            if (!t.translatable)
                found << t.text;
        // QCOMPARE on lists checks order as well as content.
        QCOMPARE(found, untranslated);
    }

    void sourcesAreTranslatable_data()
    {
        QTest::addColumn<QString>("file");
        const AllowList list = allowList();
        // Files listed as pending get no row at all, so none of their texts are checked.
        for (const QString &file : sourceFiles())
            if (!list.pending.contains(file))
                QTest::newRow(qPrintable(file)) << file;
    }
    void sourcesAreTranslatable()
    {
        QFETCH(QString, file);
        const AllowList list = allowList();
        QStringList bad;
        for (const FoundText &t : untranslated(file))
            if (!list.data.contains(file + u'\t' + t.text))
                bad << QStringLiteral("%1:%2: %3").arg(file).arg(t.line).arg(t.text);
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("\ntranslate these (tr() and kyte_en.ts), or list them in "
                                                          "untranslated.txt if they are data:\n") +
                                           bad.join(u'\n')));
    }

    // An entry that matches nothing any more would hide the next text put there.
    void allowListIsCurrent()
    {
        const AllowList list = allowList();
        QSet<QString> seen;
        // Gathers every untranslated text of every file, pending ones included, under the same key
        // the allow list uses.
        for (const QString &file : sourceFiles())
            for (const FoundText &t : untranslated(file))
                seen.insert(file + u'\t' + t.text);
        QStringList stale;
        for (const QString &entry : list.data)
            if (!seen.contains(entry))
                stale << QStringLiteral("data\t") + entry;
        for (const QString &file : list.pending) {
            // A pending entry is stale when none of its file's untranslated texts is left outside
            // the data entries.
            const bool left = std::any_of(seen.cbegin(), seen.cend(), [&](const QString &e) {
                return e.startsWith(file + u'\t') && !list.data.contains(e);
            });
            if (!left)
                stale << QStringLiteral("pending\t") + file;
        }
        // Sorted so the failure message lists the entries in a stable order.
        stale.sort();
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("\nremove from untranslated.txt:\n") + stale.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTranslatable)
#include "tst_translatable.moc"
