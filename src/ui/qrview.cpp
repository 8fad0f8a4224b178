/*
 * Draws a QR code of its text across the widget's rectangle. setText rebuilds the code only when
 * the text changes and then schedules a repaint.
 */
#include "ui/qrview.h"

#include <QPainter>

QrView::QrView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QrView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_code = QrCode(text);
    update();
}

void QrView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_code.paint(painter, rect());
}
