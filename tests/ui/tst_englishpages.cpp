// Under English, no page of the timing window, nor the riders' display or a
// panel or dialog, shows a Japanese word of the program: labels, buttons,
// headings, tabs, column headers, list items, tooltips and menu entries.
#include "announce/spokenlanguage.h"
#include "datafolder.h"
#include "settings/settings.h"
#include "ui/dialogs/personalsettingspanel.h"
#include "ui/dialogs/tfimg.h"
#include "ui/dialogs/tfpassw.h"
#include "ui/fonts.h"
#include "ui/ridersdisplay.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTranslator>

namespace {

// True when any UTF-16 unit falls in one of three Unicode ranges: CJK symbols and punctuation plus
// hiragana and katakana, the CJK ideographs from Extension A upward, and the halfwidth and
// fullwidth forms. For example, the reading "ﾀﾅｶ" counts through its halfwidth katakana and "（"
// counts as a fullwidth form, while "Tanaka" does not count.
bool hasJapanese(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// A label may hold HTML, so it is judged on the text it renders. A character written as an entity
// is then still caught. Plain text skips building the document.
QString plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// "objectName: text" for every Japanese text a user can see in `top`.
QStringList japaneseOnScreen(QWidget *top)
{
    QStringList found;
    // Adds one "objectName (className): text" entry per offending text. An empty text never
    // matches, so callers pass an empty string to skip a check.
    auto check = [&found](const QObject *o, const QString &text) {
        if (hasJapanese(text))
            found << QStringLiteral("%1 (%2): %3")
                         .arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()), text);
    };
    // Reads the actions attached to a widget, which covers menu entries and toolbar buttons. A
    // tooltip that merely repeats the action's text is not reported a second time.
    auto visibleMenus = [&check](const QWidget *w) {
        for (const QAction *a : w->actions()) {
            check(w, a->text());
            check(w, a->toolTip() == a->text() ? QString() : a->toolTip());
        }
    };
    // findChildren searches the whole tree. The top widget is put first so its own tooltip and
    // actions are judged as well.
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    check(top, top->windowTitle());
    for (QWidget *w : widgets) {
        // Widgets that would stay hidden when top shows are skipped, such as other pages of a
        // stack or closed panels. Only what the opened screen puts in front of a user is judged.
        if (!w->isVisibleTo(top) && w != top)
            continue;
        check(w, w->toolTip());
        visibleMenus(w);
        // The casts are tried in order and the first match wins, so each widget is read as exactly
        // one kind.
        if (auto *l = qobject_cast<QLabel *>(w))
            check(l, plain(l->text()));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(b, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            check(g, g->title());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            check(e, e->placeholderText());
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(c, c->itemText(i));
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(t, t->tabText(i));
        } else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model()) {
            // Only horizontal headers are read. A vertical header gives n = 0, and hidden columns
            // are skipped, because neither shows a translated title.
            const int n = h->orientation() == Qt::Horizontal ? h->model()->columnCount() : 0;
            for (int i = 0; i < n; ++i)
                if (!h->isSectionHidden(i))
                    check(h, h->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
    return found;
}

} // namespace

class TestEnglishPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before any window exists, so every tr() call made while widgets are built already finds
    // the English catalogue. The translator is parented to the test object so it stays installed
    // for all tests. KYTE_EN_QM is the catalogue path given at build time.
    void initTestCase()
    {
        installFontSubstitutes();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto *english = new QTranslator(this);
        QVERIFY2(english->load(QStringLiteral(KYTE_EN_QM)), KYTE_EN_QM);
        QCoreApplication::installTranslator(english);
    }
    void cleanup() { takeMessages(); }

    // The page goes through the table as an int, so PageId needs no registration as a test data
    // type. Each row name is only a label for the page it selects.
    void pageSpeaksEnglish_data()
    {
        QTest::addColumn<int>("page");
        const struct {
            const char *name;
            PageId id;
        } pages[] = {{"start", PageId::Start},          {"measurement", PageId::Measurement},
                     {"settings", PageId::Setup},       {"print", PageId::Print},
                     {"admin1", PageId::Admin1},        {"results", PageId::Results},
                     {"admin2", PageId::Admin2},        {"registration", PageId::Riders},
                     {"clap-print", PageId::PrintRuns}, {"health", PageId::Health}};
        for (const auto &p : pages)
            QTest::addRow("%s", p.name) << int(p.id);
    }
    void pageSpeaksEnglish()
    {
        QFETCH(int, page);
        QTemporaryDir dir;
        Settings settings;
        // Each row gets a fresh window over an empty temporary data folder, so no page carries
        // state from an earlier row.
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        openPage(w, TFprac::Page(page));
        // Lets queued events run so the opened page is laid out and filled before it is scanned.
        QCoreApplication::processEvents();
        const QStringList found = japaneseOnScreen(&w);
        // Timing is closed before the check because a failing QVERIFY2 returns from the function
        // at once.
        w.closeTiming();
        QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
    }

    void ridersDisplaySpeaksEnglish()
    {
        QTemporaryDir dir;
        Settings settings;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        // The results page is opened before the display and refreshed, so its lines are filled
        // before the scan.
        openPage(w, TFprac::Results);
        RidersDisplay *display = w.openRidersDisplay();
        display->refresh();
        QCoreApplication::processEvents();
        const QStringList found = japaneseOnScreen(display);
        w.closeTiming();
        QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
    }

    // The panels that cover the window: the password of a protected page,
    // the exit lock, a rider's own settings.
    void panelSpeaksEnglish_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("className");
        QTest::newRow("password") << "password"
                                  << "PasswordPanel";
        QTest::newRow("exit") << "exit"
                              << "ExitPanel";
        QTest::newRow("personal settings") << "personal settings"
                                           << "PersonalSettingsPanel";
    }
    void panelSpeaksEnglish()
    {
        QFETCH(QString, panel);
        QFETCH(QString, className);
        QTemporaryDir dir;
        // The rider's reading is halfwidth katakana, which hasJapanese flags, so the scan also
        // fails if a panel shows that registered data.
        registerRiders(dir.path(), {{"1000001", "Tanaka", "ﾀﾅｶ", "12"}});
        Settings settings;
        settings.CEnd = 1;
        TFprac w(settings, dir.path(), kMorning, recordedSpeech());
        w.show();
        takeMessages();
        // Opening Admin1 raises the password panel, and triggering MNclose raises the exit panel.
        // For the personal settings panel, a sanka row is inserted directly, then the panel is
        // opened for that tpid.
        if (panel == u"password") {
            w.showPage(TFprac::Admin1);
        } else if (panel == u"exit") {
            w.findChild<QAction *>(QStringLiteral("MNclose"))->trigger();
        } else {
            w.showPage(TFprac::Results);
            peekRows(dir.path(), QStringLiteral("insert into sanka (tpid,uname,kdp) values ('1000001','Tanaka','0')"));
            w.findChild<PersonalSettingsPanel *>()->open(QStringLiteral("1000001"));
        }
        QCoreApplication::processEvents();
        const QStringList found = japaneseOnScreen(&w);
        const QList<QWidget *> children = w.findChildren<QWidget *>();
        // Without this check the test would also pass if the panel never opened and the scan found
        // nothing. The match is on the exact class name, so a subclass would not count.
        const bool up = std::any_of(children.cbegin(), children.cend(), [&className](const QWidget *c) {
            return c->isVisible() && className == QLatin1String(c->metaObject()->className());
        });
        w.closeTiming();
        QVERIFY2(up, qPrintable(className));
        QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
    }

    // The words the Japanese voice says stay as typed, but the English run
    // greys them out and says why: its voice says its own words.
    void japaneseVoiceWords_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("English run") << true;
        QTest::newRow("Japanese run") << false;
    }
    void japaneseVoiceWords()
    {
        QFETCH(bool, english);
        QTemporaryDir dir;
        Settings settings;
        TimingOptions options = recordedSpeech();
        // Only the spoken language differs between the two rows, and the window's language stays
        // English in both.
        options.language = english ? SpokenLanguage::English : SpokenLanguage::Japanese;
        TFprac w(settings, dir.path(), kMorning, options);
        openPage(w, TFprac::Setup);
        const QStringList words{"Edit3",   "Edperiod", "Edmito",    "Edpsbest",
                                "Edpbest", "Edabest",  "Edclapana", "Edclapanaz"};
        QStringList wrong;
        for (const QString &name : words) {
            auto *e = w.findChild<QLineEdit *>(name);
            // A field is wrong if it is missing, enabled in the English run or disabled in the
            // Japanese one, empty, has a Japanese tooltip, or has a tooltip in the Japanese run or
            // none in the English run. In the English run, for example, each field must be
            // disabled, keep its text and carry an English tooltip.
            if (!e || e->isEnabled() == english || e->text().isEmpty() || hasJapanese(e->toolTip()) ||
                e->toolTip().isEmpty() != !english)
                wrong << name;
        }
        // The typed words are left untouched: the field still shows the setting's value, not a
        // translation of it.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Edmito"))->text(), settings.Mitouroku);
        w.closeTiming();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
    }

    void dialogSpeaksEnglish()
    {
        Settings settings;
        TFimg pictures(settings);
        TFpassw password;
        // The two dialogs are built on their own, without a timing window. The first failing
        // dialog ends the test, so the second one is then not checked.
        for (QWidget *dialog : std::initializer_list<QWidget *>{&pictures, &password}) {
            dialog->show();
            const QStringList found = japaneseOnScreen(dialog);
            QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
        }
    }
};

QTEST_MAIN(TestEnglishPages)
#include "tst_englishpages.moc"
