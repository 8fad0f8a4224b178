#pragma once

#include <QString>

#include <stdexcept>

// Texts the operator may see when the port cannot be used.
namespace CommMessage {
inline constexpr char AlreadyOpen[] = "ポートは、すでにオープンされています";
inline constexpr char CannotOpen[] = "ポートをオープンできませんでした";
inline constexpr char SendThread[] = "送信用スレッドを生成できませんでした";
inline constexpr char ReceiveThread[] = "受信用スレッドを生成できませんでした";
inline constexpr char BitRate[] = "通信速度の設定でエラーが発生しました";
inline constexpr char CharSize[] = "通信ビット数の設定でエラーが発生しました";
inline constexpr char Parity[] = "通信パリティチェックの設定でエラーが発生しました";
inline constexpr char StopBits[] = "通信ストップビット数の設定でエラーが発生しました";
inline constexpr char FlowCtrl[] = "通信フロー制御の設定で失敗しました";
inline constexpr char TimeOut[] = "通信タイムアウト時間の設定で失敗しました";
inline constexpr char Buffers[] = "通信用ポートのバッファを準備できませんでした";
} // namespace CommMessage

// Raised by every port operation that fails; what() is UTF-8. The message
// is one of the fixed texts above; `reason` says in words why, where the
// system told us (the device missing, in use, not ours to open).
class ECommError : public std::runtime_error {
public:
    explicit ECommError(const char *message, QString reason = {})
        : std::runtime_error(message), m_reason(std::move(reason))
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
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
