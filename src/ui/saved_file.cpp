#include "ui/saved_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace SavedFile {

QString localPath(const QString &pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(u"file:", Qt::CaseInsensitive)) {
        const QUrl url(text);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    // Anything else with a scheme ("https://...") is no place on this computer.
    const QUrl url(text);
    if (url.isValid() && url.scheme().size() > 1)
        return {};
    return QFileInfo(text).absoluteFilePath();
}

bool write(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // Renaming is the only way the file appears: a folder where that cannot be done gets nothing, rather
    // than a file written in place that a failure would leave half-written.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

// The part as words joined by "-": accents dropped (the letter's decomposition keeps its base), letters in
// lower case, every run of anything else one "-".
QString slug(const QString &part)
{
    const QString decomposed = part.normalized(QString::NormalizationForm_KD);
    QString out;
    bool gap = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // A letter without an ASCII base (ø, æ, ß) is kept as it is.
        if (c.isLetterOrNumber()) {
            if (gap && !out.isEmpty())
                out.append(u'-');
            out.append(c.toLower());
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

} // namespace

QString fileName(const QStringList &parts, const QString &suffix)
{
    QStringList words;
    for (const QString &part : parts) {
        const QString s = slug(part);
        if (!s.isEmpty())
            words.append(s);
    }
    QString out = words.join(u'-');
    if (out.isEmpty())
        out = QStringLiteral("balimor");
    return suffix.isEmpty() ? out : out + u'.' + suffix;
}

QString safeName(const QString &name, const QString &fallback, const QString &suffix)
{
    QString out;
    for (const QChar c : name) {
        // Folder separators and the characters that Windows-formatted drives refuse go; so do control
        // characters, which no file name should hold.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || QStringView(u"/\\:*?\"<>|").contains(c))
            out.append(u' ');
        else
            out.append(c);
    }
    out = out.simplified();
    // A name of dots alone ("..", ".") would name a folder; a leading dot would hide the file.
    while (out.startsWith(u'.') || out.startsWith(u' '))
        out.remove(0, 1);
    if (out.isEmpty())
        out = fallback;
    QString tail = suffix.isEmpty() ? QString() : u'.' + suffix;
    QString stem = out;
    // A suffix already there stays as it is written (".PDF").
    if (!tail.isEmpty() && out.endsWith(tail, Qt::CaseInsensitive)) {
        tail = out.right(tail.size());
        stem = out.chopped(tail.size());
    }
    if (stem.isEmpty())
        stem = fallback;
    // Most file systems take at most 255 bytes for a name.
    while (!stem.isEmpty() && (stem + tail).toUtf8().size() > 255)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    out = stem + tail;
    return out;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

QUrl proposal(const QString &fileName)
{
    return QUrl::fromLocalFile(QDir(documentsFolder()).filePath(fileName));
}

} // namespace SavedFile
