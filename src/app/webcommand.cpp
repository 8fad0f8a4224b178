/*
 * Defines the --web option and turns its value into a port number, rejecting anything outside 1 to
 * 65535.
 */
#include "app/webcommand.h"

#include "app/translation.h"

namespace {
const QString kName = QStringLiteral("web");
} // namespace

QCommandLineOption webOption()
{
    return {kName,
            CommandLine::tr("計測中、ライブ表示 (LAN) を PORT で公開する (設定より優先): ライダーのスマートフォンで"
                            "通過・ランキング・自分のラップを見られる。"),
            QStringLiteral("PORT")};
}

// Leaves port 0 when the option is absent. "8080" gives 8080, while "0", "70000" and "abc" fail
// with the reason.
bool webPortOption(const QCommandLineParser &parser, quint16 *port, QString *why)
{
    *port = 0;
    if (!parser.isSet(kName))
        return true;
    bool ok = false;
    const uint value = parser.value(kName).toUInt(&ok);
    if (!ok || value == 0 || value > 65535) {
        *why = CommandLine::tr("--web にはポート番号 (1〜65535) を指定してください: %1").arg(parser.value(kName));
        return false;
    }
    *port = quint16(value);
    return true;
}
