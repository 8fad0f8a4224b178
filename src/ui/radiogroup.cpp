/*
 * Builds a framed grid of radio buttons. A QButtonGroup, whose ids are the item positions, maps
 * the checked button to an item index and relays clicks as chosen.
 */
#include "ui/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent,
                       int columns)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(name + QString::number(i));
        m_buttons->addButton(b, i);
        // The buttons fill the grid row by row: with 2 columns, item 3 goes to row 1, column 1.
        layout->addWidget(b, i / columns, i % columns);
    }
    // Emitted for the operator's clicks only; setItemIndex checks buttons without emitting chosen.
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::chosen);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

int RadioGroup::setItemIndex(int index)
{
    const int last = static_cast<int>(m_buttons->buttons().size()) - 1;
    if (index < 0) {
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted for the
        // clearing and restored afterwards.
        m_buttons->setExclusive(false);
        for (QAbstractButton *b : m_buttons->buttons())
            b->setChecked(false);
        m_buttons->setExclusive(true);
        return -1;
    }
    // The index is clamped to the last item: with 3 items, 7 selects index 2.
    const int chosen = qMin(index, last);
    m_buttons->button(chosen)->setChecked(true);
    return chosen;
}
