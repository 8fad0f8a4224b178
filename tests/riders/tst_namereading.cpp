// The reading suggested for a typed name, from the voice's dictionary.
#include "riders/namereading.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Program, dictionary and voice paths; commonNames and suggestsWithoutBlocking run the real
// program with them, so their readings depend on it being installed there.
const ReadingTool kTool{QStringLiteral("open_jtalk"), QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic"),
                        QStringLiteral("/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice")};

} // namespace

class TestNameReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // halfWidthKatakana gives half-width katakana for both full-width katakana and hiragana, with
    // voiced and semi-voiced marks as separate characters, so ガ becomes two characters; half-width
    // and Latin input pass through.
    void halfWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("half");
        // clang-format off
        QTest::newRow("voiced and semi-voiced") << "ガパヴ" << "ｶﾞﾊﾟｳﾞ";
        QTest::newRow("small kana and long vowel") << "ショーッ" << "ｼｮｰｯ";
        QTest::newRow("hiragana") << "さくら" << "ｻｸﾗ";
        QTest::newRow("half-width and latin stay") << "ｱA1" << "ｱA1";
        // clang-format on
    }
    void halfWidth()
    {
        QFETCH(QString, text);
        QTEST(NameReading::halfWidthKatakana(text), "half");
    }

    // The trace has one line per word, with comma-separated fields.
    void fromAnalysisLeavesOutPunctuation()
    {
        const QString trace =
            QStringLiteral("[Text analysis result]\n"
                           "ＫＹＴＥ,名詞,*,*,*,*,*,ＫＹＴＥ,ケーワイティーイー,ケーワイティーイー,0/6,C0,-1\n"
                           "　,記号,空白,*,*,*,*,　,、,、,0/0,*,-1\n"
                           "太郎,名詞,固有名詞,人名,名,*,*,太郎,タロウ,タロー,1/3,C1,0\n"
                           "\n[Output label]\n0 1 xx^xx-sil+y=a,x,x,x,x,x,x,x,ア\n");
        // The reading comes from the ninth field, so the name gives タロウ rather than the tenth
        // field's タロー; the full-width space, read as 、, leaves nothing behind, and the [Output
        // label] section adds nothing.
        QCOMPARE(NameReading::fromAnalysis(trace), QStringLiteral("ｹｰﾜｲﾃｨｰｲｰﾀﾛｳ"));
    }

    // What the dictionary cannot read is named, so the reading is not
    // taken for whole.
    void unreadParts_data()
    {
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("unread");
        // clang-format off
        QTest::newRow("a character the dictionary lacks") << "[Text analysis result]\n𠮷,記号,一般,*,*,*,*,𠮷,、,、,0/0,*,-1\n田,名詞,一般,*,*,*,*,田,タ,タ,1/1,C4,0\n　,記号,空白,*,*,*,*,　,、,、,0/0,*,0\n花子,名詞,固有名詞,人名,名,*,*,花子,ハナコ,ハナコ,1/3,C1,0\n" << "ﾀﾊﾅｺ" << "𠮷";
        // In the first row 𠮷 comes back as a symbol read 、: it is named and left out of the
        // reading, which is ﾀﾊﾅｺ. Here the middle dot and the space are dropped from the reading
        // without being named.
        QTest::newRow("every part read; spaces and dots are no part") << "[Text analysis result]\n山田,名詞,固有名詞,人名,姓,*,*,山田,ヤマダ,ヤマダ,1/3,C1,-1\n・,記号,一般,*,*,*,*,・,・,・,0/0,*,-1\n　,記号,空白,*,*,*,*,　,、,、,0/0,*,0\n" << "ﾔﾏﾀﾞ" << "";
        // clang-format on
    }
    void unreadParts()
    {
        QFETCH(QString, trace);
        QTEST(NameReading::fromAnalysis(trace), "reading");
        QTEST(NameReading::unreadIn(trace), "unread");
    }

    // Each row goes through the real program, so the expected readings are its dictionary's; the
    // full-width space in one name leaves no mark in the reading.
    void commonNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reading");
        // clang-format off
        QTest::newRow("山田太郎") << "山田太郎" << "ﾔﾏﾀﾞﾀﾛｳ";
        QTest::newRow("佐藤花子") << "佐藤花子" << "ｻﾄｳﾊﾅｺ";
        QTest::newRow("鈴木一郎") << "鈴木一郎" << "ｽｽﾞｷｲﾁﾛｳ";
        QTest::newRow("高橋 (space)") << "高橋　健太" << "ﾀｶﾊｼｹﾝﾀ";
        QTest::newRow("田中美咲") << "田中美咲" << "ﾀﾅｶﾐｻｷ";
        QTest::newRow("渡辺") << "渡辺" << "ﾜﾀﾅﾍﾞ";
        QTest::newRow("中村翔太") << "中村翔太" << "ﾅｶﾑﾗｼｮｳﾀ";
        QTest::newRow("斎藤さくら") << "斎藤さくら" << "ｻｲﾄｳｻｸﾗ";
        // clang-format on
    }
    void commonNames()
    {
        QFETCH(QString, name);
        QTEST(ReadingSuggester::readingOf(kTool, name), "reading");
    }

    void suggestsWithoutBlocking()
    {
        // suggest returns at once, and the answer comes later through the suggested signal, with
        // the name and then its reading as arguments.
        ReadingSuggester s(kTool);
        QSignalSpy said(&s, &ReadingSuggester::suggested);
        s.suggest(QStringLiteral("加藤"));
        // A second name before the first answer replaces it.
        s.suggest(QStringLiteral("小林"));
        // Up to ten seconds are allowed, since the reading comes from a separate program; exactly
        // one signal, for the later name, must arrive.
        QVERIFY(said.wait(10000));
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("小林"));
        QCOMPARE(said.at(0).at(1).toString(), QStringLiteral("ｺﾊﾞﾔｼ"));
    }

    void missingAnalyserSuggestsNothing()
    {
        ReadingTool missing = kTool;
        missing.program = QStringLiteral("/nonexistent/open_jtalk");
        // A program path that cannot be started gives readingOf an empty reading rather than an
        // error.
        QCOMPARE(ReadingSuggester::readingOf(missing, QStringLiteral("山田")), QString());
        ReadingSuggester s(missing);
        QSignalSpy said(&s, &ReadingSuggester::suggested);
        s.suggest(QStringLiteral("山田"));
        // The 300 ms wait only shows that no suggestion arrived in that time.
        QVERIFY(!said.wait(300));
    }
};

QTEST_GUILESS_MAIN(TestNameReading)
#include "tst_namereading.moc"
