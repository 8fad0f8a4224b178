#pragma once

#include "web/qrcode.h"

#include <QWidget>

// A QR code as large as the widget allows (square, centred, its white quiet
// zone included), so it reads on any background.
class QrView : public QWidget {
    Q_OBJECT
public:
    explicit QrView(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QrCode m_code{QString()};
};
