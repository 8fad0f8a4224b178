#pragma once

#include <QString>

class RunningDay;

// "ライブ表示 (LAN)" on "管理２": the box, its port and the running day's view.
namespace LiveViewSwitch {

// The port as typed: a whole number 1–65535. Empty when taken (into `port`),
// else the message to show.
QString parsePort(const QString &text, quint16 *port);

// The box ticked (`on`) or cleared, with the port as typed: the view is
// served there at once, or stopped. A port already served is left alone, so
// the phones stay connected. The settings follow what came of it — `WebOn` 1
// only while the view is served, `WebPort` the port it was served on (or, off,
// the one shown) — and are saved with the others. Empty, or why the view is
// not on, in words.
QString apply(RunningDay &day, bool on, const QString &portText);

// The port the page shows: the one served (`--web` may have chosen it), else
// the setting's.
QString shownPort(RunningDay &day);

} // namespace LiveViewSwitch
