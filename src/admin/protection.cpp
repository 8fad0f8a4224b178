/*
 * Password-panel rules read from the settings: a page asks when its flag is nonzero, the two
 * administration pages always ask, and only Admin1 covers itself again on focus loss.
 */
#include "admin/protection.h"

#include "settings/settings.h"

namespace Protection {

bool asksPassword(GuardedPage page, const Settings &settings)
{
    switch (page) {
    case GuardedPage::Measurement:
        return settings.GDp2 != 0;
    case GuardedPage::Setup:
        return settings.GDp3 != 0;
    case GuardedPage::Print:
        return settings.GDp4 != 0;
    case GuardedPage::PrintRuns:
        return settings.GDp5 != 0;
    case GuardedPage::Admin1:
    case GuardedPage::Admin2:
        return true;
    }
    // Reached only for a value outside the enumerators, which then asks too.
    return true;
}

bool recoversOnFocusLoss(GuardedPage page)
{
    return page == GuardedPage::Admin1;
}

bool exitLocked(const Settings &settings)
{
    return settings.CEnd != 0;
}

bool changeAllowed(const QString &first, const QString &second)
{
    // Exact comparison: two empty boxes also count as matching.
    return first == second;
}

} // namespace Protection
