#pragma once

#include "live/livelists.h"
#include "queries/resultsselection.h"
#include "ui/pages/timingpage.h"

#include <QSqlRecord>

#include <functional>
#include <optional>

class ColourMenu;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableView;
class GridModel;
class PersonalSettingsPanel;
class TimingController;
struct Settings;

// The tab "計測データ": the day's passings (`DBGrid7`), a ranking above
// (`DBGrid8` laps, `DBGrid10` periods, `DBGrid15` runs) and the matching bests
// below (`DBGrid12`, `DBGrid13`, `DBGrid16`), the participants (`DBGrid9`).
// Only wiring lives here: the statements are ResultsQueries, the live lists
// hold them and re-open them after passings.
class ResultsPage : public TimingPage {
    Q_OBJECT
public:
    ResultsPage(Settings &settings, TimingController &controller, LiveLists &lists, QWidget *parent = nullptr);

    void enter() override;
    bool offersSpeechStop() const override { return true; }

    // `cbset`: "全表示" and the archived classes; the first item chosen.
    void cbset();

    // The ranking the riders' display follows: `Qtop` or, for a run length,
    // `Qclap`; Ranking::None (the lap ranking) until a choice is made.
    ResultsQueries::Ranking rankingChoice() const { return m_choice; }
    // The class the lists are narrowed to, as the queries know it.
    QString classChoice() const;
    // The class choice's text as the box shows it.
    QString classCaption() const;
    // The ranking choice's text as the box shows it.
    QString rankingCaption() const;
    // What the riders' display shows: the chosen ranking and the day's
    // passings of the chosen class for everybody, never narrowed to the rider
    // the operator clicked.
    ResultsSelection publicSelection() const;

Q_SIGNALS:
    // The class or the ranking choice changed.
    void rankingChanged();

private:
    void buildGrids();
    void buildControls();
    void classChosen();
    void rankingChosen(ResultsQueries::Ranking choice);
    void participantClicked(const QModelIndex &index);
    void rankingRowClicked(QTableView *grid, const QModelIndex &index, bool moveToPassing);
    void searchEntered();
    void invalidationToggled(bool on);
    void strikeOut(bool period, bool restore);
    void personalSettings();
    void showRunLength(int n);
    ResultsSelection selection() const;
    // Sets and opens the lists named (ResultsLists::List) for the selection,
    // with the grids of the ranking choice in front.
    void showLists(unsigned which);
    // The grids in front for the choice in the box.
    void showChoice();
    // Selects the row of the passing `uc` in a grid over `source`; false when it is not listed.
    bool selectPassing(QTableView *grid, LiveLists::List source, const QVariant &uc);
    void showInfoFont();
    QString shownInfoText() const;
    void chooseInfoFont();
    void showInfoEditor(bool withLabelText);
    void infoEntered();
    void openQuietly(LiveLists::List l);
    // Runs an operator's action; a refused statement is said, not thrown
    // through the event loop.
    void attempt(const std::function<void()> &work);
    bool eventFilter(QObject *watched, QEvent *event) override;

    Settings &m_settings;
    TimingController &m_controller;
    LiveLists &m_lists;
    ResultsQueries::Ranking m_choice = ResultsQueries::Ranking::None;
    std::optional<ResultsQueries::SelectedRider> m_rider;

    QComboBox *m_class = nullptr;
    QComboBox *m_ranking = nullptr;
    QCheckBox *m_pause = nullptr;
    QCheckBox *m_invalidation = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_info = nullptr;
    QLineEdit *m_infoEditor = nullptr;
    QFrame *m_corner = nullptr;
    QTableView *m_passings = nullptr;
    QTableView *m_lapRanking = nullptr;
    QTableView *m_periodRanking = nullptr;
    QTableView *m_runRanking = nullptr;
    QTableView *m_bestLaps = nullptr;
    QTableView *m_periodResults = nullptr;
    QTableView *m_runBests = nullptr;
    QTableView *m_participants = nullptr;
    GridModel *m_runRankingModel = nullptr;
    GridModel *m_runBestsModel = nullptr;
    QStackedWidget *m_upper = nullptr;
    QStackedWidget *m_lower = nullptr;
    QSplitter *m_splitter = nullptr;
    PersonalSettingsPanel *m_personal = nullptr;
    // The row a right-click menu was opened on, as it read then: the lists
    // reorder with every passing.
    QSqlRecord m_menuRow;
};
