/*
 * Blocks input to an area's widgets while a cover inside that area is shown. A filter on the cover
 * follows its show and hide, and installs or removes an application-wide filter to match. While
 * armed and active, the filter swallows key, mouse, touch, drag, shortcut and input-method events
 * aimed at widgets in the area but outside the cover. Tab and Shift+Tab become a walk through the
 * cover's own focus chain. Focus that lands under the cover is pushed back into the cover on the
 * next event-loop turn. The guard is a child of the cover and disarms in its destructor.
 */
#include "ui/dialogs/coverguard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

CoverGuard::CoverGuard(QWidget *area, QWidget *cover) : QObject(cover), m_area(area), m_cover(cover)
{
    cover->installEventFilter(this);
    // Arms at once when the cover is already not hidden at construction.
    arm(!cover->isHidden());
}

CoverGuard::~CoverGuard()
{
    // Removes the application filter so that no event is routed to a destroyed guard.
    arm(false);
}

bool CoverGuard::isActive() const
{
    // The QPointers become null when the area or the cover is destroyed, which makes the guard
    // inactive.
    return m_area && m_cover && !m_cover->isHidden();
}

void CoverGuard::arm(bool on)
{
    // Keeps installs and removals in pairs: a repeated show or hide does nothing.
    if (on == m_armed)
        return;
    m_armed = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CoverGuard::inside(const QWidget *outer, const QObject *receiver) const
{
    // A window of its own (a message, a menu popped up earlier) is not part
    // of the page, even when the page is its parent.
    for (const QObject *o = receiver; o; o = o->parent()) {
        if (o == outer)
            return true;
        if (auto *w = qobject_cast<const QWidget *>(o); w && w->isWindow())
            return false;
    }
    return false;
}

bool CoverGuard::underCover(QObject *receiver) const
{
    // An action answers for the widgets it sits on: covered when all of them are.
    if (auto *action = qobject_cast<QAction *>(receiver)) {
        const QList<QObject *> on = action->associatedObjects();
        // An action with no associated objects is never treated as covered, so its shortcut still
        // passes.
        return !on.isEmpty() && std::all_of(on.begin(), on.end(), [this](QObject *o) { return underCover(o); });
    }
    // For example, a button of the page outside the cover is under cover, while a control inside
    // the cover is not.
    return inside(m_area, receiver) && !inside(m_cover, receiver);
}

void CoverGuard::walk(bool forward)
{
    // Starts from the focus widget when it is inside the cover, otherwise from the cover itself,
    // so the first Tab enters the cover.
    QWidget *start = QApplication::focusWidget();
    if (!start || !inside(m_cover, start))
        start = m_cover;
    QWidget *w = start;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Skips the cover itself and anything outside it. Only visible, enabled descendants that
        // take Tab focus can receive the focus.
        if (w != m_cover && inside(m_cover, w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w && w != start);
}

bool CoverGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Events of the cover arrive here through the filter installed in the constructor.
    // ShowToParent and HideToParent follow show() and hide().
    if (watched == m_cover) {
        if (event->type() == QEvent::ShowToParent)
            arm(true);
        else if (event->type() == QEvent::HideToParent)
            arm(false);
        return false;
    }
    if (!isActive())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab anywhere in the area, inside the cover included, is consumed. Only the press walks,
        // so the release and ShortcutOverride do not move the focus a second time.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && inside(m_area, watched)) {
            if (event->type() == QEvent::KeyPress)
                walk(key == Qt::Key_Tab && !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // All other keys are blocked only for receivers under the cover.
        return underCover(watched);
    }
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return underCover(watched);
    case QEvent::FocusIn:
        // Given by the page's own code, or by a path not thought of: handed
        // back to the cover before anything can be typed.
        if (underCover(watched) && m_area->isVisible())
            QTimer::singleShot(0, m_cover, [this] {
                if (isActive() && underCover(QApplication::focusWidget()))
                    walk(true);
            });
        // FocusIn itself is never blocked, only undone afterwards.
        return false;
    default:
        return false;
    }
}
