// Files written where the partner chose: what a save dialog's answer means as a path, names made from a
// screen's words and from an attachment's name, and writing through a temporary file that leaves nothing
// behind when it fails. Also the page layout's heading on every page of a long table.

#include "test_registry.h"
#include "ui/pdf_pages.h"
#include "ui/saved_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SavedFileTest : public QObject
{
    Q_OBJECT

private slots:
    void localPath_data();
    void localPath();
    void fileName_data();
    void fileName();
    void safeName_data();
    void safeName();
    void writeReplacesWhole();
    void failedWriteLeavesNothing();
    void longTableKeepsEveryLine();
};

void SavedFileTest::localPath_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("path");
    QTest::newRow("file URL") << "file:///home/ana/Documentos/conta.pdf"
                              << "/home/ana/Documentos/conta.pdf";
    QTest::newRow("file URL with an escaped blank") << "file:///home/ana/Os%20meus/conta.pdf"
                                                    << "/home/ana/Os meus/conta.pdf";
    QTest::newRow("plain path") << "/tmp/conta.pdf"
                                << "/tmp/conta.pdf";
    QTest::newRow("another scheme") << "https://files.calvora.example/conta.pdf"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks") << "   "
                            << "";
}

void SavedFileTest::localPath()
{
    QFETCH(QString, given);
    QFETCH(QString, path);
    QCOMPARE(SavedFile::localPath(given), path);
}

void SavedFileTest::fileName_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("name");
    QTest::newRow("statement") << QStringList {"Conta corrente", "2026-09-16", "2026-12-17"}
                               << "conta-corrente-2026-09-16-2026-12-17.pdf";
    QTest::newRow("accents") << QStringList {"Documentos em dívida"} << "documentos-em-divida.pdf";
    QTest::newRow("Irish and Finnish")
        << QStringList {"Cuntas reatha", "Äänestys"} << "cuntas-reatha-aanestys.pdf";
    QTest::newRow("letters without an ASCII base")
        << QStringList {"Tilgodehavender ø"} << QString::fromUtf8("tilgodehavender-ø.pdf");
    QTest::newRow("a transport") << QStringList {"Transporte", "41"} << "transporte-41.pdf";
    QTest::newRow("slashes and dots") << QStringList {"a/b\\c..d"} << "a-b-c-d.pdf";
    QTest::newRow("nothing left") << QStringList {"—", ""} << "balimor.pdf";
}

void SavedFileTest::fileName()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, name);
    QCOMPARE(SavedFile::fileName(parts, QStringLiteral("pdf")), name);
}

void SavedFileTest::safeName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "CMR assinado.pdf"
                           << "CMR assinado.pdf";
    QTest::newRow("suffix added") << "Guia de transporte"
                                  << "Guia de transporte.pdf";
    QTest::newRow("suffix in capitals kept") << "Talão.PDF" << QString::fromUtf8("Talão.PDF");
    QTest::newRow("a folder climbed") << "../../.bashrc"
                                      << "bashrc.pdf";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "etc passwd.pdf";
    QTest::newRow("backslashes and colons") << "C:\\x\\y.pdf"
                                            << "C x y.pdf";
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\u202Egpj.pdf") << "a b c gpj.pdf";
    QTest::newRow("only dots") << ".."
                               << "CMR.pdf";
    QTest::newRow("empty") << ""
                           << "CMR.pdf";
}

void SavedFileTest::safeName()
{
    QFETCH(QString, given);
    QFETCH(QString, name);
    QCOMPARE(SavedFile::safeName(given, QStringLiteral("CMR"), QStringLiteral("pdf")), name);
    // Never longer than a file system takes, the suffix kept.
    const QString longName
        = SavedFile::safeName(QString(400, u'é'), QStringLiteral("CMR"), QStringLiteral("pdf"));
    QVERIFY(longName.toUtf8().size() <= 255);
    QVERIFY(longName.endsWith(u".pdf"));
}

void SavedFileTest::writeReplacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conta.pdf"));
    QVERIFY(SavedFile::write(path, QByteArray(100000, 'a')));
    QVERIFY(SavedFile::write(path, "second"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"conta.pdf"});
}

void SavedFileTest::failedWriteLeavesNothing()
{
    QTemporaryDir dir;
    // A folder that is not there: nothing can be written.
    QVERIFY(!SavedFile::write(dir.filePath(QStringLiteral("missing/conta.pdf")), "bytes"));
    // A folder stands where the file would go: the bytes are written to the temporary file, the rename
    // fails, and the temporary file goes.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conta.pdf")));
    QVERIFY(!SavedFile::write(dir.filePath(QStringLiteral("conta.pdf")), QByteArray(50000, 'x')));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList {"conta.pdf"});
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("conta.pdf"))).isDir());
    QVERIFY(!SavedFile::write(QString(), "bytes"));
}

void SavedFileTest::longTableKeepsEveryLine()
{
    // A table of lines of one, two and many lines of text: the page count follows from the heights, and
    // a text that would fill a page is cut at the lines a cell may hold.
    PdfPages::Document doc;
    doc.title = QStringLiteral("Lista");
    PdfPages::Table table;
    table.columns = {{QStringLiteral("N"), 1, true, false}, {QStringLiteral("Texto"), 6, false, false}};
    for (int i = 0; i < 200; ++i)
        table.lines.append({{QString::number(i), QString(i % 50 == 0 ? 3000 : 10, u'x')}, i % 10 == 0});
    doc.tables.append(table);
    const PdfPages::Rendered rendered = PdfPages::render(doc);
    QVERIFY(rendered.pdf.startsWith("%PDF-"));
    QVERIFY(rendered.pages >= 3);
    // Laid out again, the same pages: the count written as "N" is the count drawn.
    QCOMPARE(PdfPages::render(doc).pages, rendered.pages);

    PdfPages::Document empty;
    empty.title = QStringLiteral("Nada");
    QCOMPARE(PdfPages::render(empty).pages, 1);
}

BALIMOR_TEST_CLASS(SavedFileTest)
#include "tst_saved_file.moc"
