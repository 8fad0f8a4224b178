// How long a password check and a password change hold the window: both run
// on the user-interface thread when Enter is pressed on a panel. Then how long
// a backup of a big database does (argument: its size in MB, 250 by default).
#include "admin/adminpassword.h"
#include "backupstall.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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

    backupStall(argc > 1 ? QByteArray(argv[1]).toDouble() : 250);
    return 0;
}
