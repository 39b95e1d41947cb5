#include "service/soap_client.h"
#include "text_table_check.h"
#include "texts/client_settings_texts.h"
#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/finance_table_texts.h"
#include "texts/file_texts.h"
#include "texts/languages.h"
#include "texts/login_texts.h"
#include "texts/navigation_texts.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "texts/table_texts.h"

#include <QSet>
#include <QTest>

namespace {

// Every text of a table in one language, fetched through the table's own lookup.
QStringList lookedUp(const QString &table, const QString &language)
{
    QStringList out;
    const auto byKey = [&](const auto &texts, const auto &keys) {
        for (const auto *k : keys)
            out.append(texts[QStringView(k)]);
    };
    if (table == u"ClientTexts")
        byKey(ClientTexts(language), ClientTexts::keys());
    else if (table == u"RequestTexts")
        byKey(RequestTexts(language), RequestTexts::keys());
    else if (table == u"PartnerTexts")
        byKey(PartnerTexts(language), PartnerTexts::keys());
    else if (table == u"StatusTexts")
        byKey(StatusTexts(language), StatusTexts::keys());
    else if (table == u"LoginTexts") {
        for (int i = 0; i < int(LoginTexts::count); ++i)
            out.append(LoginTexts(language)[i]);
    } else if (table == u"ClientSettingsTexts") {
        for (int i = 0; i < int(ClientSettingsTexts::size); ++i)
            out.append(ClientSettingsTexts(language)[i]);
    }
    return out;
}

// The texts a table stores for a code, straight from its data.
QStringList stored(const QString &table, const QString &code)
{
    const auto entry = [&](auto span, std::size_t count) {
        QStringList out;
        for (const auto &e : span) {
            if (code == QStringView(e.code)) {
                for (std::size_t i = 0; i < count; ++i)
                    out.append(QString::fromUtf16(e.texts[i]));
            }
        }
        return out;
    };
    if (table == u"ClientTexts")
        return entry(ClientTexts::table(), ClientTexts::size);
    if (table == u"RequestTexts")
        return entry(RequestTexts::table(), RequestTexts::size);
    if (table == u"PartnerTexts")
        return entry(PartnerTexts::table(), PartnerTexts::size);
    if (table == u"StatusTexts")
        return entry(StatusTexts::table(), StatusTexts::size);
    if (table == u"LoginTexts")
        return entry(LoginTexts::table(), LoginTexts::count);
    if (table == u"ClientSettingsTexts")
        return entry(ClientSettingsTexts::table(), ClientSettingsTexts::size);
    return {};
}

Row row(const QString &description, const QString &state = {}, bool withDescription = true)
{
    Row r;
    r.insert(QStringLiteral("Agenda"), QStringLiteral("41"));
    if (withDescription)
        r.insert(QStringLiteral("Estado_Descricao"), description);
    if (!state.isEmpty())
        r.insert(QStringLiteral("Estado"), state);
    return r;
}

} // namespace

class TextsTest : public QObject
{
    Q_OBJECT

private slots:
    void languageCode_data();
    void languageCode();
    void locale_data();
    void locale();
    void languageList();
    void shownNumber_data();
    void shownNumber();

    void lookup_data();
    void lookup();
    void loginExtras_data();
    void loginExtras();
    void outOfRange();
    void requestTexts();

    void completeness_data();
    void completeness();
    void fileTextsFilled();
    void completenessCheckFindsFaults();
    void exportFileWords();

    void statusNormalized_data();
    void statusNormalized();
    void statusLabel_data();
    void statusLabel();
    void statusTranslatedKeys();
};

void TextsTest::languageCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    const QList<std::pair<const char *, const char *>> cases {
        {"pt-PT", "PT"}, {"pt_pt", "PT"}, {"pt-BR", "PT"}, {"BR", "BR"},    {"en", "GB"},    {"en-US", "US"},
        {"en_us", "US"}, {"EN-AU", "GB"}, {"ca-ES", "CA"}, {"ES-CA", "CA"}, {"es-ES", "ES"}, {"gl-ES", "GL"},
        {"ES-GL", "GL"}, {"ES-GA", "GL"}, {"ga-IE", "GA"}, {"eu-ES", "EU"}, {"EK", "EU"},    {"ES-EK", "EU"},
        {"ES-EU", "ES"}, {"", "PT"},      {"zz-ZZ", "ZZ"}, {"xx", "XX"},    {"nb_NO", "NB"}, {"GB", "GB"},
    };
    for (const auto &[text, code] : cases)
        QTest::newRow(*text ? text : "(empty)") << QString::fromUtf8(text) << QString::fromUtf8(code);
}

void TextsTest::languageCode()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(CustomerSoap::languageCode(text), code);
    QCOMPARE(RequestTexts(text).code(), code);
}

void TextsTest::locale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tag");
    QTest::newRow("GB") << "GB"
                        << "en-GB";
    QTest::newRow("en-GB") << "en-GB"
                           << "en-GB";
    QTest::newRow("US") << "US"
                        << "en-US";
    QTest::newRow("en-US") << "en-US"
                           << "en-US";
    QTest::newRow("BR") << "BR"
                        << "pt-BR";
    QTest::newRow("pt-BR reads PT") << "pt-BR"
                                    << "pt-PT";
    QTest::newRow("ZZ") << "ZZ"
                        << "pt-PT";
    QTest::newRow("empty") << ""
                           << "pt-PT";
    QTest::newRow("GA") << "GA"
                        << "ga-IE";
    QTest::newRow("NB") << "NB"
                        << "nb-NO";
    QTest::newRow("EK") << "EK"
                        << "eu-ES";
    QTest::newRow("ES-CA") << "ES-CA"
                           << "ca-ES";
    QTest::newRow("ES") << "es-ES"
                        << "es-ES";
}

void TextsTest::locale()
{
    QFETCH(QString, language);
    QFETCH(QString, tag);
    const QLocale locale = RequestTexts(language).locale();
    QCOMPARE(Languages::tag(locale), tag);
    QVERIFY(locale.language() != QLocale::C);
}

void TextsTest::languageList()
{
    QStringList codes;
    for (const auto &l : Languages::all) {
        const QString code = QString::fromUtf16(l.code);
        codes.append(code);
        // The tag offered in settings names the locale of its own code, and reduces back to that code.
        QCOMPARE(Languages::tag(Languages::locale(code)), QString::fromUtf16(l.tag));
        QCOMPARE(CustomerSoap::languageCode(QString::fromUtf16(l.tag)), code);
        QCOMPARE(Languages::find(code), &l);
        QVERIFY(!QStringView(l.name).isEmpty());
    }
    QCOMPARE(codes, Languages::codes());
    QCOMPARE(codes.join(u' '), QStringLiteral("PT ES GL EU CA GB FR DE IT NL GA SV DA FI NB"));
    QCOMPARE(QString::fromUtf16(Languages::all[14].name), QStringLiteral("Norsk bokmål"));
    QCOMPARE(Languages::find(u"US"), nullptr);
}

void TextsTest::shownNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("grouped, Portuguese") << "15600"
                                         << "PT" << QStringLiteral("15") + nbsp + QStringLiteral("600");
    QTest::newRow("amount, Portuguese") << "4728.86"
                                        << "PT"
                                        << "4728,86";
    QTest::newRow("amount, English") << "4728.86"
                                     << "GB"
                                     << "4,728.86";
    QTest::newRow("comma stored, German") << "1234567,5"
                                          << "DE"
                                          << "1.234.567,5";
    QTest::newRow("decimals kept") << "12.500"
                                   << "GB"
                                   << "12.500";
    QTest::newRow("negative") << "-3.5"
                              << "GB"
                              << "-3.5";
    QTest::newRow("blanks around") << " 42 "
                                   << "GB"
                                   << "42";
    QTest::newRow("not a number") << "abc"
                                  << "PT"
                                  << "abc";
    QTest::newRow("exponent") << "1e5"
                              << "GB"
                              << "1e5";
    QTest::newRow("two separators") << "1.234,5"
                                    << "GB"
                                    << "1.234,5";
    QTest::newRow("empty") << ""
                           << "PT"
                           << "";
    QTest::newRow("too long to read") << "1234567890123456"
                                      << "GB"
                                      << "1234567890123456";
}

void TextsTest::shownNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(Languages::shownNumber(stored, Languages::locale(code)), shown);
}

void TextsTest::lookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");

    // Tables that read US as GB and BR as PT.
    const QStringList aliased {"ClientTexts", "RequestTexts", "StatusTexts", "LoginTexts",
                               "ClientSettingsTexts"};
    const QList<std::pair<const char *, const char *>> aliasCases {
        {"en-US", "GB"}, {"US", "GB"},    {"en_us", "GB"}, {"BR", "PT"},    {"pt-BR", "PT"},
        {"ZZ", "PT"},    {"zz-ZZ", "PT"}, {"", "PT"},      {"en-GB", "GB"}, {"GB", "GB"},
        {"en", "GB"},    {"pt-PT", "PT"}, {"fr-FR", "FR"}, {"FR", "FR"},    {"ga-IE", "GA"},
        {"nb_NO", "NB"}, {"ES-CA", "CA"}, {"EK", "EU"},    {"ES-GA", "GL"}, {"de", "DE"},
    };
    for (const auto &table : aliased) {
        for (const auto &[language, entry] : aliasCases)
            QTest::addRow("%s %s", qPrintable(table), *language ? language : "(empty)")
                << table << QString::fromUtf8(language) << QString::fromUtf8(entry);
    }

    // PartnerTexts has no alias: US and BR fall to Portuguese like any unlisted code.
    const QList<std::pair<const char *, const char *>> plainCases {
        {"en-US", "PT"}, {"US", "PT"},    {"BR", "PT"},    {"pt-BR", "PT"}, {"ZZ", "PT"},
        {"en-GB", "GB"}, {"GB", "GB"},    {"en", "GB"},    {"EN-AU", "GB"}, {"fr-FR", "FR"},
        {"ga-IE", "GA"}, {"ES-CA", "CA"}, {"fi_FI", "FI"}, {"SV", "SV"},
    };
    for (const auto &[language, entry] : plainCases)
        QTest::addRow("PartnerTexts %s", language)
            << QStringLiteral("PartnerTexts") << QString::fromUtf8(language) << QString::fromUtf8(entry);
}

void TextsTest::lookup()
{
    QFETCH(QString, table);
    QFETCH(QString, language);
    QFETCH(QString, entry);
    const QStringList expected = stored(table, entry);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(lookedUp(table, language), expected);
}

void TextsTest::loginExtras_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("test");
    QTest::newRow("pt-PT") << "pt-PT"
                           << "Não foi possível entrar. Verifique os dados de acesso e a API."
                           << "Teste";
    QTest::newRow("en-GB") << "en-GB"
                           << "Unable to sign in. Check your credentials and API address."
                           << "Test";
    QTest::newRow("GB") << "GB"
                        << "Unable to sign in. Check your credentials and API address."
                        << "Test";
    // Without the alias, US and BR have no entry and take the fixed texts, as does any unlisted code.
    QTest::newRow("en-US") << "en-US"
                           << "Unable to sign in."
                           << "Test";
    QTest::newRow("BR") << "BR"
                        << "Unable to sign in."
                        << "Test";
    QTest::newRow("ZZ") << "ZZ"
                        << "Unable to sign in."
                        << "Test";
    QTest::newRow("pt-BR") << "pt-BR"
                           << "Não foi possível entrar. Verifique os dados de acesso e a API."
                           << "Teste";
    QTest::newRow("fi-FI") << "fi-FI"
                           << "Kirjautuminen epäonnistui. Tarkista käyttäjätunnuksesi ja API-osoite."
                           << "Testi";
}

void TextsTest::loginExtras()
{
    QFETCH(QString, language);
    QFETCH(QString, failed);
    QFETCH(QString, test);
    const LoginTexts texts(language);
    QCOMPARE(texts.failed(), failed);
    QCOMPARE(texts.test(), test);
}

void TextsTest::outOfRange()
{
    // Only listed keys and positions have texts; anything else reads empty instead of failing.
    QCOMPARE(ClientTexts("GB")[u"nope"], QString());
    QCOMPARE(RequestTexts("GB")[u"Title"], QString());
    QCOMPARE(PartnerTexts("GB")[u""], QString());
    QCOMPARE(StatusTexts("GB")[u"draft"], QString());
    QCOMPARE(LoginTexts("GB")[-1], QString());
    QCOMPARE(LoginTexts("GB")[int(LoginTexts::count)], QString()); // `failed` is not an index
    QCOMPARE(ClientSettingsTexts("GB")[int(ClientSettingsTexts::size)], QString());
    QCOMPARE(LoginTexts("GB")[10], QStringLiteral("Enter your user name and password."));
    QCOMPARE(ClientSettingsTexts("GB")[7], QStringLiteral("Notify when a new version is available"));
}

void TextsTest::requestTexts()
{
    QCOMPARE(RequestTexts("PT").withId(u"saved", u"123"), QStringLiteral("Rascunho #123 guardado."));
    QCOMPARE(RequestTexts("en-GB").withId(u"saved", u"123"), QStringLiteral("Draft #123 saved."));
    QCOMPARE(RequestTexts("US").withId(u"required", u"7"),
             QStringLiteral("Request #7 submitted. Awaiting registration by the carrier."));
    // An identifier that itself looks like a placeholder is put in once, not expanded again.
    QCOMPARE(RequestTexts("GB").withId(u"saved", u"{id}"), QStringLiteral("Draft #{id} saved."));
    QCOMPARE(RequestTexts("GB").withId(u"retry", u"9"), QStringLiteral("Try again"));
    for (const auto &l : Languages::all) {
        const RequestTexts texts(QString::fromUtf16(l.tag));
        QVERIFY2(texts.withId(u"saved", u"55").contains(u"#55"), qPrintable(texts.withId(u"saved", u"55")));
        QVERIFY(!texts.withId(u"required", u"55").contains(u"{id}"));
    }

    // The client texts hand out request texts of the same language.
    const RequestTexts fromClient = ClientTexts("en-US").request();
    QCOMPARE(fromClient.language(), QStringLiteral("en-US"));
    QCOMPARE(fromClient.code(), QStringLiteral("US"));
    QCOMPARE(fromClient[u"title"], QStringLiteral("New request"));
    QCOMPARE(ClientTexts("ZZ").request()[u"title"], QStringLiteral("Novo pedido"));
}

void TextsTest::completeness_data()
{
    QTest::addColumn<TextTableInfo>("info");
    // One line per table; tables of another shape can be described by hand as a TextTableInfo.
    const TextTableInfo tables[] = {
        TextTableCheck::describe("ClientTexts", ClientTexts::table(), ClientTexts::keys()),
        TextTableCheck::describe("RequestTexts", RequestTexts::table(), RequestTexts::keys()),
        TextTableCheck::describe("PartnerTexts", PartnerTexts::table(), PartnerTexts::keys()),
        TextTableCheck::describe("StatusTexts", StatusTexts::table(), StatusTexts::keys()),
        TextTableCheck::describe("LoginTexts", LoginTexts::table()),
        TextTableCheck::describe("ClientSettingsTexts", ClientSettingsTexts::table()),
        TextTableCheck::describe("NavigationTexts", NavigationTexts::menuTable()),
        TextTableCheck::describe("TableTexts", TableTexts::table(), TableTexts::keys()),
        TextTableCheck::describe("ExportTexts", ExportTexts::table(), ExportTexts::keys()),
        TextTableCheck::describe("FinanceTableTexts", FinanceTableTexts::table(), FinanceTableTexts::keys()),
        TextTableCheck::describe("FileTexts", FileTexts::table(), FileTexts::keys()),
    };
    for (const auto &t : tables)
        QTest::newRow(qPrintable(t.name)) << t;
}

void TextsTest::completeness()
{
    QFETCH(TextTableInfo, info);
    const QStringList faults = TextTableCheck::problems(info);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The languages stand in the settings order.
    QStringList codes;
    for (const auto &e : info.entries)
        codes.append(e.first);
    QCOMPARE(codes, Languages::codes());
}

void TextsTest::fileTextsFilled()
{
    const FileTexts pt(QStringLiteral("PT"));
    QCOMPARE(pt.filled(u"period",
                       {{u"start", QStringLiteral("2026-09-16")}, {u"end", QStringLiteral("2026-12-17")}}),
             QStringLiteral("Período: 2026-09-16 – 2026-12-17"));
    // A value is put in as it stands: a name that looks like a placeholder is not filled again.
    QCOMPARE(FileTexts(QStringLiteral("en-US")).filled(u"saved", {{u"name", QStringLiteral("{name}.pdf")}}),
             QStringLiteral("Saved: {name}.pdf"));
    QCOMPARE(pt.filled(u"downloading", {{u"other", QStringLiteral("x")}}),
             QStringLiteral("A transferir {name}…"));
    QCOMPARE(FileTexts(QStringLiteral("BR")).text(u"saveAs"), QStringLiteral("Guardar como…"));
    QCOMPARE(pt.text(u"nope"), QString());
}

// The words files are named with are plain lower-case ASCII in every language, so that a name travels
// between systems and shells unchanged; each list's word differs from the others' in the same language.
void TextsTest::exportFileWords()
{
    for (const QString &code : Languages::codes()) {
        const ExportTexts texts(code);
        QSet<QString> seen;
        for (const QString &key : ExportTexts::fileWords()) {
            const QString word = texts.text(key);
            QVERIFY2(!word.isEmpty(), qPrintable(code + u' ' + key));
            for (const QChar c : word)
                QVERIFY2(c >= u'a' && c <= u'z', qPrintable(code + u' ' + word));
            QVERIFY2(!seen.contains(word), qPrintable(code + u' ' + word));
            seen.insert(word);
        }
    }
}

void TextsTest::completenessCheckFindsFaults()
{
    TextTableInfo info {"Sample", {"a", "b"}, {}};
    for (const auto &code : Languages::codes())
        info.entries.append({code, {"A {id}", "B"}});
    QCOMPARE(TextTableCheck::problems(info), QStringList());

    TextTableInfo broken = info;
    broken.entries.removeIf([](const auto &e) { return e.first == u"NB"; });
    broken.entries[1].second[1] = QStringLiteral(" ");
    broken.entries[2].second[0] = QStringLiteral("A {ident}");
    broken.entries[3].second = QStringList {"A {id}"};
    broken.entries.append({"GB", {"A {id}", "B"}});
    const QStringList faults = TextTableCheck::problems(broken);
    QCOMPARE(faults.size(), 5);
    QVERIFY(faults.contains("Sample: no entry for NB"));
    QVERIFY(faults.contains("Sample ES b: empty"));
    QVERIFY(faults.contains("Sample GL a: placeholders differ from PT"));
    QVERIFY(faults.contains("Sample: EU has 1 texts for 2 positions"));
    QVERIFY(faults.contains("Sample: GB has two entries"));
}

void TextsTest::statusNormalized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("accents and blanks") << " \tEM EXECUÇÃO  "
                                        << "em execucao";
    QTest::newRow("irish") << "Á phleanáil"
                           << "a phleanail";
    QTest::newRow("portuguese vowels") << "ÁÀÃÂ éê í óõô ú ç"
                                       << "aaaa ee i ooo u c";
    QTest::newRow("others kept") << "Bestätigt Anul·lat è ñ ü"
                                 << "bestätigt anul·lat è ñ ü";
    QTest::newRow("empty") << ""
                           << "";
}

void TextsTest::statusNormalized()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(StatusTexts::normalized(text), normalized);
}

void TextsTest::statusLabel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("label");

    QTest::newRow("fixed word, PT") << "PT" << row(" EM EXECUÇÃO ") << "Em curso";
    QTest::newRow("fixed word, GB") << "GB" << row(" EM EXECUÇÃO ") << "In progress";
    QTest::newRow("fixed word, en-US") << "en-US" << row("Finalizado") << "Completed";
    QTest::newRow("fixed word, BR") << "BR" << row("completed") << "Finalizado";
    QTest::newRow("fixed word, ZZ") << "ZZ" << row("Cancelled") << "Anulado";
    QTest::newRow("fixed word, FR") << "fr-FR" << row("planeado") << "En planification";
    QTest::newRow("french for PT") << "PT" << row("Terminé") << "Finalizado";
    QTest::newRow("basque for GB") << "GB" << row("Baieztatuta") << "Confirmed";
    QTest::newRow("irish, any case") << "PT" << row("á PHLEANÁIL") << "Em planeamento";
    QTest::newRow("irish without accents") << "GB" << row("a phleanail") << "In planning";
    QTest::newRow("german exact") << "GB" << row("BESTÄTIGT") << "Confirmed";
    QTest::newRow("german simplified") << "GB" << row("Bestatigt") << "Bestatigt";
    QTest::newRow("catalan") << "DE" << row("anul·lat") << "Storniert";
    QTest::newRow("finnish to irish") << "ga-IE" << row("Käynnissä") << "Ar siúl";
    QTest::newRow("request word, PT") << "PT" << row("Registado") << "Registado";
    QTest::newRow("request word, GB") << "GB" << row("Registado") << "Registered";
    QTest::newRow("rejected, PT") << "PT" << row("Recusado") << "Rejeitado";
    QTest::newRow("rejected, en-US") << "en-US" << row("Recusado") << "Rejected";
    QTest::newRow("requested, accents") << "GB" << row("  SOLICITADO ") << "Requested";
    QTest::newRow("draft, BR") << "BR" << row("draft") << "Rascunho";
    QTest::newRow("unknown kept as is") << "GB" << row(" Em viagem ") << " Em viagem ";
    QTest::newRow("empty description") << "GB" << row("", "F") << "F";
    QTest::newRow("absent description") << "GB" << row("", "F", false) << "F";
    QTest::newRow("blank description kept") << "GB" << row("  ", "F") << "  ";
    QTest::newRow("nothing") << "PT" << row("", "", false) << "";
}

void TextsTest::statusLabel()
{
    QFETCH(QString, language);
    QFETCH(Row, row);
    QFETCH(QString, label);
    QCOMPARE(StatusTexts(language).label(row), label);
}

void TextsTest::statusTranslatedKeys()
{
    const auto &translated = StatusTexts::translatedKeys();
    QCOMPARE(&StatusTexts::translatedKeys(), &translated); // built once, shared afterwards
    QCOMPARE(translated.size(), 80);

    // No text names two states: every text of every language maps back to its own key.
    for (const auto &e : StatusTexts::table()) {
        for (std::size_t i = 0; i < StatusTexts::size; ++i) {
            const QString text = QString::fromUtf16(e.texts[i]);
            QCOMPARE(translated.value(StatusTexts::normalized(text)),
                     QString::fromUtf16(StatusTexts::keys()[i]));
        }
    }

    // The dashboard counters compare these English texts literally.
    const StatusTexts gb("GB");
    QCOMPARE(gb[u"cancelled"], QStringLiteral("Cancelled"));
    QCOMPARE(gb[u"completed"], QStringLiteral("Completed"));
    QCOMPARE(gb[u"confirmed"], QStringLiteral("Confirmed"));
    QCOMPARE(gb[u"planned"], QStringLiteral("In planning"));
    QCOMPARE(gb[u"pending"], QStringLiteral("Pending"));
    QCOMPARE(gb[u"inProgress"], QStringLiteral("In progress"));
}

QTEST_GUILESS_MAIN(TextsTest)
#include "tst_texts.moc"
