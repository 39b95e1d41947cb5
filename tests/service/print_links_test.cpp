// Print links: checking the pieces of a print reply and building the report server's address.

#include "core/failures.h"
#include "outcome.h"
#include "service/print_links.h"
#include "test_registry.h"

#include <QTest>

namespace {

TextMap printFields()
{
    return {
        {"Servidor", "reports.example"}, {"Relatorio", "FT"}, {"Empresa", "01"}, {"Documento", "123"},
        {"Tipo_Documento", "FAC"},       {"Pais", "PT"},      {"Sessao", "abc"}, {"Codigo_Lingua", "pt-PT"}};
}

QString link(const TextMap &fields)
{
    try {
        return documentPrintUri(fields).toString(QUrl::FullyEncoded);
    } catch (const FormatFailure &failure) {
        return QStringLiteral("format: ") + failure.message();
    }
}

} // namespace

class PrintLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void printUri_data()
    {
        QTest::addColumn<TextMap>("fields");
        QTest::addColumn<QString>("expected");
        const TextMap base = printFields();
        QTest::newRow("example") << base
                                 << QStringLiteral(
                                        "https://reports.example?s=abc&e=01&t=FAC&d=123&p=PT&c=pt-PT&r=FT");
        QTest::newRow("port and path kept")
            << base.with("Servidor", " HTTPS://reports.example:8443/r/print ")
            << QStringLiteral(
                   "https://reports.example:8443/r/print?s=abc&e=01&t=FAC&d=123&p=PT&c=pt-PT&r=FT");
        QTest::newRow("values form-encoded, not re-trimmed")
            << base.with("Sessao", " a b").with("Documento", QString::fromUtf16(u"FT 1/2+3&\u00e7~"))
            << QStringLiteral(
                   "https://reports.example?s=+a+b&e=01&t=FAC&d=FT+1%2F2%2B3%26%C3%A7~&p=PT&c=pt-PT&r=FT");
        QTest::newRow("plain http") << base.with("Servidor", "http://reports.example")
                                    << QStringLiteral("format: Invalid HTTPS print server");
        QTest::newRow("query already there") << base.with("Servidor", "reports.example/p?x=1")
                                             << QStringLiteral("format: Invalid HTTPS print server");
        QTest::newRow("fragment") << base.with("Servidor", "reports.example/p#x")
                                  << QStringLiteral("format: Invalid HTTPS print server");
        QTest::newRow("user info") << base.with("Servidor", "https://me@reports.example")
                                   << QStringLiteral("format: Invalid HTTPS print server");
        QTest::newRow("blank server")
            << base.with("Servidor", "  ") << QStringLiteral("format: Invalid HTTPS print server");
        TextMap noServer = base;
        noServer.remove(u"Servidor");
        QTest::newRow("no server") << noServer << QStringLiteral("format: Invalid HTTPS print server");
        QTest::newRow("blank country")
            << base.with("Pais", "  ") << QStringLiteral("format: Incomplete print response: Pais");
        QTest::newRow("first blank reported") << base.with("Sessao", "").with("Empresa", "")
                                              << QStringLiteral("format: Incomplete print response: Empresa");
        TextMap noReport = base;
        noReport.remove(u"Relatorio");
        QTest::newRow("missing report before a bad server")
            << noReport.with("Servidor", "http://x")
            << QStringLiteral("format: Incomplete print response: Relatorio");
        QTest::newRow("no language code") << [&] {
            TextMap t = base;
            t.remove(u"Codigo_Lingua");
            return t;
        }() << QStringLiteral("https://reports.example?s=abc&e=01&t=FAC&d=123&p=PT&c=&r=FT");
    }

    void printUri()
    {
        QFETCH(TextMap, fields);
        QFETCH(QString, expected);
        QCOMPARE(link(fields), expected);
    }

    void financeLocale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("tag");
        const char *table[][2]
            = {{"NL", "nl-NL"}, {"GA", "ga-IE"}, {"SV", "sv-SE"}, {"DA", "da-DK"}, {"FI", "fi-FI"},
               {"NB", "nb-NO"}, {"GB", "en-GB"}, {"US", "en-US"}, {"GL", "gl-ES"}, {"CA", "ca-ES"},
               {"EU", "eu-ES"}, {"ES", "es-ES"}, {"FR", "fr-FR"}, {"DE", "de-DE"}, {"IT", "it-IT"},
               {"BR", "pt-BR"}, {"PT", "pt-PT"}, {"XX", "pt-PT"}, {"", "pt-PT"},   {"gb", "pt-PT"}};
        for (const auto &[code, tag] : table)
            QTest::newRow(*code ? code : "empty") << QString::fromLatin1(code) << QString::fromLatin1(tag);
    }

    void financeLocale()
    {
        QFETCH(QString, code);
        QFETCH(QString, tag);
        QCOMPARE(::financeLocale(code), tag);
    }
};

BALIMOR_TEST_CLASS(PrintLinksTest)
#include "print_links_test.moc"
