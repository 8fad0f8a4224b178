#pragma once

#include <QString>

class DbError;
class QWidget;

// A database failure as staff read it: what could not be done and what to do,
// in Japanese; the engine's words behind "詳細を表示…" for support.
void showDbError(QWidget *parent, const QString &what, const DbError &error);
