#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that a power cut leaves either the old file or the new
// one, never a half-written one: temporary file, flush to disk, rename, then
// flush the folder so the rename itself survives.
// Returns an empty string on success, else the reason in words.
QString writeFileDurably(const QString &path, const QByteArray &contents);
