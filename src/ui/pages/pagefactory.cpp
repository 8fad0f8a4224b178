/*
 * Builds the timing window's pages from a running day: a start page first, then one page for each
 * entry of kPages in that table's order. Wherever makePage yields nothing, a placeholder showing
 * the translated caption takes the slot. Once all pages exist, the few links between pages are
 * wired. Each link is made only when both of its pages could be found in the list.
 */
#include "ui/pages/pagefactory.h"

#include "live/livelists.h"
#include "live/runningday.h"
#include "live/timingcontroller.h"
#include "ui/pages/admin1page.h"
#include "ui/pages/admin2page.h"
#include "ui/pages/clapprintpage.h"
#include "ui/pages/healthpage.h"
#include "ui/pages/measurementpage.h"
#include "ui/pages/placeholderpage.h"
#include "ui/pages/printpage.h"
#include "ui/pages/registrationpage.h"
#include "ui/pages/resultspage.h"
#include "ui/pages/riderannouncelist.h"
#include "ui/pages/setuppage.h"
#include "ui/pages/startpage.h"

#include <QCoreApplication>

namespace {

struct PageInfo {
    PageId id;
    const char *caption;
};

// This is the menu order after the start page. Captions are only marked for translation here and
// are translated when a placeholder needs them.
constexpr PageInfo kPages[] = {
    {PageId::Measurement, QT_TRANSLATE_NOOP("PageFactory", "計測")},
    {PageId::Setup, QT_TRANSLATE_NOOP("PageFactory", "設定")},
    {PageId::Print, QT_TRANSLATE_NOOP("PageFactory", "印刷")},
    {PageId::Admin1, QT_TRANSLATE_NOOP("PageFactory", "管理１")},
    {PageId::Results, QT_TRANSLATE_NOOP("PageFactory", "計測データ")},
    {PageId::Admin2, QT_TRANSLATE_NOOP("PageFactory", "管理２")},
    {PageId::Riders, QT_TRANSLATE_NOOP("PageFactory", "ﾕｰｻﾞｰ登録")},
    {PageId::PrintRuns, QT_TRANSLATE_NOOP("PageFactory", "印刷連続Lap")},
    {PageId::Health, QT_TRANSLATE_NOOP("PageFactory", "デコーダー状態")},
};

TimingPage *makePage(PageId id, RunningDay *day)
{
    // Every page built here needs a day, so without one all of them become placeholders.
    if (!day)
        return nullptr;
    switch (id) {
    case PageId::Measurement:
        return new MeasurementPage(day->settings(), day->controller(), day->lists());
    case PageId::Results:
        return new ResultsPage(day->settings(), day->controller(), day->lists());
    case PageId::Setup:
        return new SetupPage(day->settings(), day->controller(), day->language());
    case PageId::Admin1:
        return new Admin1Page(*day);
    case PageId::Admin2:
        return new Admin2Page(*day);
    case PageId::Riders:
        return new RegistrationPage(day->db(), day->dataDir());
    case PageId::Print:
        return new PrintPage(*day);
    case PageId::PrintRuns:
        return new ClapPrintPage(*day);
    case PageId::Health:
        return new HealthPage(day->controller());
    // An id not handled above also falls back to a placeholder in makeTimingPages.
    default:
        return nullptr;
    }
}

} // namespace

QList<TimingPage *> makeTimingPages(RunningDay *day)
{
    // The start page comes first and is built even without a day, in which case it gets a null web
    // pointer.
    QList<TimingPage *> pages{new StartPage(day ? &day->web() : nullptr)};
    for (const PageInfo &p : kPages) {
        TimingPage *page = makePage(p.id, day);
        if (!page)
            page = new PlaceholderPage(p.id, QCoreApplication::translate("PageFactory", p.caption));
        pages.append(page);
    }
    // PG1 on "設定" picks a transponder into "ﾕｰｻﾞｰ登録".
    auto *setup = findPage<SetupPage>(pages, PageId::Setup);
    auto *registration = findPage<RegistrationPage>(pages, PageId::Riders);
    // The connection is made only when both lookups return a page.
    if (setup && registration)
        QObject::connect(setup->riderList(), &RiderAnnounceList::picked, registration, &RegistrationPage::pick);
    // A rider saved on "管理１" renames the passings of the running day and of
    // the day "印刷" selects first.
    auto *admin1 = findPage<Admin1Page>(pages, PageId::Admin1);
    auto *print = findPage<PrintPage>(pages, PageId::Print);
    if (admin1 && print)
        admin1->setPassingDay([print] { return print->rangeStart(); });
    return pages;
}
