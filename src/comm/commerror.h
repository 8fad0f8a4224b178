#pragma once

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

// Texts the operator may see when the port cannot be used; message() gives
// them in the program's language.
namespace CommMessage {
inline constexpr char AlreadyOpen[] = QT_TRANSLATE_NOOP("CommMessage", "ポートは、すでにオープンされています");
inline constexpr char CannotOpen[] = QT_TRANSLATE_NOOP("CommMessage", "ポートをオープンできませんでした");
inline constexpr char SendThread[] = QT_TRANSLATE_NOOP("CommMessage", "送信用スレッドを生成できませんでした");
inline constexpr char ReceiveThread[] = QT_TRANSLATE_NOOP("CommMessage", "受信用スレッドを生成できませんでした");
inline constexpr char BitRate[] = QT_TRANSLATE_NOOP("CommMessage", "通信速度の設定でエラーが発生しました");
inline constexpr char CharSize[] = QT_TRANSLATE_NOOP("CommMessage", "通信ビット数の設定でエラーが発生しました");
inline constexpr char Parity[] = QT_TRANSLATE_NOOP("CommMessage", "通信パリティチェックの設定でエラーが発生しました");
inline constexpr char StopBits[] = QT_TRANSLATE_NOOP("CommMessage", "通信ストップビット数の設定でエラーが発生しました");
inline constexpr char FlowCtrl[] = QT_TRANSLATE_NOOP("CommMessage", "通信フロー制御の設定で失敗しました");
inline constexpr char TimeOut[] = QT_TRANSLATE_NOOP("CommMessage", "通信タイムアウト時間の設定で失敗しました");
inline constexpr char Buffers[] = QT_TRANSLATE_NOOP("CommMessage", "通信用ポートのバッファを準備できませんでした");
} // namespace CommMessage

// Raised by every port operation that fails; what() is the Japanese UTF-8 source. The message
// is one of the fixed texts above; `reason` says in words why, where the
// system told us (the device missing, in use, not ours to open).
class ECommError : public std::runtime_error {
public:
    explicit ECommError(const char *message, QString reason = {})
        : std::runtime_error(message), m_reason(std::move(reason))
    {
    }
    QString message() const { return QCoreApplication::translate("CommMessage", what()); }
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

namespace CommMessage {
// Why `device` could not be opened, from the system's error number, for the
// staff who have to act on it: plug the adapter in, close the other program,
// join the dialout group. ENOTTY stands for "opened, but no serial device".
QString openFailureReason(int errnoValue, const QString &device);
} // namespace CommMessage
