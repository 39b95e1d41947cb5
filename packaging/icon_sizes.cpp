// Renders the logo at the sizes of the hicolor icon theme.
//
//   balimor-icon-sizes <logo.png> <folder> <size>...
//
// Writes <folder>/<size>.png for each size; the logo is square, and each size is scaled straight from it
// with an area-averaging filter so the small ones stay crisp.

#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: balimor-icon-sizes <logo.png> <folder> <size>...\n", stderr);
        return 2;
    }
    const QImage logo(QString::fromLocal8Bit(argv[1]));
    if (logo.isNull()) {
        std::fprintf(stderr, "balimor-icon-sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "balimor-icon-sizes: cannot make %s\n", argv[2]);
        return 1;
    }
    const QImage source = logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > source.width() || size > source.height()) {
            std::fprintf(stderr, "balimor-icon-sizes: no icon of %s pixels from a %dx%d logo\n", argv[i],
                         source.width(), source.height());
            return 1;
        }
        const QImage icon = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(size));
        if (!icon.save(file, "PNG")) {
            std::fprintf(stderr, "balimor-icon-sizes: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
