#include "riders/riderlist.h"

#include "common/cp932.h"
#include "common/durablefile.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "decoder/recorddecode.h"
#include "riders/riderrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace RiderList {

namespace {

// The header other programs look for: the same in every language.
const QStringList kTitles{QStringLiteral("TPID"),   QStringLiteral("TPNO"),       QStringLiteral("氏名"),
                          QStringLiteral("読み"),   QStringLiteral("処理"),       QStringLiteral("登録"),
                          QStringLiteral("クラス"), QStringLiteral("パスワード"), QStringLiteral("表示"),
                          QStringLiteral("音声")};
// In file order: tpid, tpno, uname, unamek, syori, payd, clas, passw, kdp, ksound.
constexpr int kLimits[] = {7, -1, 30, 40, 1, 1, 20, 10, 1, 1};
constexpr int kFields = 10;
constexpr int kMaxNumber = 32767;

const QString kCrLf = QStringLiteral("\r\n");

// The file's number rule: nothing or not a whole number is 99, too large is
// 32767, anything else as written.
QVariant numberOf(const QString &text)
{
    if (text.isEmpty())
        return 99;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        return 99;
    return n > kMaxNumber ? kMaxNumber : n;
}

QStringList linesOf(const QByteArray &file)
{
    QString text = Cp932::decode(file);
    text.replace(kCrLf, QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line end of the last line starts no new line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QByteArray exportBytes(const QSqlDatabase &db)
{
    QString text = kTitles.join(u',') + kCrLf;
    QSqlQuery q = execSql(db, QStringLiteral("select tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound "
                                             "from puser order by tpid"));
    while (q.next()) {
        for (int i = 0; i < kFields; ++i)
            text += q.value(i).toString() + u',';
        text += kCrLf;
    }
    return Cp932::encode(text);
}

QString withCsvExtension(const QString &chosen)
{
    return chosen.right(3).toUpper() == QStringLiteral("CSV") ? chosen : chosen + QStringLiteral(".CSV");
}

QString exportTo(const QSqlDatabase &db, const QString &path)
{
    return writeFileDurably(path, exportBytes(db));
}

QString ImportResult::summary() const
{
    if (!structureOk)
        return QCoreApplication::translate("RiderList", kWrongStructure);
    QString text =
        skipped > 0
            ? QCoreApplication::translate("RiderList",
                                          "ライダーリストを取り込みました: %1 人追加、%2 行を飛ばしました。")
                  .arg(added)
                  .arg(skipped)
            : QCoreApplication::translate("RiderList", "ライダーリストを取り込みました: %1 人追加。").arg(added);
    // A file full of faults must not bury the screen.
    constexpr int kShown = 50;
    for (int i = 0; i < notes.size() && i < kShown; ++i)
        text += u'\n' +
                QCoreApplication::translate("RiderList", "%1 行目: %2").arg(notes.at(i).line).arg(notes.at(i).reason);
    if (notes.size() > kShown)
        text += u'\n' + QCoreApplication::translate("RiderList", "ほか %1 行").arg(notes.size() - kShown);
    return text;
}

namespace {

// The fields as a message names them.
const char *const kFieldNames[] = {"TPID",
                                   "TPNO",
                                   QT_TRANSLATE_NOOP("RiderList", "氏名"),
                                   QT_TRANSLATE_NOOP("RiderList", "読み"),
                                   QT_TRANSLATE_NOOP("RiderList", "処理"),
                                   QT_TRANSLATE_NOOP("RiderList", "登録"),
                                   QT_TRANSLATE_NOOP("RiderList", "クラス"),
                                   QT_TRANSLATE_NOOP("RiderList", "パスワード"),
                                   QT_TRANSLATE_NOOP("RiderList", "表示"),
                                   QT_TRANSLATE_NOOP("RiderList", "音声")};

// Control characters shown as what they are, so a stray CR can be found.
QString shown(const QString &value)
{
    QString out;
    for (const QChar c : value)
        out += c.unicode() < 0x20 || c.unicode() == 0x7f ? QStringLiteral("^%1").arg(QChar(c.unicode() ^ 0x40))
                                                         : QString(c);
    return out;
}

} // namespace

ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file)
{
    ImportResult result;
    const QStringList lines = linesOf(file);
    if (lines.isEmpty())
        return result;
    QStringList titles = lines.constFirst().split(u',');
    if (titles.mid(0, kFields) != kTitles)
        return result;
    result.structureOk = true;
    if (titles.constLast().isEmpty())
        titles.removeLast();
    // Columns after ours (a club's own) are read past; a line with more
    // values than the header has has them shifted by a comma in a value.
    const qsizetype maxFields = qMax<qsizetype>(kFields, titles.size());

    Transaction tx(db);
    QSet<QString> registered;
    QSqlQuery existing = execSql(db, QStringLiteral("select tpid from puser"));
    while (existing.next())
        registered.insert(existing.value(0).toString());
    QHash<QString, int> fromFile; // tpid → the line that added it

    const auto skip = [&result](int line, const QString &reason) {
        result.notes << LineNote{line, true, reason};
        ++result.skipped;
    };
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const int line = int(n) + 1;
        const QString &text = lines.at(n);
        if (text.trimmed().isEmpty())
            continue;
        QStringList pieces = text.split(u',');
        // Every value is followed by a comma; the last one may lack it.
        if (pieces.size() > 1 && pieces.constLast().isEmpty())
            pieces.removeLast();
        if (pieces.size() < kFields) {
            skip(line, QCoreApplication::translate("RiderList", "項目が足りません（%1 / %2 項目）")
                           .arg(pieces.size())
                           .arg(kFields));
            continue;
        }
        if (pieces.size() > maxFields) {
            skip(line, QCoreApplication::translate("RiderList",
                                                   "項目が多すぎます（%1 / %2 項目。氏名などにカンマがありませんか）")
                           .arg(pieces.size())
                           .arg(maxFields));
            continue;
        }
        const QString &code = pieces.at(0);
        const QByteArray codeBytes = code.toLatin1();
        if (QString::fromLatin1(codeBytes) != code || !isTransponderCode(codeBytes)) {
            skip(line, code.isEmpty()
                           ? QCoreApplication::translate("RiderList", "TPID がありません")
                           : QCoreApplication::translate(
                                 "RiderList", "TPID「%1」はトランスポンダー番号ではありません（数字7桁以上）")
                                 .arg(shown(code)));
            continue;
        }
        const QString tpid = transponderId(codeBytes);
        if (registered.contains(tpid)) {
            skip(line, QCoreApplication::translate("RiderList", "TPID %1 は登録済みです").arg(tpid));
            continue;
        }
        if (const auto earlier = fromFile.constFind(tpid); earlier != fromFile.constEnd()) {
            skip(line, QCoreApplication::translate("RiderList", "TPID %1 は %2 行目と重複しています")
                           .arg(tpid)
                           .arg(earlier.value()));
            continue;
        }
        QStringList changes;
        if (tpid != code)
            changes << QCoreApplication::translate("RiderList", "TPID %1 を %2 に切りました").arg(code, tpid);
        pieces[0] = tpid;
        for (int i = 1; i < kFields; ++i)
            if (kLimits[i] > 0 && pieces.at(i).size() > kLimits[i]) {
                //: %1 is the field: name, reading, class...
                changes << QCoreApplication::translate("RiderList", "%1を %2 文字に切りました")
                               .arg(QCoreApplication::translate("RiderList", kFieldNames[i]))
                               .arg(kLimits[i]);
                pieces[i] = pieces.at(i).left(kLimits[i]);
            }
        for (int i : {8, 9})
            pieces[i] = RiderRules::flagText(pieces.at(i));
        execSql(db,
                QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                               "values (?,?,?,?,?,?,?,?,?,?)"),
                {tpid, numberOf(pieces.at(1)), pieces.at(2), pieces.at(3), pieces.at(4), pieces.at(5), pieces.at(6),
                 pieces.at(7), pieces.at(8), pieces.at(9)});
        fromFile.insert(tpid, line);
        ++result.added;
        if (!changes.isEmpty())
            //: Between the changes made to one line.
            result.notes << LineNote{line, false, changes.join(QCoreApplication::translate("RiderList", "、"))};
    }
    tx.commit();
    return result;
}

ImportResult importFile(const QSqlDatabase &db, const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QCoreApplication::translate("RiderList", "%1 を読めません: %2").arg(path, f.errorString());
        return {};
    }
    return importBytes(db, f.readAll());
}

} // namespace RiderList
