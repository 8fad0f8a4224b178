// The rider list file: what an import adds and skips, and what an export
// writes, byte for byte.
#include "common/cp932.h"
#include "db/sql.h"
#include "db/tableupdate.h"
#include "riders/riderlist.h"
#include "riders/riderregistry.h"
#include "testdb.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The ten column titles in the order the importer requires, CP932-encoded and ended by CR LF;
// since every file starts with them, data lines are numbered from 2 in the summaries.
const QByteArray kHeader =
    Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n"));

// Builds a whole import file, the header followed by each line encoded as CP932 and ended by CR
// LF, so that a case lists only its data lines.
QByteArray file(const QStringList &lines)
{
    QByteArray out = kHeader;
    for (const QString &l : lines)
        out += Cp932::encode(l) + "\r\n";
    return out;
}

// Fixture shared by import and export: a TestDb at the current layout, seeded with the single
// rider 1000001, so every import case also shows what happens next to a registered rider.
struct Table {
    TestDb db;
    Table()
    {
        // Runs before the seed insert, so puser is at the layout the code under test expects.
        tableupdate(db.db());
        db.exec(QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                               "values ('1000001',5,'青木','ｱｵｷ','Y','Y','A','','0','0')"));
    }
    QStringList rows() const
    {
        // Reads the ten list columns back as text, ordered by tpid. As strings, '1000001' sorts
        // before every TPID the cases add, '9991' included, so import() can expect the seeded row
        // followed by the added ones.
        QSqlQuery q = execSql(db.db(), QStringLiteral("select tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,"
                                                      "ksound from puser order by tpid"));
        QStringList out;
        while (q.next()) {
            QStringList v;
            // QVariant::toString turns a null column into an empty string, so a missing value and
            // empty text look the same here.
            for (int i = 0; i < 10; ++i)
                v << q.value(i).toString();
            out << v.join(u',');
        }
        return out;
    }
};

} // namespace

class TestRiderList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void import_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("summary");
        // clang-format off
        QTest::newRow("exported line, CP932 name") << file({"2000002,7,佐藤 花子,ｻﾄｳﾊﾅｺ,Y,N,ｸﾗｽB,pw,0,1,"}) << QStringList{"2000002,7,佐藤 花子,ｻﾄｳﾊﾅｺ,Y,N,ｸﾗｽB,pw,0,1"} << "ライダーリストを取り込みました: 1 人追加。";
        // 1000001 is the seeded rider: the line is skipped, and the row keeps its old values
        // because rows() must equal the rows before with nothing added.
        QTest::newRow("registered transponder skipped, rider unchanged") << file({"1000001,9,Other,,N,N,-,,1,1,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: TPID 1000001 は登録済みです";
        // TPNO accepts the column's whole range from -32768 to 32767; 'abc' and an empty field are
        // not refused but stored as 99.
        QTest::newRow("numbers") << file({"2000001,32767,a,,Y,Y,-,,0,0,", "2000002,abc,b,,Y,Y,-,,0,0,", "2000003,,c,,Y,Y,-,,0,0,", "2000004,-3,d,,Y,Y,-,,0,0,", "2000005,-32768,e,,Y,Y,-,,0,0,"}) << QStringList{"2000001,32767,a,,Y,Y,-,,0,0", "2000002,99,b,,Y,Y,-,,0,0", "2000003,99,c,,Y,Y,-,,0,0", "2000004,-3,d,,Y,Y,-,,0,0", "2000005,-32768,e,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 5 人追加。";
        // Over-long fields are cut rather than refused, and each cut is named: the TPID to 7
        // characters (200000512 becomes 2000005), the name to 30, the reading to 40, the two
        // one-letter fields to 1 (YES becomes Y), the class to 20 and the password to 10.
        QTest::newRow("fields cut to their limits") << file({"200000512,1," + QString(35, u'名') + "," + QString(45, u'ﾖ') + ",YES,NO," + QString(25, u'C') + ",12345678901,0,1,"}) << QStringList{"2000005,1," + QString(30, u'名') + "," + QString(40, u'ﾖ') + ",Y,N," + QString(20, u'C') + ",1234567890,0,1"} << "ライダーリストを取り込みました: 1 人追加。\n2 行目: TPID 200000512 を 2000005 に切りました、" "氏名を 30 文字に切りました、読みを 40 文字に切りました、処理を 1 文字に切りました、" "登録を 1 文字に切りました、クラスを 20 文字に切りました、パスワードを 10 文字に切りました";
        // Registration is checked on the cut TPID: 100000199 cut to 7 characters is 1000001, the
        // seeded rider, so the line is skipped even though the uncut value matches nothing.
        QTest::newRow("uncut TPID not found, cut one is: skipped and counted") << file({"100000199,1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: TPID 1000001 は登録済みです";
        QTest::newRow("a TPID twice in the file: the first one counts") << file({"2000002,1,first,,Y,Y,-,,0,0,", "2000002,2,second,,Y,Y,-,,0,0,", "2000003,3,third,,Y,Y,-,,0,0,"}) << QStringList{"2000002,1,first,,Y,Y,-,,0,0", "2000003,3,third,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 2 人追加、1 行を飛ばしました。\n3 行目: TPID 2000002 は 2 行目と重複しています";
        // A line with too few fields is refused whole, reported as fields found out of the ten
        // needed, and the line after it still imports.
        QTest::newRow("short line: skipped whole, never half-imported") << file({"2000002,4,Short", "2000003,4,x,,Y,Y,-,,0,0,"}) << QStringList{"2000003,4,x,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、1 行を飛ばしました。\n2 行目: 項目が足りません（3 / 10 項目）";
        // Empty display and sound flags are stored as '0', while a given '1' is kept.
        QTest::newRow("empty flags are ON, stored '0'") << file({"2000002,1,x,,Y,Y,-,,,,", "2000003,1,y,,Y,Y,-,,1,,", "2000004,1,z,,Y,Y,-,,,1,"}) << QStringList{"2000002,1,x,,Y,Y,-,,0,0", "2000003,1,y,,Y,Y,-,,1,0", "2000004,1,z,,Y,Y,-,,0,1"} << "ライダーリストを取り込みました: 3 人追加。";
        // An extra comma would shift every later field into the wrong column, so a line with 11
        // fields is refused; the message hints at a comma in the name.
        QTest::newRow("a comma in a name: skipped, not shifted") << file({"2000002,1,佐藤,花子,ｻﾄｳ,Y,Y,-,,0,0,", "2000003,1,x,,Y,Y,-,,0,0,"}) << QStringList{"2000003,1,x,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、1 行を飛ばしました。\n2 行目: 項目が多すぎます（11 / 10 " "項目。氏名などにカンマがありませんか）";
        // There is no CSV quoting: quotes are stored as typed, and an apostrophe in the password
        // does not disturb the insert.
        QTest::newRow("quotes stored as typed") << file({"2000002,1,O'Brien \"Rocket\",ｵﾌﾞﾗｲｴﾝ,Y,Y,-,it's,0,0,"}) << QStringList{"2000002,1,O'Brien \"Rocket\",ｵﾌﾞﾗｲｴﾝ,Y,Y,-,it's,0,0"} << "ライダーリストを取り込みました: 1 人追加。";
        QTest::newRow("lines without a comma, empty lines") << file({"garbage", "", "2000002,1,x,,Y,Y,-,,0,0,"}) << QStringList{"2000002,1,x,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、1 行を飛ばしました。\n2 行目: 項目が足りません（1 / 10 項目）";
        // A TPID must be a transponder code as the decoder reads one (7
        // digits or more, or 9991): anything else could never be timed.
        QTest::newRow("TPID: empty") << file({",1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: TPID がありません";
        // A TPID must be all ASCII digits; one letter is enough to refuse the line.
        QTest::newRow("TPID: letters") << file({"20000A2,1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: " "TPID「20000A2」はトランスポンダー番号ではありません（数字7桁以上）";
        // Five digits are fewer than the seven required.
        QTest::newRow("TPID: too short") << file({"12345,1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: " "TPID「12345」はトランスポンダー番号ではありません（数字7桁以上）";
        // The message shows the tab as ^I, so an invisible control character can be seen.
        QTest::newRow("TPID: control character") << file({"2000\t002,1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: " "TPID「2000^I002」はトランスポンダー番号ではありません（数字7桁以上）";
        // Splitting on LF, the header ends at its LF, and each line after it begins with the CR,
        // the last being a lone CR. That gives three lines, 2 to 4, each refused for a CR inside
        // it, while the header still passes as a good structure.
        QTest::newRow("TPID: LF CR line ends") << Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\n\r" "2000002,1,x,,Y,Y,-,,0,0,\n\r2000003,1,y,,Y,Y,-,,0,0,\n\r")) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、3 行を飛ばしました。\n" "2 行目: 行の途中に CR があります（行の終わりは CR LF です）\n" "3 行目: 行の途中に CR があります（行の終わりは CR LF です）\n" "4 行目: 行の途中に CR があります（行の終わりは CR LF です）";
        // Full-width digits are not ASCII digits and are refused like letters.
        QTest::newRow("TPID: full-width digits") << file({"２０００００２,1,x,,Y,Y,-,,0,0,"}) << QStringList{} << "ライダーリストを取り込みました: 0 人追加、1 行を飛ばしました。\n2 行目: " "TPID「２０００００２」はトランスポンダー番号ではありません（数字7桁以上）";
        // 9991 is accepted even though it has fewer than seven digits.
        QTest::newRow("TPID: 9991 is a code") << file({"9991,1,x,,Y,Y,-,,0,0,"}) << QStringList{"9991,1,x,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加。";
        // Each line that does not fit is said with its reason; nothing of it
        // is stored, and the lines around it are taken.
        QTest::newRow("flags other than 0 and 1") << file({"2000002,1,a,,Y,Y,-,,Y,0,", "2000003,1,b,,Y,Y,-,,0, 1,", "2000004,1,c,,Y,Y,-,,N,N,", "2000005,1,d,,Y,Y,-,,01,0,", "2000006,1,e,,Y,Y,-,,1,1,"}) << QStringList{"2000006,1,e,,Y,Y,-,,1,1"} << "ライダーリストを取り込みました: 1 人追加、4 行を飛ばしました。\n" "2 行目: 表示は 0 か 1 です（「Y」とあります）\n3 行目: 音声は 0 か 1 です（「 1」とあります）\n" "4 行目: 表示は 0 か 1 です（「N」とあります）\n5 行目: 表示は 0 か 1 です（「01」とあります）";
        // A TPNO outside the smallint range is refused rather than cut, and a 20-digit number is
        // refused the same way.
        QTest::newRow("TPNO out of the column's range") << file({"2000002,12345678901234567890,a,,Y,Y,-,,0,0,", "2000003,32768,b,,Y,Y,-,,0,0,", "2000004,-32769,c,,Y,Y,-,,0,0,", "2000005,12,d,,Y,Y,-,,0,0,"}) << QStringList{"2000005,12,d,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、3 行を飛ばしました。\n" "2 行目: TPNO「12345678901234567890」は -32768 から 32767 までの範囲にありません\n" "3 行目: TPNO「32768」は -32768 から 32767 までの範囲にありません\n" "4 行目: TPNO「-32769」は -32768 から 32767 までの範囲にありません";
        QTest::newRow("bytes that are no CP932") << kHeader + "2000002,1,\x82\xA0\x82,,Y,Y,-,,0,0,\r\n2000003,1,\xFF,,Y,Y,-,,0,0,\r\n2000004,1,ok,,Y,Y,-,,0,0,\r\n" << QStringList{"2000004,1,ok,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、2 行を飛ばしました。\n" "2 行目: CP932 の文字として読めないバイトがあります（13 バイト目）\n" "3 行目: CP932 の文字として読めないバイトがあります（11 バイト目）";
        // A NUL and a lone CR inside a line each refuse only that line.
        QTest::newRow("NUL and a CR inside a line") << kHeader + "2000002,1,a" + '\0' + "b,,Y,Y,-,,0,0,\r\n2000003,1,a\rb,,Y,Y,-,,0,0,\r\n2000004,1,ok,,Y,Y,-,,0,0,\r\n" << QStringList{"2000004,1,ok,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、2 行を飛ばしました。\n" "2 行目: NUL 文字があります\n3 行目: 行の途中に CR があります（行の終わりは CR LF です）";
        // What Linux editors write: read as UTF-8, with or without the mark.
        QTest::newRow("UTF-8") << QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\n2000002,1,𠮷田 花子,ﾖｼﾀﾞ,Y,Y,-,,0,0,\n").toUtf8() << QStringList{"2000002,1,𠮷田 花子,ﾖｼﾀﾞ,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加。";
        QTest::newRow("UTF-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n2000002,1,佐藤,ｻﾄｳ,Y,Y,-,,0,0,\r\n").toUtf8() + "2000003,1,\xC3,,Y,Y,-,,0,0,\r\n" << QStringList{"2000002,1,佐藤,ｻﾄｳ,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加、1 行を飛ばしました。\n" "3 行目: UTF-8 の文字として読めないバイトがあります（11 バイト目）";
        // A header with no lines after it is a good structure that adds nobody.
        QTest::newRow("header only") << kHeader << QStringList{} << "ライダーリストを取り込みました: 0 人追加。";
        // Titles after the ten expected ones are allowed, and so are LF line ends.
        QTest::newRow("header with more titles, LF lines") << Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示,音声,メモ\n2000002,1,x,,Y,Y,-,,0,0,\n")) << QStringList{"2000002,1,x,,Y,Y,-,,0,0"} << "ライダーリストを取り込みました: 1 人追加。";
        // clang-format on
    }
    void import()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, added);
        Table t;
        const QStringList before = t.rows();
        // importBytes takes the raw bytes and returns the structure check, the counts and the
        // summary in one result.
        const RiderList::ImportResult r = RiderList::importBytes(t.db.db(), bytes);
        // Every row here has a valid header, so the structure must pass.
        QVERIFY(r.structureOk);
        // before plus added also proves that no existing row changed.
        QCOMPARE(t.rows(), QStringList(before + added));
        QTEST(r.summary(), "summary");
    }

    // An older import left 表示 / 音声 empty: the upgrade makes them "ON"
    // once, and a hidden rider stays hidden.
    void upgradeMendsEmptyFlags()
    {
        Table t;
        // Rows as an older import left them: empty and null flags next to a set one, with every
        // other column left null.
        t.db.exec(QStringLiteral("insert into puser (tpid,uname,kdp,ksound) values ('2000002','a','',''),"
                                 "('2000003','b',null,null),('2000004','c','1','1')"));
        // Table already ran tableupdate once; running it again is the upgrade, which turns '' and
        // null flags into '0' and leaves '1' alone.
        tableupdate(t.db.db());
        // Null columns read as empty text through rows().
        QCOMPARE(t.rows(), (QStringList{"1000001,5,青木,ｱｵｷ,Y,Y,A,,0,0", "2000002,,a,,,,,,0,0", "2000003,,b,,,,,,0,0",
                                        "2000004,,c,,,,,,1,1"}));
        // No empty flag may remain in either column.
        QCOMPARE(selectValue(t.db.db(), QStringLiteral("select count(*) from puser where kdp='' or ksound=''")).toInt(),
                 0);
    }

    // The English reading lives beside `puser`: a database from before it
    // gets its table at the upgrade, and neither that nor a reading given
    // changes the rider list file or `puser`'s columns.
    void englishReadingLeavesTheListAlone()
    {
        Table t;
        // Dropping riderextra gives the layout of a database from before the English reading
        // existed.
        t.db.exec(QStringLiteral("drop table riderextra"));
        t.db.exec(QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                                 "values ('2000002',7,'佐藤 花子','ｻﾄｳﾊﾅｺ','Y','N','B','pw','0','1')"));
        // The export bytes and puser's column list are taken before anything changes, to be
        // compared afterwards.
        const QByteArray before = RiderList::exportBytes(t.db.db());
        const QStringList columns = t.db.columns(QStringLiteral("puser"));
        RiderRegistry riders(t.db.db());
        // With its table gone, englishReading answers an empty string instead of failing.
        QCOMPARE(riders.englishReading(QStringLiteral("2000002")), QString());

        // The upgrade brings riderextra back without changing what the export writes.
        tableupdate(t.db.db());
        QCOMPARE(RiderList::exportBytes(t.db.db()), before);
        // Blanks around the reading are trimmed when it is set.
        riders.setEnglishReading(QStringLiteral("2000002"), QStringLiteral(" Hanako Sato "));
        QCOMPARE(riders.englishReading(QStringLiteral("2000002")), QStringLiteral("Hanako Sato"));
        // The reading is stored outside puser, so the export stays the same.
        QCOMPARE(RiderList::exportBytes(t.db.db()), before);
        QCOMPARE(t.db.columns(QStringLiteral("puser")), columns);

        // Kept when the rider is saved without it, changed with it, gone with him.
        RiderEdit edit;
        edit.tpid = QStringLiteral("2000002");
        edit.uname = QStringLiteral("佐藤 花子");
        // The edit's englishReading has not been assigned here, and the stored reading is kept.
        riders.save(edit, {});
        QCOMPARE(riders.englishReading(QStringLiteral("2000002")), QStringLiteral("Hanako Sato"));
        edit.englishReading = QStringLiteral("Hana");
        riders.save(edit, {});
        QCOMPARE(riders.englishReading(QStringLiteral("2000002")), QStringLiteral("Hana"));
        // Once an empty QString is assigned, saving clears the reading.
        edit.englishReading = QString();
        riders.save(edit, {});
        QCOMPARE(riders.englishReading(QStringLiteral("2000002")), QString());
        riders.setEnglishReading(QStringLiteral("2000002"), QStringLiteral("Hana"));
        // Removing the rider also removes its riderextra row, which leaves the table empty.
        riders.remove(QStringLiteral("2000002"));
        QCOMPARE(selectValue(t.db.db(), QStringLiteral("select count(*) from riderextra")).toInt(), 0);
    }

    void wrongStructureImportsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // clang-format off
        QTest::newRow("empty file") << QByteArray();
        // Correct titles in the wrong order are refused outright, not mapped onto the columns.
        QTest::newRow("titles in another order") << Cp932::encode(QStringLiteral("TPNO,TPID,氏名,読み,処理,登録,クラス,パスワード,表示,音声\r\n1,2000002,x,,Y,Y,-,,0,0,\r\n"));
        // Nine titles are refused, although more than ten are accepted in the import cases.
        QTest::newRow("nine titles") << Cp932::encode(QStringLiteral("TPID,TPNO,氏名,読み,処理,登録,クラス,パスワード,表示\r\n2000002,1,x,,Y,Y,-,,0,\r\n"));
        // Bytes that are neither CP932 nor UTF-8 fail the structure check already in the header.
        QTest::newRow("neither CP932 nor UTF-8") << QByteArray("TPID,TPNO,\xFF\xFE\r\n");
        // clang-format on
    }
    void wrongStructureImportsNothing()
    {
        QFETCH(QByteArray, bytes);
        Table t;
        const RiderList::ImportResult r = RiderList::importBytes(t.db.db(), bytes);
        QVERIFY(!r.structureOk);
        QCOMPARE(r.summary(), QStringLiteral("リストの構造が違います。\n1 行目がライダーリストの見出しで、文字コードが "
                                             "CP932（Shift_JIS）か UTF-8 のファイルを取り込めます。"));
        // Only the seeded rider remains, so a failed structure stores nothing at all.
        QCOMPARE(t.rows().size(), 1);
    }

    void exportImportExportGivesTheSameBytes()
    {
        QByteArray first;
        {
            Table from;
            // A TPID with a leading zero, a negative TPNO and NEC and IBM characters; '0999999'
            // must survive as text.
            from.db.exec(QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                                        "values ('0999999',-3,'髙橋 ①','ﾀｶﾊｼ','N','N','-','pw','1','1')"));
            first = RiderList::exportBytes(from.db.db());
        }
        QVERIFY(first.startsWith(kHeader));
        // Every line, the last one included, ends with a comma before CR LF.
        QVERIFY(first.endsWith(",\r\n"));
        // The header, the seeded rider and this one.
        QCOMPARE(first.count("\r\n"), 3);
        // CP932's NEC and IBM characters survive.
        QVERIFY(Cp932::decode(first).contains(QStringLiteral("0999999,-3,髙橋 ①,ﾀｶﾊｼ,N,N,-,pw,1,1,")));

        Table to;
        // Emptying puser, the seeded row included, lets the import add both exported riders.
        to.db.exec(QStringLiteral("delete from puser"));
        // 2 added: the seeded 1000001 and 0999999.
        QCOMPARE(RiderList::importBytes(to.db.db(), first).added, 2);
        // The export after the import gives the same bytes, in the same order.
        QCOMPARE(RiderList::exportBytes(to.db.db()), first);
        // Again into the filled table: nothing added.
        QCOMPARE(RiderList::importBytes(to.db.db(), first).added, 0);
    }

    // A rider's values through export and import: what CP932 holds comes
    // back exactly; anything else is listed before writing and written
    // replaced, never silently.
    void exportRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clas");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("back");
        // clang-format off
        QTest::newRow("kanji, kana, half-width kana") << "山田 太郎ｶﾅかな" << "GP" << "" << "山田 太郎ｶﾅかな";
        // NEC and IBM extension characters are within CP932 and round-trip with nothing listed.
        QTest::newRow("NEC and IBM characters") << "髙橋 ①Ⅲ㈱" << "ﾃﾞｨ" << "" << "髙橋 ①Ⅲ㈱";
        QTest::newRow("quotes, symbols") << "O'Brien \"R\" ～＼" << "-" << "" << "O'Brien \"R\" ～＼";
        // The character is listed by TPID, name and field, and written as '?'.
        QTest::newRow("outside CP932") << "𠮷田 花子" << "GP" << "書き出せない文字があります\nTPID 2000002 𠮷田 花子: 氏名 「𠮷」" << "?田 花子";
        // Characters that would read back as something else are listed and written as '?'.
        QTest::newRow("read back as another character") << "〜と¥" << "GP" << "書き出せない文字があります\nTPID 2000002 〜と¥: 氏名 「〜」「¥」" << "?と?";
        // A comma would split the field; it is listed once for each field it appears in and
        // written as a full-width comma.
        QTest::newRow("comma in the name and the class") << "佐藤,花子" << "A,B" << "書き出せない文字があります\nTPID 2000002 佐藤,花子: 氏名 「,」\nTPID 2000002 佐藤,花子: クラス 「,」" << "佐藤，花子";
        // A line break would split the rider's line; it is written as a space, and the message
        // shows it as ^J.
        QTest::newRow("line break") << "佐藤\n花子" << "GP" << "書き出せない文字があります\nTPID 2000002 佐藤^J花子: 氏名 「改行など」" << "佐藤 花子";
        // clang-format on
    }
    void exportRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, clas);
        QFETCH(QString, back);
        Table from;
        execSql(from.db.db(),
                QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                               "values ('2000002',7,?,'ﾖﾐ','Y','N',?,'pw','1','0')"),
                {name, clas});
        // exportProblems lists the values that cannot be written before any bytes exist;
        // problemsText turns that list into the text compared with listed, and nothing listed
        // gives an empty string.
        QTEST(RiderList::exportProblems(from.db.db()).isEmpty()
                  ? QString()
                  : RiderList::problemsText(RiderList::exportProblems(from.db.db())),
              "listed");
        const QByteArray bytes = RiderList::exportBytes(from.db.db());
        // One line per rider whatever the values hold.
        QCOMPARE(bytes.count("\r\n"), 3);
        // 9 commas in the header plus 10 in each of the two rider lines, one after every field;
        // any comma left inside a value would change this count.
        QCOMPARE(bytes.count(','), 9 + 2 * 10);

        Table to;
        to.db.exec(QStringLiteral("delete from puser"));
        const RiderList::ImportResult r = RiderList::importBytes(to.db.db(), bytes);
        QCOMPARE(r.added, 2);
        // Row 1 is 2000002 because the seeded 1000001 sorts first; a comma comes back as a
        // full-width comma, in the class as well.
        QCOMPARE(to.rows().value(1), QStringLiteral("2000002,7,%1,ﾖﾐ,Y,N,%2,pw,1,0")
                                         .arg(back, clas.contains(u',') ? QStringLiteral("A，B") : clas));
        // What was written comes back as the same bytes.
        QCOMPARE(RiderList::exportBytes(to.db.db()), bytes);
    }

    // Riders' passwords travel in the file: only its owner may read it.
    void exportWithPasswordsIsTheUsersAlone()
    {
        Table t;
        execSql(t.db.db(), QStringLiteral("update puser set passw='pw'"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.CSV"));
        // exportTo answers an empty string on success and a reason otherwise.
        QCOMPARE(RiderList::exportTo(t.db.db(), path), QString());
        // QFile reports the current user's bits as ReadUser and WriteUser next to the owner's
        // bits. With those masked off, exactly owner read and write must remain, with no group or
        // other bit set.
        QCOMPARE(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // clang-format off
        QTest::newRow("default") << "KyteUser" << "KyteUser.CSV";
        // A name that ends in csv in any case, with or without a dot, is kept as chosen; anything
        // else gets .CSV appended, even after another extension.
        QTest::newRow("csv lower case") << "/tmp/list.csv" << "/tmp/list.csv";
        QTest::newRow("Csv mixed case") << "/tmp/listCsv" << "/tmp/listCsv";
        QTest::newRow("txt") << "/tmp/list.txt" << "/tmp/list.txt.CSV";
        // clang-format on
    }
    void fileName()
    {
        QFETCH(QString, chosen);
        QTEST(RiderList::withCsvExtension(chosen), "written");
    }

    void exportToAFolderThatIsNotThereSaysWhy()
    {
        Table t;
        QTemporaryDir dir;
        // A folder that does not exist makes exportTo answer with a reason.
        QVERIFY(!RiderList::exportTo(t.db.db(), dir.filePath(QStringLiteral("missing/list.CSV"))).isEmpty());
        const QString path = dir.filePath(QStringLiteral("list.CSV"));
        QCOMPARE(RiderList::exportTo(t.db.db(), path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The written file holds exactly the bytes exportBytes gives.
        QCOMPARE(f.readAll(), RiderList::exportBytes(t.db.db()));
    }
};

QTEST_GUILESS_MAIN(TestRiderList)
#include "tst_riderlist.moc"
