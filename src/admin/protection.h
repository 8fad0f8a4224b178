#pragma once

#include <QString>

struct Settings;

// The pages that a password panel can cover.
enum class GuardedPage { Measurement, Setup, Print, Admin1, Admin2, PrintRuns };

namespace Protection {

// Whether showing the page asks for the administrator password now. The two
// administration pages always ask; the others when their flag is set.
bool asksPassword(GuardedPage page, const Settings &settings);

// Whether the page covers itself again as soon as the focus leaves it.
bool recoversOnFocusLoss(GuardedPage page);

// The exit lock: "閉じる" asks for the password first.
bool exitLocked(const Settings &settings);

// The password change goes ahead only when both boxes hold the same text.
bool changeAllowed(const QString &first, const QString &second);

} // namespace Protection
