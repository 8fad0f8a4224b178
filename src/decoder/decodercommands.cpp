/*
 * Builds the byte lines sent to the decoder, each wrapping its comma-separated fields in SOH "?,"
 * and CR LF; IDs and values pass through Cp932::encode.
 */
#include "decoder/decodercommands.h"

#include "common/cp932.h"

namespace {

QByteArray line(const QByteArray &fields)
{
    return QByteArray("\x01?,") + fields + "\r\n";
}

} // namespace

namespace DecoderCommands {

QByteArray protocolStartup(const QString &decoderId)
{
    if (decoderId.isEmpty())
        return {};
    return line(Cp932::encode(decoderId) + ",0,37,0,");
}

QByteArray protocolManual(const QString &decoderId, const QString &protocolValue)
{
    if (decoderId.isEmpty())
        return {};
    return line(Cp932::encode(decoderId) + ",0,37," + Cp932::encode(protocolValue) + ",5291893");
}

QByteArray clock(const QByteArray &lastDecoderId, const QTime &now)
{
    // Seconds of the local day, milliseconds dropped: 01:02:03 gives 3723.
    const int seconds = now.hour() * 3600 + now.minute() * 60 + now.second();
    return line(lastDecoderId + ",0,9," + QByteArray::number(seconds) + ",");
}

} // namespace DecoderCommands
