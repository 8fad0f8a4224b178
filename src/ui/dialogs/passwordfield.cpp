/*
 * Sets a line edit to password echo. When asked, it adds a checkable eye action at the trailing
 * end that switches the echo between Normal and Password. Emptying the box unchecks the eye, which
 * masks the text again.
 */
#include "ui/dialogs/passwordfield.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws a 32×32 eye on a transparent background: an outlined ellipse with a filled pupil.
QIcon eyeIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2.5));
    p.drawEllipse(QRectF(3, 9, 26, 14));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    return QIcon(pixmap);
}

} // namespace

void makePasswordField(QLineEdit *box, bool withEye)
{
    box->setEchoMode(QLineEdit::Password);
    if (!withEye)
        return;
    QAction *eye = box->addAction(eyeIcon(), QLineEdit::TrailingPosition);
    // The action's name is derived from the box's name, so each box's eye can be found separately.
    eye->setObjectName(box->objectName() + QStringLiteral("Eye"));
    eye->setCheckable(true);
    eye->setToolTip(QCoreApplication::translate("PasswordField", "入力した文字を表示"));
    QObject::connect(eye, &QAction::toggled, box,
                     [box](bool shown) { box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    QObject::connect(box, &QLineEdit::textChanged, eye, [eye](const QString &text) {
        // Unchecking emits toggled, and that connection restores Password echo. Calling this on an
        // eye that is already unchecked emits nothing.
        if (text.isEmpty())
            eye->setChecked(false);
    });
}
