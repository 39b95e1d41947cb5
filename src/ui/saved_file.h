#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Files that Balimor writes where the partner chose: the paths a save dialog gives, file names made from
// a screen's words, and writing through a temporary file that is renamed into place once complete.
namespace SavedFile {

// The local path of what a save dialog (a file URL) or a caller (a plain path) gives; empty for anything
// else (another scheme, an empty text).
QString localPath(const QString &pathOrUrl);

// Writes bytes to path through a temporary file in the same folder, renamed into place once all is
// written. False when that fails; then no file was made, and a file already at path is unchanged.
bool write(const QString &path, const QByteArray &bytes);

// A file name made of a screen's words and the parts after them: "Conta corrente", "2026-09-16" and
// "pdf" give "conta-corrente-2026-09-16.pdf". Letters lose their accents, anything but letters and
// digits becomes one "-"; a part that leaves nothing is skipped.
QString fileName(const QStringList &parts, const QString &suffix);

// A name for a file that comes from outside (an attachment's name as the service gives it): folders,
// control characters and characters that file systems refuse are taken out, and the suffix is added when
// it is not there. An empty result becomes fallback.
QString safeName(const QString &name, const QString &fallback, const QString &suffix);

// The partner's documents folder, or the home folder when there is none.
QString documentsFolder();

// Where a save dialog first proposes a file of this name: the partner's documents folder (the home
// folder when there is none).
QUrl proposal(const QString &fileName);

} // namespace SavedFile
