// The printable pages of the finance screen, read back with pdftotext: a long statement keeps every line
// once, its heading on every page and "n / N" right at the foot of each; money stands right-aligned in the
// language's format; the company, the period and the address searched are on the first page.

#include "finance/current_account_rows.h"
#include "finance/finance_pdf.h"
#include "test_registry.h"
#include "texts/finance_texts.h"
#include "ui/pdf_pages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

Row line(const QString &document, const QString &description, const QString &debit, const QString &credit,
         bool system = false)
{
    return Row {{QStringLiteral("Empresa"), QStringLiteral("01")},
                {QStringLiteral("Documento"), document},
                {QStringLiteral("Descricao"), description},
                {QStringLiteral("Sistema"), system ? QStringLiteral("1") : QStringLiteral("0")},
                {QStringLiteral("Data_Movimento"), QStringLiteral("2026-10-02T00:00:00")},
                {QStringLiteral("Valor_Debito"), debit},
                {QStringLiteral("Valor_Credito"), credit}};
}

// A statement of count documents between the service's opening and closing lines; every document's
// description carries its own number, some long enough to wrap in their column.
Rows statement(int count)
{
    Rows rows {line(QStringLiteral("-1"), QStringLiteral("Saldo anterior"), QStringLiteral("1500,00"),
                    QStringLiteral("0"), true)};
    for (int i = 1; i <= count; ++i) {
        QString description = QStringLiteral("Fatura FT-%1").arg(i, 6, 10, QLatin1Char('0'));
        if (i % 37 == 0)
            description
                += QStringLiteral(" — transporte de paletes de Leixões para Valência com escala em Madrid");
        rows.append(line(QString::number(100000 + i), description,
                         i % 3 ? QStringLiteral("%1,%2").arg(1000 + i).arg(i % 100, 2, 10, QLatin1Char('0'))
                               : QStringLiteral("0"),
                         i % 3 ? QStringLiteral("0") : QStringLiteral("250,5")));
    }
    rows.append(line(QStringLiteral("0"), QStringLiteral("Saldo final"), QStringLiteral("0"),
                     QStringLiteral("0"), true));
    return currentAccountRows(rows);
}

FinancePdf::Input input(const Rows &rows, const QString &language)
{
    FinancePdf::Input in;
    in.rows = rows;
    in.debt = false;
    in.language = language;
    in.company = QStringLiteral("Transportes Ribeiro & Filhos, Lda.");
    in.start = QStringLiteral("2026-09-16");
    in.end = QStringLiteral("2026-12-17");
    in.address = QStringLiteral("Rua do Freixo 1071, Porto");
    in.made = QDateTime(QDate(2026, 12, 17), QTime(10, 31));
    return in;
}

// The text of the pages as pdftotext lays it out, one entry per page.
QStringList pagesOf(const QByteArray &pdf, const QStringList &options = {QStringLiteral("-layout")})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), options + QStringList {path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class FinancePdfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void longStatement();
    void moneyRightAlignedInTheLanguage_data();
    void moneyRightAlignedInTheLanguage();
    void firstPageSaysWhatItIs();
    void fileNameOfTheScreenAndPeriod_data();
    void fileNameOfTheScreenAndPeriod();
};

void FinancePdfTest::initTestCase()
{
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    QVERIFY2(probe.waitForFinished(10000), "pdftotext (poppler-utils) is needed: scripts/setup installs it");
}

void FinancePdfTest::longStatement()
{
    const Rows rows = statement(300);
    const PdfPages::Rendered rendered
        = PdfPages::render(FinancePdf::document(input(rows, QStringLiteral("PT"))));
    QVERIFY(rendered.pdf.startsWith("%PDF-"));
    const QStringList pages = pagesOf(rendered.pdf);
    QCOMPARE(pages.size(), rendered.pages);
    QVERIFY2(pages.size() >= 5, qPrintable(QString::number(pages.size())));

    const QString all = pages.join(u'\f');
    // Every document once: none lost at a page break, none drawn twice.
    for (int i = 1; i <= 300; ++i) {
        const QString number = QStringLiteral("FT-%1").arg(i, 6, 10, QLatin1Char('0'));
        QVERIFY2(all.count(number) == 1,
                 qPrintable(number + QStringLiteral(": ") + QString::number(all.count(number))));
    }
    QCOMPARE(all.count(QStringLiteral("Saldo anterior")), 1);
    QCOMPARE(all.count(QStringLiteral("Saldo final")), 1);

    const FinanceTexts texts(QStringLiteral("PT"));
    // pdftotext's layout closes up the narrow gaps around the slash, which the page has.
    static const QRegularExpression pageNumber(QStringLiteral("\\b(\\d+) ?/ ?(\\d+)\\b"));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        // The heading row on every page, each heading once.
        for (const char16_t *key : {u"date", u"description", u"debit", u"credit", u"balance"})
            QVERIFY2(page.contains(texts.text(key)),
                     qPrintable(QStringLiteral("page %1 lacks %2").arg(p + 1).arg(texts.text(key))));
        // "n / N" once on every page, n counting up.
        QStringList numbers;
        for (auto it = pageNumber.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            numbers.append(m.captured(1) + QStringLiteral(" / ") + m.captured(2));
        }
        QCOMPARE(numbers, QStringList {QStringLiteral("%1 / %2").arg(p + 1).arg(pages.size())});
    }
}

void FinancePdfTest::moneyRightAlignedInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("amount"); // the debit of the 10th document, 1010,10, as shown
    QTest::newRow("GB") << "GB"
                        << "1,010.10";
    QTest::newRow("FI") << "FI" << QString::fromUtf8("1\u00a0010,10");
    QTest::newRow("PT") << "PT" << QString::fromUtf8("1\u00a0010,10");
}

void FinancePdfTest::moneyRightAlignedInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, amount);
    const Rows rows = statement(60);
    QCOMPARE(financialAmount(QStringLiteral("1010,10"), language), amount);
    const QByteArray pdf = PdfPages::render(FinancePdf::document(input(rows, language))).pdf;
    // The words with their boxes: every amount of the balance column ends at the same right edge.
    const QString boxes = pagesOf(pdf,
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                   QStringLiteral("-l"), QStringLiteral("1")})
                              .join(QString());
    QVERIFY(!boxes.isEmpty());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""
                       " yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<double> rightEdges;
    bool amountFound = false;
    for (const Row &row : rows.mid(1, 30)) {
        const QString balance = financialAmount(row.value(u"Subtotal"), language);
        // The part after the grouping blank (a no-break space in PT and FI), which pdftotext splits at.
        const QString last = balance.section(QRegularExpression(QStringLiteral("[^0-9.,-]")), -1);
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(3).endsWith(last.toHtmlEscaped()) && m.captured(2).toDouble() > 480) {
                rightEdges.append(m.captured(2).toDouble());
                break;
            }
        }
    }
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        amountFound = amountFound || m.captured(3).endsWith(amount.section(u'\u00a0', -1));
    }
    QVERIFY(amountFound);
    QVERIFY2(rightEdges.size() >= 10, qPrintable(QString::number(rightEdges.size())));
    const auto [low, high] = std::minmax_element(rightEdges.begin(), rightEdges.end());
    QVERIFY2(*high - *low < 0.5, qPrintable(QStringLiteral("%1 .. %2").arg(*low).arg(*high)));
    // And the right edge is the table's: past the middle of the page.
    QVERIFY(*low > 500);
}

void FinancePdfTest::firstPageSaysWhatItIs()
{
    const QStringList pages
        = pagesOf(PdfPages::render(FinancePdf::document(input(statement(3), QStringLiteral("GB")))).pdf);
    QCOMPARE(pages.size(), 1);
    const QString page = pages.constFirst();
    QVERIFY(page.contains(QStringLiteral("Transportes Ribeiro & Filhos, Lda.")));
    QVERIFY(page.contains(FinanceTexts(QStringLiteral("GB")).text(u"statement")));
    QVERIFY(page.contains(QStringLiteral("Period: 2026-09-16 – 2026-12-17")));
    QVERIFY(page.contains(QStringLiteral("Rua do Freixo 1071, Porto")));
    QVERIFY(page.contains(QStringLiteral("Printed on 2026-12-17 10:31")));
    QVERIFY(page.contains(QStringLiteral("EUR · 3 movements")));
    QVERIFY(page.contains(QStringLiteral("1/1")) || page.contains(QStringLiteral("1 / 1")));
}

void FinancePdfTest::fileNameOfTheScreenAndPeriod_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("debt");
    QTest::addColumn<QString>("name");
    QTest::newRow("PT statement") << "PT" << false << "conta-corrente-2026-09-16-2026-12-17.pdf";
    QTest::newRow("PT debt") << "PT" << true << "documentos-em-divida-2026-09-16-2026-12-17.pdf";
    QTest::newRow("GB statement") << "GB" << false << "current-account-2026-09-16-2026-12-17.pdf";
}

void FinancePdfTest::fileNameOfTheScreenAndPeriod()
{
    QFETCH(QString, language);
    QFETCH(bool, debt);
    QFETCH(QString, name);
    QCOMPARE(FinancePdf::fileName(language, debt, QStringLiteral("2026-09-16"), QStringLiteral("2026-12-17")),
             name);
}

BALIMOR_TEST_CLASS(FinancePdfTest)
#include "tst_finance_pdf.moc"
