#include "riders/riderlist.h"

#include "common/cp932.h"
#include "common/durablefile.h"
#include "db/sql.h"
#include "db/transaction.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace RiderList {

namespace {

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
        return kWrongStructure;
    QStringList skipped;
    if (listed > 0)
        skipped << QStringLiteral("登録済みのTPID %1 行").arg(listed);
    if (repeated > 0)
        skipped << QStringLiteral("7文字に切ると重複するTPID %1 行").arg(repeated);
    if (malformed > 0)
        skipped << QStringLiteral("カンマのない行 %1 行").arg(malformed);
    QString text = QStringLiteral("ライダーリストを取り込みました: %1 人追加").arg(added);
    if (skipped.isEmpty())
        return text + QStringLiteral("。");
    return text + QStringLiteral("、飛ばした行: ") + skipped.join(QStringLiteral("、")) + QStringLiteral("。");
}

ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file)
{
    ImportResult result;
    const QStringList lines = linesOf(file);
    if (lines.isEmpty() || lines.constFirst().split(u',').mid(0, kFields) != kTitles)
        return result;
    result.structureOk = true;

    Transaction tx(db);
    QSet<QString> taken;
    QSqlQuery existing = execSql(db, QStringLiteral("select tpid from puser"));
    while (existing.next())
        taken.insert(existing.value(0).toString());
    const QSet<QString> before = taken;

    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringList pieces = lines.at(n).split(u',');
        if (pieces.size() < 2) {
            if (!lines.at(n).isEmpty())
                ++result.malformed;
            continue;
        }
        if (before.contains(pieces.at(0))) {
            ++result.listed;
            continue;
        }
        // A short line's missing fields are empty; its flags are "ON".
        const bool shortLine = pieces.size() < kFields;
        while (pieces.size() < kFields)
            pieces << QString();
        if (shortLine) {
            for (int i : {8, 9})
                if (pieces.at(i).isEmpty())
                    pieces[i] = QStringLiteral("0");
        }
        for (int i = 0; i < kFields; ++i)
            if (kLimits[i] > 0)
                pieces[i] = pieces.at(i).left(kLimits[i]);
        if (taken.contains(pieces.at(0))) {
            ++result.repeated;
            continue;
        }
        execSql(db,
                QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                               "values (?,?,?,?,?,?,?,?,?,?)"),
                {pieces.at(0), numberOf(pieces.at(1)), pieces.at(2), pieces.at(3), pieces.at(4), pieces.at(5),
                 pieces.at(6), pieces.at(7), pieces.at(8), pieces.at(9)});
        taken.insert(pieces.at(0));
        ++result.added;
    }
    tx.commit();
    return result;
}

ImportResult importFile(const QSqlDatabase &db, const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("%1 を読めません: %2").arg(path, f.errorString());
        return {};
    }
    return importBytes(db, f.readAll());
}

} // namespace RiderList
