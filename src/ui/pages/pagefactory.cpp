#include "ui/pages/pagefactory.h"

#include "live/runningday.h"
#include "ui/pages/measurementpage.h"
#include "ui/pages/placeholderpage.h"
#include "ui/pages/resultspage.h"
#include "ui/pages/startpage.h"

namespace {

struct PageInfo {
    PageId id;
    const char *caption;
};

constexpr PageInfo kPages[] = {
    {PageId::Measurement, "計測"},   {PageId::Setup, "設定"},
    {PageId::Print, "印刷"},         {PageId::Admin1, "管理１"},
    {PageId::Results, "計測データ"}, {PageId::Admin2, "管理２"},
    {PageId::Riders, "ﾕｰｻﾞｰ登録"},   {PageId::PrintRuns, "印刷連続Lap"},
};

TimingPage *makePage(PageId id, RunningDay *day)
{
    if (!day)
        return nullptr;
    switch (id) {
    case PageId::Measurement:
        return new MeasurementPage(day->settings(), day->controller());
    case PageId::Results:
        return new ResultsPage(day->settings(), day->controller());
    default:
        return nullptr;
    }
}

} // namespace

QList<TimingPage *> makeTimingPages(RunningDay *day)
{
    QList<TimingPage *> pages{new StartPage};
    for (const PageInfo &p : kPages) {
        TimingPage *page = makePage(p.id, day);
        pages.append(page ? page : new PlaceholderPage(p.id, QString::fromUtf8(p.caption)));
    }
    return pages;
}
