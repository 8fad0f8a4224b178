/*
 * Exports the puser table as a rider-list CSV and imports one back. Export writes the fixed title
 * line, then each rider's ten values ordered by tpid. Each value is passed through writable, which
 * replaces commas, control characters and characters CP932 lacks, and is followed by a comma.
 * exportProblems lists what that would change. Import splits the bytes into lines, works out the
 * encoding from the header and checks each line. It inserts new riders inside one transaction and
 * gathers skips and changes into an ImportResult.
 */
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
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace RiderList {

namespace {

// The header other programs look for: the same in every language.
const QStringList kTitles{QStringLiteral("TPID"),   QStringLiteral("TPNO"),       QStringLiteral("氏名"),
                          QStringLiteral("読み"),   QStringLiteral("処理"),       QStringLiteral("登録"),
                          QStringLiteral("クラス"), QStringLiteral("パスワード"), QStringLiteral("表示"),
                          QStringLiteral("音声")};
// In file order: tpid, tpno, uname, unamek, syori, payd, clas, passw, kdp, ksound.
constexpr int kLimits[] = {7, -1, 30, 40, 1, 1, 20, 10, 1, 1};
// The number of columns read and written; kTitles, kLimits and kFieldNames each hold this many.
constexpr int kFields = 10;
using RiderRules::kMaxNumber;
using RiderRules::kMinNumber;

const QString kCrLf = QStringLiteral("\r\n");

// The file's number rule: nothing or not a whole number is 99, anything else
// as written; a whole number the column cannot hold is refused (null).
std::optional<QVariant> numberOf(const QString &text)
{
    // Examples: "" gives 99, "12a" gives 99, "+5" gives 5, and a digit string too long for
    // qlonglong fails toLongLong and is refused.
    if (text.isEmpty())
        return QVariant(99);
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return QVariant(99);
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < kMinNumber || n > kMaxNumber)
        return std::nullopt;
    return QVariant(n);
}

// One line of the file as bytes, its line end taken off.
struct RawLine {
    QByteArray bytes;
    bool strayCr = false; // a CR that ends no line
};

// Lines end in CR LF, or LF as other systems write them.
QList<RawLine> linesOf(const QByteArray &file)
{
    // "a\r\nb\nc" gives a, b and c; a final newline adds no empty line, and an empty file gives no
    // lines. Only a CR just before the LF is removed, so "a\rb\n" keeps its CR and is marked
    // strayCr.
    QList<RawLine> lines;
    qsizetype from = 0;
    while (from < file.size()) {
        qsizetype end = file.indexOf('\n', from);
        const qsizetype next = end < 0 ? file.size() : end + 1;
        if (end < 0)
            end = file.size();
        else if (end > from && file.at(end - 1) == '\r')
            --end;
        const QByteArray bytes = file.mid(from, end - from);
        lines << RawLine{bytes, bytes.contains('\r')};
        from = next;
    }
    return lines;
}

// The UTF-8 byte order mark.
const QByteArray kBom("\xEF\xBB\xBF");

// Characters a value cannot hold in the file, with what is written instead.
QString separatorReplacement(QChar c)
{
    // A comma becomes a full-width comma and control characters become spaces, so the column count
    // is kept; an empty result means the character may stay.
    if (c == u',')
        return QStringLiteral("，");
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return QStringLiteral(" ");
    return {};
}

QString separatorsIn(const QString &value)
{
    // Each offending character is listed once, in order of first appearance.
    QString found;
    for (const QChar c : value)
        if (!separatorReplacement(c).isEmpty() && !found.contains(c))
            found += c;
    return found;
}

// As the file can carry it.
QString writable(const QString &value)
{
    const QString lacking = Cp932::unrepresentable(value);
    // Values needing no change are returned as they are.
    if (lacking.isEmpty() && separatorsIn(value).isEmpty())
        return value;
    QString out;
    // The value is walked by code point, so a character outside the BMP that CP932 lacks becomes
    // one "?" rather than two.
    for (const char32_t c : value.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const QString replacement = one.size() == 1 ? separatorReplacement(one.at(0)) : QString();
        out += !replacement.isEmpty() ? replacement : lacking.contains(one) ? QStringLiteral("?") : one;
    }
    return out;
}

const char *const kExportColumns = "select tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound "
                                   "from puser order by tpid";

} // namespace

QByteArray exportBytes(const QSqlDatabase &db)
{
    // Every value, the last included, is followed by a comma, so each line ends in ",\r\n";
    // importBytes drops that final empty piece.
    QString text = kTitles.join(u',') + kCrLf;
    QSqlQuery q = execSql(db, QString::fromLatin1(kExportColumns));
    while (q.next()) {
        for (int i = 0; i < kFields; ++i)
            text += writable(q.value(i).toString()) + u',';
        text += kCrLf;
    }
    return Cp932::encode(text);
}

QString withCsvExtension(const QString &chosen)
{
    // Any name whose last three letters are csv in any case is kept, even with no dot: "list.csv"
    // and "mycsv" stay, while "list" becomes "list.CSV".
    return chosen.right(3).toUpper() == QStringLiteral("CSV") ? chosen : chosen + QStringLiteral(".CSV");
}

QString exportTo(const QSqlDatabase &db, const QString &path)
{
    // When any rider has a non-empty password, the file is written readable and writable by its
    // owner only; otherwise an empty permission set is passed.
    const bool passwords =
        selectValue(db, QStringLiteral("select count(*) from puser where coalesce(passw,'')<>''")).toInt() > 0;
    return writeFileDurably(path, exportBytes(db),
                            passwords ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions{});
}

QString ImportResult::summary() const
{
    // A wrong header gives a fixed message with no counts.
    if (!structureOk)
        return QCoreApplication::translate("RiderList", kWrongStructure) + u'\n' +
               QCoreApplication::translate("RiderList", "1 行目がライダーリストの見出しで、文字コードが CP932"
                                                        "（Shift_JIS）か UTF-8 のファイルを取り込めます。");
    QString text =
        skipped > 0
            ? QCoreApplication::translate("RiderList",
                                          "ライダーリストを取り込みました: %1 人追加、%2 行を飛ばしました。")
                  .arg(added)
                  .arg(skipped)
            : QCoreApplication::translate("RiderList", "ライダーリストを取り込みました: %1 人追加。").arg(added);
    // A file full of faults must not bury the screen.
    constexpr int kShown = 50;
    // At most 50 notes are listed; the rest are reported as a count.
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

QString fieldName(int i)
{
    // The TPID and TPNO entries are not marked for translation, so they come back unchanged unless
    // a translation supplies them.
    return QCoreApplication::translate("RiderList", kFieldNames[i]);
}

// Why the line's bytes cannot be read, or nothing.
QString unreadable(const RawLine &line, bool utf8)
{
    // Checked in this order: a NUL, then a stray CR, then the first byte the encoding cannot read,
    // counted from 1.
    if (line.bytes.contains('\0'))
        return QCoreApplication::translate("RiderList", "NUL 文字があります");
    if (line.strayCr)
        return QCoreApplication::translate("RiderList", "行の途中に CR があります（行の終わりは CR LF です）");
    const qsizetype bad = utf8 ? Cp932::invalidUtf8At(line.bytes) : Cp932::invalidAt(line.bytes);
    if (bad >= 0)
        //: %1 is the encoding, %2 the byte's place in the line (from 1).
        return QCoreApplication::translate("RiderList", "%1 の文字として読めないバイトがあります（%2 バイト目）")
            .arg(utf8 ? QStringLiteral("UTF-8") : QStringLiteral("CP932"))
            .arg(bad + 1);
    return {};
}

QString decoded(const QByteArray &bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : Cp932::decode(bytes);
}

} // namespace

QList<ExportProblem> exportProblems(const QSqlDatabase &db)
{
    QList<ExportProblem> problems;
    QSqlQuery q = execSql(db, QString::fromLatin1(kExportColumns));
    while (q.next())
        for (int i = 0; i < kFields; ++i) {
            const QString value = q.value(i).toString();
            // Lists each field of each rider that writable would change, with the characters CP932
            // lacks first, then the separators.
            const QString lacking = Cp932::unrepresentable(value) + separatorsIn(value);
            if (!lacking.isEmpty())
                problems << ExportProblem{q.value(0).toString(), q.value(2).toString(), fieldName(i), lacking};
        }
    return problems;
}

QString problemsText(const QList<ExportProblem> &problems)
{
    QString text = QCoreApplication::translate("RiderList", "書き出せない文字があります");
    // A long list must not bury the screen.
    constexpr int kShown = 30;
    // At most 30 problems are shown; control characters are named by a translated word instead of
    // being printed.
    for (const ExportProblem &p : problems.mid(0, kShown)) {
        QString characters;
        for (const char32_t c : p.characters.toUcs4())
            //: One character that cannot be written, quoted.
            characters += QCoreApplication::translate("RiderList", "「%1」")
                              .arg(c < 0x20 || c == 0x7f ? QCoreApplication::translate("RiderList", "改行など")
                                                         : QString::fromUcs4(&c, 1));
        text += u'\n' + QStringLiteral("TPID %1 %2: %3 %4").arg(p.tpid, shown(p.uname), p.field, characters);
    }
    if (problems.size() > kShown)
        text += u'\n' + QCoreApplication::translate("RiderList", "ほか %1 件").arg(problems.size() - kShown);
    return text;
}

ImportResult importBytes(const QSqlDatabase &db, const QByteArray &file)
{
    ImportResult result;
    QList<RawLine> lines = linesOf(file);
    // An empty file returns the default result, which the caller reports as a wrong structure.
    if (lines.isEmpty())
        return result;
    // The header tells the encoding: Windows tools write CP932, Linux
    // editors UTF-8, some with a byte order mark.
    QByteArray &header = lines.first().bytes;
    bool utf8 = header.startsWith(kBom);
    if (utf8)
        header.remove(0, kBom.size());
    QStringList titles = decoded(header, utf8).split(u',');
    // Without a BOM the header is first decoded as CP932. If it does not match and its bytes are
    // valid UTF-8, it is decoded again as UTF-8, and every line after it is read that way too.
    if (!utf8 && titles.mid(0, kFields) != kTitles && Cp932::invalidUtf8At(header) < 0) {
        utf8 = true;
        titles = decoded(header, utf8).split(u',');
    }
    // The first ten titles must match exactly; extra titles after them are allowed.
    if (titles.mid(0, kFields) != kTitles)
        return result;
    result.structureOk = true;
    // A trailing comma in the header leaves an empty last title. Dropping it means that ten
    // titles, two club columns and a trailing comma count as 12 fields, not 13.
    if (titles.constLast().isEmpty())
        titles.removeLast();
    // Columns after ours (a club's own) are read past; a line with more
    // values than the header has has them shifted by a comma in a value.
    const qsizetype maxFields = qMax<qsizetype>(kFields, titles.size());

    // All inserts are committed together at the end.
    Transaction tx(db);
    QSet<QString> registered;
    // Existing TPIDs are loaded once and not updated during the loop; repeats inside the file are
    // caught by fromFile instead.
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
        if (const QString why = unreadable(lines.at(n), utf8); !why.isEmpty()) {
            skip(line, why);
            continue;
        }
        const QString text = decoded(lines.at(n).bytes, utf8);
        // Blank lines are passed over without a note and are not counted as skipped.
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
        // The round trip through Latin-1 refuses a code holding characters beyond Latin-1, which
        // toLatin1 would otherwise replace.
        if (QString::fromLatin1(codeBytes) != code || !isTransponderCode(codeBytes)) {
            skip(line, code.isEmpty()
                           ? QCoreApplication::translate("RiderList", "TPID がありません")
                           : QCoreApplication::translate(
                                 "RiderList", "TPID「%1」はトランスポンダー番号ではありません（数字7桁以上）")
                                 .arg(shown(code)));
            continue;
        }
        const std::optional<QVariant> number = numberOf(pieces.at(1));
        if (!number) {
            skip(line, QCoreApplication::translate("RiderList", "TPNO「%1」は %2 から %3 までの範囲にありません")
                           .arg(shown(pieces.at(1)))
                           .arg(kMinNumber)
                           .arg(kMaxNumber));
            continue;
        }
        QString badFlag;
        // The display and sound flags may be empty, "0" or "1"; only the first bad one is
        // reported.
        for (int i : {8, 9})
            if (badFlag.isEmpty() && !pieces.at(i).isEmpty() && pieces.at(i) != u'0' && pieces.at(i) != u'1')
                //: %1 is the field (表示 or 音声), %2 what the file says.
                badFlag = QCoreApplication::translate("RiderList", "%1は 0 か 1 です（「%2」とあります）")
                              .arg(fieldName(i), shown(pieces.at(i)));
        if (!badFlag.isEmpty()) {
            skip(line, badFlag);
            continue;
        }
        // transponderId may shorten the code; when it does, the change is noted and the shortened
        // TPID is the one stored and checked for duplicates.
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
        // TPNO has no limit (-1). Lengths are counted in QString units, and a value cut to its
        // limit is noted.
        for (int i = 1; i < kFields; ++i)
            if (kLimits[i] > 0 && pieces.at(i).size() > kLimits[i]) {
                //: %1 is the field: name, reading, class...
                changes << QCoreApplication::translate("RiderList", "%1を %2 文字に切りました")
                               .arg(fieldName(i))
                               .arg(kLimits[i]);
                pieces[i] = pieces.at(i).left(kLimits[i]);
            }
        for (int i : {8, 9})
            pieces[i] = RiderRules::flagText(pieces.at(i));
        execSql(db,
                QStringLiteral("insert into puser (tpid,tpno,uname,unamek,syori,payd,clas,passw,kdp,ksound) "
                               "values (?,?,?,?,?,?,?,?,?,?)"),
                {tpid, *number, pieces.at(2), pieces.at(3), pieces.at(4), pieces.at(5), pieces.at(6), pieces.at(7),
                 pieces.at(8), pieces.at(9)});
        // A TPID is recorded only after its insert, so a skipped line never blocks a later one
        // with the same TPID.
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
        // If the file cannot be opened, the default result is returned and the reason is stored
        // only when why is given.
        return {};
    }
    return importBytes(db, f.readAll());
}

} // namespace RiderList
