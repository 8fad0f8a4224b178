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
