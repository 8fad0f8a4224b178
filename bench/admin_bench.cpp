// How long a password check and a password change hold the window: both run
// on the user-interface thread when Enter is pressed on a panel.
#include "admin/adminpassword.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main()
{
    QTemporaryDir dir;
    AdminPassword pw(dir.path());
    constexpr int kRounds = 5;
    QElapsedTimer t;

    t.start();
    for (int i = 0; i < kRounds; ++i)
        pw.change(QStringLiteral("Pit-%1").arg(i));
    const double changeMs = double(t.elapsed()) / kRounds;

    t.restart();
    int accepted = 0;
    for (int i = 0; i < kRounds; ++i)
        accepted += pw.check(i % 2 ? QStringLiteral("Pit-4") : QStringLiteral("wrong")).accepted;
    const double checkMs = double(t.elapsed()) / kRounds;

    t.restart();
    for (int i = 0; i < kRounds; ++i)
        pw.check(QStringLiteral("tarumobex"));
    const double masterMs = double(t.elapsed()) / kRounds;

    std::printf("password change: %.1f ms\n", changeMs);
    std::printf("password check (stored hash): %.1f ms (%d of %d accepted)\n", checkMs, accepted, kRounds);
    std::printf("master password check: %.3f ms\n", masterMs);
    return 0;
}
