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

// Raised by every port operation that fails; what() is UTF-8.
class ECommError : public std::runtime_error {
public:
    explicit ECommError(const char *message) : std::runtime_error(message) {}
    QString message() const { return QString::fromUtf8(what()); }
};
