#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

// The command lines the program sends the decoder: SOH "?," then
// comma-separated fields, then CR LF. Nothing is read back.
namespace DecoderCommands {

// Puts the decoder into the record format we read; sent when the timing
// window opens. Empty (send nothing) without a decoder ID.
QByteArray protocolStartup(const QString &decoderId);

// The button "デコーダー プロトコルチェンジ" with the protocol value typed
// beside it. Empty without a decoder ID.
QByteArray protocolManual(const QString &decoderId, const QString &protocolValue);

// Sets the decoder's clock to the seconds of the local day, so passing times
// arrive as seconds since midnight.
QByteArray clock(const QByteArray &lastDecoderId, const QTime &now);

} // namespace DecoderCommands
