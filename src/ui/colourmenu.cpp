/*
 * Builds a right-click menu on a table view whose items each write a chosen colour into one int
 * member of Settings. The constructor adds one action per kItems entry, and each action calls
 * choose with its own index. choose asks the chooser for a colour, starting from the colour picked
 * last. By default the chooser is a colour dialog. A picked colour is stored as a COLORREF through
 * a member pointer, and then the changed callback runs. A cancelled choice leaves the settings,
 * the last colour and the callback untouched.
 */
#include "ui/colourmenu.h"

#include "settings/settings.h"
#include "ui/colorref.h"

#include <QColorDialog>
#include <QMenu>
#include <QTableView>

namespace {

// Pairs a caption with a pointer to an int member of Settings, so one routine can write any of the
// ten fields.
struct Item {
    const char *caption;
    int Settings::*key;
};

// The position of each entry is the index its action passes to choose, so reordering entries
// reorders the menu and its targets together.
const Item kItems[] = {
    {QT_TRANSLATE_NOOP("ColourMenu", "背景"), &Settings::Dbg7a},
    {QT_TRANSLATE_NOOP("ColourMenu", "文字"), &Settings::Dbg7b},
    {QT_TRANSLATE_NOOP("ColourMenu", "ハイライト背景"), &Settings::Dbg7c},
    {QT_TRANSLATE_NOOP("ColourMenu", "ハイライト文字"), &Settings::Dbg7d},
    {QT_TRANSLATE_NOOP("ColourMenu", "ピリオド背景"), &Settings::Dbg7e},
    {QT_TRANSLATE_NOOP("ColourMenu", "ピリオド文字"), &Settings::Dbg7f},
    {QT_TRANSLATE_NOOP("ColourMenu", "Lap削除済み背景"), &Settings::Dbg7g},
    {QT_TRANSLATE_NOOP("ColourMenu", "Lap削除済み"), &Settings::Dbg7h},
    {QT_TRANSLATE_NOOP("ColourMenu", "ピリオド削除済み背景"), &Settings::Dbg7i},
    {QT_TRANSLATE_NOOP("ColourMenu", "ピリオド削除済み文字"), &Settings::Dbg7j},
};

QColor askColour(QWidget *parent, const QColor &initial)
{
    // setCustomColor is static, so the white custom slots apply to every colour dialog of the
    // application, not only this one.
    QColorDialog dialog(initial, parent);
    // Sixteen custom slots, all white.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    // An invalid QColor is how choose learns that the dialog was cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

} // namespace

ColourMenu::ColourMenu(QTableView *grid, Settings &settings, std::function<void()> changed)
    : QObject(grid), m_grid(grid), m_settings(settings), m_changed(std::move(changed)), m_chooser(askColour)
{
    setObjectName(QStringLiteral("ColourMenu"));
    auto *menu = new QMenu(grid);
    menu->setObjectName(grid->objectName() + QStringLiteral("Colours"));
    for (int i = 0; i < int(std::size(kItems)); ++i)
        connect(menu->addAction(tr(kItems[i].caption)), &QAction::triggered, this, [this, i] { choose(i); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates, so it is mapped from the viewport and not
    // from the grid itself.
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

void ColourMenu::choose(int item)
{
    // Rejects an index outside kItems, which is possible when choose is called directly.
    if (item < 0 || item >= int(std::size(kItems)))
        return;
    const QColor picked = m_chooser(m_grid, m_last);
    if (!picked.isValid())
        return;
    m_last = picked;
    // Written through the member pointer. For example, pure red (255, 0, 0) is stored as 0x0000FF.
    m_settings.*(kItems[item].key) = toColorRef(picked);
    if (m_changed)
        m_changed();
}
