#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class QTableView;
struct Settings;

// The right-click menu of the passing lists: ten items, one per colour
// setting `Dbg7a`…`Dbg7j`. A chosen colour is stored at once and `changed`
// runs (the passing list re-opened); a cancelled dialog keeps the colour.
class ColourMenu : public QObject {
    Q_OBJECT
public:
    // Returns the colour picked, invalid when the dialog was cancelled.
    using Chooser = std::function<QColor(QWidget *parent, const QColor &initial)>;

    ColourMenu(QTableView *grid, Settings &settings, std::function<void()> changed);

    // Tests pick without a dialog.
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // The menu item at this position was chosen.
    void choose(int item);

private:
    QTableView *m_grid;
    Settings &m_settings;
    std::function<void()> m_changed;
    Chooser m_chooser;
    // The dialog opens on the colour it held last, navy the first time.
    QColor m_last = QColor(0, 0, 128);
};
