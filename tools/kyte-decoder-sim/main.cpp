// kyte-decoder-sim: a transponder decoder on a pseudo-terminal, for practice
// without hardware and for the end-to-end tests.
#include "sim/ptydecoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Reports a command-line or file error on stderr and ends the process with exit status 2. Every
// validation failure below therefore stops before the simulator is built or opened.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "kyte-decoder-sim: %s\n", qPrintable(message));
    std::exit(2);
}

// Reads an optional numeric option. It returns the fallback when the option is absent. Otherwise
// it parses the text as a double and rejects unparsable text, negatives, and zero unless
// zeroAllowed is set. Example: "--speed 0" fails, while "--duration 0" returns 0.
double positive(const QCommandLineParser &p, const QString &name, double fallback, bool zeroAllowed = false)
{
    if (!p.isSet(name))
        return fallback;
    bool ok = false;
    const double v = p.value(name).toDouble(&ok);
    // The message picks its wording from zeroAllowed, so it says whether the value must be zero or
    // more, or strictly positive.
    if (!ok || v < 0 || (!zeroAllowed && v == 0))
        fail(QStringLiteral("--%1 には%2の数を指定してください: %3")
                 .arg(name, zeroAllowed ? QStringLiteral("0以上") : QStringLiteral("正"), p.value(name)));
    return v;
}

// Accepts exactly seven ASCII digits. "1000001" passes, while "100001" (six digits) and "10000a1"
// fail. Callers trim surrounding whitespace before checking.
bool isCode(const QByteArray &c)
{
    if (c.size() != 7)
        return false;
    for (const char ch : c)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// Opens the file truncated for writing and parents it to the given object, so it lives as long as
// the application. A failed open exits through fail with the file's error text.
QFile *openForWriting(const QString &path, QObject *parent)
{
    auto *f = new QFile(path, parent);
    // Unbuffered: a test reading the log sees every line the moment it is sent.
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, f->errorString()));
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kyte-decoder-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("疑似端末 (pty) 上で動くトランスポンダー・デコーダーのシミュレーター。\n"
                       "開いたデバイスのパスを標準出力の1行目に書き、そこへ通過レコードを送る:\n"
                       "  SOH \"@\" TAB デコーダーID TAB レコード番号 TAB トランスポンダー TAB 秒(小数3桁) TAB\n"
                       "  ヒット数 TAB 強度 TAB CR LF\n"
                       "ときどき状態行 (SOH \"#\", 短いコード) と未登録のトランスポンダーも送る。\n"
                       "時刻は電源投入からの秒。時刻設定コマンド (SOH \"?,\" ID \",0,9,\" 秒 \",\" CR LF) を\n"
                       "受け取ると、以後はその日の秒を送る。--gps ではエポックからの秒を送り、時刻設定は無視する。"));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("seed"),
         QStringLiteral("乱数の種。同じ種なら同じ走行になる (省略時は毎回変わり、標準エラーに出す)。"),
         QStringLiteral("N")},
        {QStringLiteral("speed"), QStringLiteral("実時間の X 倍で進める (既定 1)。"), QStringLiteral("X")},
        {QStringLiteral("duration"), QStringLiteral("S 秒 (シミュレーション時間) で終了する (既定: 止めるまで)。"),
         QStringLiteral("S")},
        {QStringLiteral("fast"), QStringLiteral("待たずにできるだけ速く送る。")},
        {QStringLiteral("gps"), QStringLiteral("GPS モード: エポックからの秒を送る。")},
        {QStringLiteral("gps-start"), QStringLiteral("GPS モードで電源投入時のエポック秒 (既定: 現在時刻)。"),
         QStringLiteral("EPOCH")},
        {QStringLiteral("decoder-id"), QStringLiteral("デコーダーID (既定 101)。"), QStringLiteral("ID")},
        {QStringLiteral("transponders"),
         QStringLiteral("走る車のトランスポンダー (7桁、カンマ区切り。既定 1000001〜1000005)。"),
         QStringLiteral("LIST")},
        {QStringLiteral("unregistered"), QStringLiteral("未登録の車のトランスポンダー (既定 7777777、空で無し)。"),
         QStringLiteral("CODE")},
        {QStringLiteral("lap-min"), QStringLiteral("ラップタイムの下限秒 (既定 11)。"), QStringLiteral("S")},
        {QStringLiteral("lap-max"), QStringLiteral("ラップタイムの上限秒 (既定 14.5)。"), QStringLiteral("S")},
        {QStringLiteral("restart-chance"),
         QStringLiteral("1周ごとにピットで止まる確率 (既定 0.05)。止まるのは 20〜90 秒。"), QStringLiteral("P")},
        {QStringLiteral("status-every"), QStringLiteral("状態行の平均間隔秒 (既定 30、0 で送らない)。"),
         QStringLiteral("S")},
        {QStringLiteral("weak"),
         QStringLiteral("このトランスポンダーを弱らせる: --weak-from 回目の通過からヒット数と強度が毎回1/20ずつ"
                        "下がり、1/5で止まる。"),
         QStringLiteral("CODE")},
        {QStringLiteral("weak-from"), QStringLiteral("--weak の車が弱り始める通過 (既定 10)。"), QStringLiteral("N")},
        {QStringLiteral("drop-every"),
         QStringLiteral("N 回目ごとの通過を送らない (ループの取りこぼし。既定 0 で送る)。"), QStringLiteral("N")},
        {QStringLiteral("log"),
         QStringLiteral("送ったものの記録: 1行に1件、TAB区切り。\"passing\" 時刻ms トランスポンダー 秒 / "
                        "\"status\" 時刻ms 秒 / \"command\" 時刻ms 受信行 / \"line\" 時刻ms 再生行。"),
         QStringLiteral("FILE")},
        {QStringLiteral("capture"), QStringLiteral("送ったバイトをそのまま FILE に書く (--replay で再生できる)。"),
         QStringLiteral("FILE")},
        {QStringLiteral("replay"),
         QStringLiteral("記録されたバイト列を送る。間隔は通過時刻の差に従う (--speed で速く、--fast で待たない)。"),
         QStringLiteral("FILE")},
    });
    // process handles --help itself and stops on unknown options. Leftover positional arguments
    // are refused on the next line.
    p.process(app);
    if (!p.positionalArguments().isEmpty())
        fail(QStringLiteral("不明な引数です: %1").arg(p.positionalArguments().join(QLatin1Char(' '))));

    SimOptions o;
    // An explicit seed must parse as an unsigned integer. Without one, a fresh seed comes from the
    // system generator and is printed further down.
    if (p.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        o.track.seed = p.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            fail(QStringLiteral("--seed には0以上の整数を指定してください: %1").arg(p.value(QStringLiteral("seed"))));
    } else {
        o.track.seed = QRandomGenerator::system()->generate();
    }
    o.speed = positive(p, QStringLiteral("speed"), 1.0);
    // Seconds become milliseconds and the cast drops any fraction below a millisecond: 2.5 becomes
    // 2500. Zero is accepted here.
    o.durationMs = static_cast<qint64>(positive(p, QStringLiteral("duration"), 0, true) * 1000);
    o.fast = p.isSet(QStringLiteral("fast"));
    o.gps = p.isSet(QStringLiteral("gps"));
    // Unless --gps-start is given, gpsEpochMs keeps the value SimOptions starts with. A given
    // value is scaled from seconds to milliseconds.
    if (p.isSet(QStringLiteral("gps-start")))
        o.gpsEpochMs = static_cast<qint64>(positive(p, QStringLiteral("gps-start"), 0, true) * 1000);
    if (p.isSet(QStringLiteral("decoder-id"))) {
        o.decoderId = p.value(QStringLiteral("decoder-id")).toLatin1();
        // The ID is refused if it is empty or holds a tab, CR or comma. The record and time-set
        // formats in the help text use these characters as separators.
        if (o.decoderId.isEmpty() || o.decoderId.contains('\t') || o.decoderId.contains('\r') ||
            o.decoderId.contains(','))
            fail(QStringLiteral("--decoder-id が正しくありません: %1").arg(p.value(QStringLiteral("decoder-id"))));
    }
    if (p.isSet(QStringLiteral("transponders"))) {
        // A given list replaces the defaults entirely. Empty items between commas are skipped, and
        // each remaining item is trimmed and must be a seven-digit code.
        o.track.transponders.clear();
        for (const QString &c : p.value(QStringLiteral("transponders")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!isCode(c.trimmed().toLatin1()))
                fail(QStringLiteral("トランスポンダー番号は7桁の数字で指定してください: %1").arg(c));
            o.track.transponders.append(c.trimmed().toLatin1());
        }
    }
    if (p.isSet(QStringLiteral("unregistered"))) {
        o.track.unregistered = p.value(QStringLiteral("unregistered")).trimmed().toLatin1();
        // An empty value is stored as empty, which the help text describes as sending no
        // unregistered car. Anything else must be a seven-digit code.
        if (!o.track.unregistered.isEmpty() && !isCode(o.track.unregistered))
            fail(QStringLiteral("トランスポンダー番号は7桁の数字で指定してください: %1")
                     .arg(p.value(QStringLiteral("unregistered"))));
    }
    o.track.lapMinMs = static_cast<qint64>(positive(p, QStringLiteral("lap-min"), 11) * 1000);
    o.track.lapMaxMs = static_cast<qint64>(positive(p, QStringLiteral("lap-max"), 14.5) * 1000);
    // The bounds are compared after conversion to milliseconds, so equal bounds pass. Example:
    // --lap-min 12 --lap-max 12 gives 12000 for both.
    if (o.track.lapMaxMs < o.track.lapMinMs)
        fail(QStringLiteral("--lap-max は --lap-min 以上にしてください。"));
    o.track.restartChance = positive(p, QStringLiteral("restart-chance"), 0.05, true);
    // positive already rejects negatives, so this check closes the accepted range at 0 to 1.
    if (o.track.restartChance > 1)
        fail(QStringLiteral("--restart-chance は 0 から 1 の間で指定してください: %1")
                 .arg(p.value(QStringLiteral("restart-chance"))));
    o.track.statusEveryMs = static_cast<qint64>(positive(p, QStringLiteral("status-every"), 30, true) * 1000);

    if (p.isSet(QStringLiteral("weak"))) {
        o.track.weak = p.value(QStringLiteral("weak")).trimmed().toLatin1();
        if (!isCode(o.track.weak))
            fail(QStringLiteral("トランスポンダー番号は7桁の数字で指定してください: %1")
                     .arg(p.value(QStringLiteral("weak"))));
    }
    // positive requires a value above zero. The int cast then truncates any fraction.
    o.track.weakFromPassing = static_cast<int>(positive(p, QStringLiteral("weak-from"), 10));
    // Zero is allowed here. A value of 1 is refused next because, as the message says, nothing
    // would be sent.
    o.track.dropEvery = static_cast<int>(positive(p, QStringLiteral("drop-every"), 0, true));
    if (o.track.dropEvery == 1)
        fail(QStringLiteral("--drop-every は 2 以上にしてください (1 では何も送りません)。"));

    // The chosen seed goes to stderr, not stdout. That keeps stdout for the device path alone.
    if (!p.isSet(QStringLiteral("seed"))) // so this run can be repeated
        std::fprintf(stderr, "kyte-decoder-sim: --seed %u\n", o.track.seed);

    // Replay data, log and capture are all attached before open and start are called.
    PtyDecoder sim(o);
    if (p.isSet(QStringLiteral("replay"))) {
        // The whole replay file is read into memory and handed over. The QFile closes when this
        // block ends.
        QFile f(p.value(QStringLiteral("replay")));
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("再生するファイルを開けません: %1 (%2)").arg(f.fileName(), f.errorString()));
        sim.setReplay(f.readAll());
    }
    if (p.isSet(QStringLiteral("log")))
        sim.setLog(openForWriting(p.value(QStringLiteral("log")), &app));
    if (p.isSet(QStringLiteral("capture")))
        sim.setCapture(openForWriting(p.value(QStringLiteral("capture")), &app));

    QString error;
    // On failure, open fills error, which fail prints before exiting with status 2.
    if (!sim.open(&error))
        fail(error);
    // The device path is written as the first stdout line and flushed at once. When stdout is a
    // pipe it is block-buffered, so a test waiting for this line would otherwise wait.
    std::printf("%s\n", qPrintable(sim.devicePath()));
    std::fflush(stdout);
    // Every command the simulator reports is echoed to stderr as its raw line.
    QObject::connect(&sim, &PtyDecoder::commandReceived, [](const DecoderCommand &c) {
        std::fprintf(stderr, "kyte-decoder-sim: 受信 %s\n", c.line.constData());
    });
    // finished quits the event loop, so exec returns and main ends with its exit code.
    QObject::connect(&sim, &PtyDecoder::finished, &app, &QCoreApplication::quit);
    sim.start();
    return app.exec();
}
