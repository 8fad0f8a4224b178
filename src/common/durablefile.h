#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes a whole file so that a power cut leaves either the old file or the new
// one, never a half-written one: temporary file, flush to disk, rename, then
// flush the folder so the rename itself survives.
// `permissions`, when given, are set before anything is written, so a secret
// is never readable by others, not even for a moment.
// Returns an empty string on success, else the reason in words.
QString writeFileDurably(const QString &path, const QByteArray &contents, QFileDevice::Permissions permissions = {});

// Flushes the folder itself to disk, so a file just created or renamed in it
// survives a power cut. False when the folder cannot be synced.
bool syncFolder(const QString &dir);
