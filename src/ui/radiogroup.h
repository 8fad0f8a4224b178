#pragma once

#include <QGroupBox>

class QButtonGroup;

// A framed group of radio buttons with an item index, as the settings keep
// their choices. Buttons are named after the group: RGshort0, RGshort1, ...
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent = nullptr,
               int columns = 1);

    int itemIndex() const;
    // An index past the last item selects the last item; a negative one
    // selects none. Returns the index now selected (-1 for none).
    int setItemIndex(int index);

Q_SIGNALS:
    // The operator chose an item.
    void chosen(int index);

private:
    QButtonGroup *m_buttons;
};
