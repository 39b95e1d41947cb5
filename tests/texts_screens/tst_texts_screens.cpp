/*
 * Checks the screens' text tables from two sides: as raw data, for the languages they hold, the
 * shape of their texts and the names they keep, and through the text classes that the screens
 * call. allTables pairs the raw tables with the codes expected in them; tableNamed and entryOf
 * pick one entry out of that list, while lookedUp reads a table through its class, so that lookup
 * can compare the two. Tables are known by plain name strings, which must agree between allTables,
 * lookedUp and the test rows. The test slots share only constant data, so none needs another to
 * have run first.
 */
#include "text_table_check.h"
#include "texts/client_texts.h"
#include "texts/confirmed_history_texts.h"
#include "texts/entity_profile_texts.h"
#include "texts/finance_texts.h"
#include "texts/footer_texts.h"
#include "texts/help_texts.h"
#include "texts/languages.h"
#include "texts/login_texts.h"
#include "texts/navigation_texts.h"
#include "texts/partner_dashboard_texts.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both lists are built before main starts, in the order written here. withBrUs is made from
// fifteen, so it has to stay below it.
const QStringList fifteen = Languages::codes();
const QStringList withBrUs = fifteen + QStringList {QStringLiteral("BR"), QStringLiteral("US")};

// Every screen table as data, with the exact set of codes it must hold.
QList<std::pair<TextTableInfo, QStringList>> allTables()
{
    using TextTableCheck::describe;
    // Languages left out here, such as FI or GA, have no privacy page of their own and read the
    // Portuguese path. Adding a path for one of them means adding its code here too, since
    // completeness accepts no extra entries.
    const QStringList pathCodes {u"PT"_s, u"BR"_s, u"ES"_s, u"GL"_s, u"CA"_s, u"EU"_s,
                                 u"FR"_s, u"IT"_s, u"DE"_s, u"GB"_s, u"US"_s, u"NL"_s};
    // The names are more than labels: tableNamed searches for them and lookedUp branches on them.
    // Where a table has keys, they are handed to describe along with it. withBrUs goes with tables
    // that are read without aliasing US to GB and BR to PT, and so need those two entries
    // themselves.
    return {
        {describe(u"FinanceTexts"_s, FinanceTexts::table(), FinanceTexts::keys()), fifteen},
        {describe(u"FinanceTexts.balance"_s, FinanceTexts::balanceTable()), withBrUs},
        {describe(u"FinanceTexts.singular"_s, FinanceTexts::singularTable()), fifteen},
        {describe(u"FinanceTexts.records"_s, FinanceTexts::pluralTable()), withBrUs},
        {describe(u"FinanceTexts.running"_s, FinanceTexts::runningTable()), withBrUs},
        {describe(u"HelpTexts.labels"_s, HelpTexts::labelTable()), fifteen},
        {describe(u"HelpTexts.steps"_s, HelpTexts::stepTable()), fifteen},
        {describe(u"PartnerDashboardTexts"_s, PartnerDashboardTexts::table(), PartnerDashboardTexts::keys()),
         fifteen},
        {describe(u"ConfirmedHistoryTexts"_s, ConfirmedHistoryTexts::table()), fifteen},
        {describe(u"EntityProfileTexts"_s, EntityProfileTexts::table(), EntityProfileTexts::keys()), fifteen},
        {describe(u"FooterTexts.privacy"_s, FooterTexts::privacyTable()), withBrUs},
        {describe(u"FooterTexts.path"_s, FooterTexts::pathTable()), pathCodes},
        {describe(u"ShellTexts"_s, ShellTexts::table(), ShellTexts::keys()), fifteen},
    };
}

// Gives the raw texts stored under exactly this code, with no fallback to another language. A code
// that is absent gives an empty list, so two absent codes would compare equal; completeness is the
// test that proves the entries exist.
QStringList entryOf(const TextTableInfo &info, const QString &code)
{
    for (const auto &[c, texts] : info.entries) {
        if (c == code)
            return texts;
    }
    return {};
}

// Builds the full list again on each call and returns a copy of the match. An unknown name gives
// an empty table, from which entryOf then gives an empty list.
TextTableInfo tableNamed(const QString &name)
{
    for (const auto &[info, codes] : allTables()) {
        if (info.name == name)
            return info;
    }
    return {};
}

// Every text of a table for a language, fetched through the table's own lookup.
QStringList lookedUp(const QString &table, const QString &language)
{
    // The texts must be appended in the order of the table's positions, because lookup compares
    // this list with the raw entry as a whole. A name without a branch below gives an empty list.
    QStringList out;
    // Works for the classes that are read by key: walks keys() and asks for each text through
    // operator[]. The comparison in lookup can hold only if keys() runs in the same order as the
    // positions of the table.
    const auto byKey = [&](const auto &texts, const auto &keys) {
        for (const auto *k : keys)
            out.append(texts[QStringView(k)]);
    };
    if (table == u"FinanceTexts") {
        byKey(FinanceTexts(language), FinanceTexts::keys());
    } else if (table == u"FinanceTexts.balance") {
        // The previous balance (true) is at position 0 and the closing balance (false) at position
        // 1.
        out << FinanceTexts(language).balance(true) << FinanceTexts(language).balance(false);
    } else if (table == u"FinanceTexts.records") {
        // Here false comes first, the other way round from balance: position 0 holds the wording
        // for statement movements and position 1 the one for debt documents.
        out << FinanceTexts(language).records(false) << FinanceTexts(language).records(true);
    } else if (table == u"FinanceTexts.running") {
        out << FinanceTexts(language).running();
    } else if (table == u"HelpTexts.labels") {
        const HelpTexts t(language);
        out << t.title() << t.next() << t.previous() << t.finish();
    } else if (table == u"HelpTexts.steps") {
        // body takes a signed int, so that it can also be asked for a position below zero, as
        // unknownKeysAndPositions does; hence the cast of stepCount.
        for (int i = 0; i < int(HelpTexts::stepCount); ++i)
            out << HelpTexts(language).body(i);
    } else if (table == u"PartnerDashboardTexts") {
        byKey(PartnerDashboardTexts(language), PartnerDashboardTexts::keys());
    } else if (table == u"ConfirmedHistoryTexts") {
        const ConfirmedHistoryTexts t(language);
        out << t.label() << t.customer() << t.supplier();
    } else if (table == u"EntityProfileTexts") {
        byKey(EntityProfileTexts(language), EntityProfileTexts::keys());
    } else if (table == u"FooterTexts.privacy") {
        out << FooterTexts(language).privacy();
    } else if (table == u"FooterTexts.path") {
        out << FooterTexts(language).path();
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the rows for the slot of the same name, so the two names must
// match exactly. The class has no fields, and each test builds the text objects it needs.
class TextsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void completeness_data();
    void completeness();
    void sharedEntries();
    void namesAndShape();
    void helpQuotesScreenLabels_data();
    void helpQuotesScreenLabels();
    void helpStepBackIsNotTheWayBack_data();
    void helpStepBackIsNotTheWayBack();

    void lookup_data();
    void lookup();
    void unknownKeysAndPositions();

    void balance_data();
    void balance();
    void recordCount_data();
    void recordCount();
    void running_data();
    void running();
    void financeCodeAndLocale_data();
    void financeCodeAndLocale();

    void helpCode_data();
    void helpCode();
    void roles();
    void footer_data();
    void footer();
    void privacyPageJoin_data();
    void privacyPageJoin();
};

void TextsScreensTest::completeness_data()
{
    // QFETCH finds a column by its name and checks its type, so both must be the same here and in
    // completeness. Each row carries a whole table and is named after it, so a failure tells which
    // table is wrong.
    QTest::addColumn<TextTableInfo>("info");
    QTest::addColumn<QStringList>("codes");
    for (const auto &[info, codes] : allTables())
        QTest::newRow(qPrintable(info.name)) << info << codes;
}

// Every language the table must have, no other, every position filled, PT's placeholders everywhere.
void TextsScreensTest::completeness()
{
    QFETCH(TextTableInfo, info);
    QFETCH(QStringList, codes);
    const QStringList problems = TextTableCheck::problems(info, codes);
    // QVERIFY2 leaves the test on failure, so the comparison of codes below is reached only for a
    // table without problems. The problems are joined into one message to show them all in a
    // single run.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    // The codes are compared as sets, so a table may list its languages in whatever order it
    // likes.
    QStringList have;
    for (const auto &entry : info.entries)
        have.append(entry.first);
    // An extra entry would change the lookup: a US entry in a table without aliases would stop US from
    // reading Portuguese.
    QCOMPARE(QSet<QString>(have.begin(), have.end()), QSet<QString>(codes.begin(), codes.end()));
}

// The BR and US entries and the languages that share the Portuguese running-balance heading.
void TextsScreensTest::sharedEntries()
{
    // These tables store BR and US as separate copies of PT and GB. A correction to the Portuguese
    // text must therefore be made twice, and this test fails if one copy is forgotten. For
    // example, en-US reads the US entry of FinanceTexts.balance, which has to say "Previous
    // balance" just as GB does.
    for (const QString &name : {u"FinanceTexts.balance"_s, u"FinanceTexts.records"_s,
                                u"FinanceTexts.running"_s, u"FooterTexts.privacy"_s}) {
        const TextTableInfo info = tableNamed(name);
        QCOMPARE(entryOf(info, u"BR"_s), entryOf(info, u"PT"_s));
        QCOMPARE(entryOf(info, u"US"_s), entryOf(info, u"GB"_s));
    }
    // Spanish and Galician have entries of their own here, yet the heading is the same as in
    // Portuguese. A new Portuguese wording has to be carried over to both.
    const TextTableInfo running = tableNamed(u"FinanceTexts.running"_s);
    QCOMPARE(entryOf(running, u"ES"_s), entryOf(running, u"PT"_s));
    QCOMPARE(entryOf(running, u"GL"_s), entryOf(running, u"PT"_s));
}

// Names stay as they are in every language, and every step text keeps PT's shape: a heading line, then
// as many paragraphs separated by an empty line.
void TextsScreensTest::namesAndShape()
{
    // Matches the whole word only, with a capital T: "Testing" does not count. It is static so
    // that the pattern is built once.
    static const QRegularExpression test(QStringLiteral("\\bTest\\b"));
    for (const auto &[info, codes] : allTables()) {
        // PT is the model for the other languages. Reading pt[i] needs a PT entry at least as long
        // as the one being checked, which is why a table has to be complete before this test means
        // anything.
        const QStringList pt = entryOf(info, u"PT"_s);
        for (const auto &[code, texts] : info.entries) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const QString where = info.name + u' ' + code + u' ' + info.positions.value(i);
                // The rule runs one way: a name found in the Portuguese text must appear in the
                // translation at the same position, but a translation may use it where Portuguese
                // does not.
                if (pt[i].contains(u"Calvora"))
                    QVERIFY2(texts[i].contains(u"Calvora"), qPrintable(where));
                // The help names the test button by its own label (see helpQuotesScreenLabels).
                if (pt[i].contains(test) && info.name != u"HelpTexts.steps")
                    QVERIFY2(texts[i].contains(test), qPrintable(where));
                // trimmed also strips line breaks, so a text that ends in an empty line fails
                // here. The check of the step headings further down builds on this.
                QVERIFY2(texts[i] == texts[i].trimmed(), qPrintable(where + u": blanks around the text"_s));
            }
        }
    }
    const TextTableInfo steps = tableNamed(u"HelpTexts.steps"_s);
    const QStringList pt = entryOf(steps, u"PT"_s);
    for (const auto &[code, texts] : steps.entries) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString where = code + u" step "_s + QString::number(i);
            // A text without a line break gives -1 and one with an empty heading gives 0; both
            // fail the first half of the condition, so at() is not reached. For the rest, heading
            // + 1 is a valid position, because the loop above has already ruled out texts that end
            // in a line break.
            const qsizetype heading = texts[i].indexOf(u'\n');
            QVERIFY2(heading > 0 && texts[i].at(heading + 1) != u'\n', qPrintable(where));
            // Counts paragraph breaks, so a heading with three paragraphs has two.
            QVERIFY2(texts[i].count(u"\n\n"_s) == pt[i].count(u"\n\n"_s), qPrintable(where));
            // count includes overlapping matches, so three line breaks in a row would count as two
            // paragraph breaks and could hide a lost paragraph. Ruling out such runs keeps the
            // count above exact.
            QVERIFY2(!texts[i].contains(u"\n\n\n"_s), qPrintable(where));
        }
    }
}

void TextsScreensTest::helpQuotesScreenLabels_data()
{
    QTest::addColumn<QString>("code");
    // The Portuguese and English help texts are given as they stand; every translation quotes the labels
    // its own screens show.
    for (const QString &code : fifteen) {
        if (code != u"PT" && code != u"GB")
            QTest::newRow(qPrintable(code)) << code;
    }
}

void TextsScreensTest::helpQuotesScreenLabels()
{
    QFETCH(QString, code);
    const HelpTexts help(code);
    // Tells whether the label stands in the text as a whole word or phrase. The label is escaped
    // so that its punctuation is taken literally. The pattern asks for a non-word character or the
    // end of the text on each side, which also works for a label that itself ends in punctuation,
    // where \b would not. The Unicode option makes accented letters count as letters; without it
    // "Test" would be found inside "Testé".
    const auto quotes = [](const QString &text, const QString &label, Qt::CaseSensitivity cs) {
        const QRegularExpression word(u"(^|\\W)"_s + QRegularExpression::escape(label) + u"($|\\W)"_s,
                                      QRegularExpression::UseUnicodePropertiesOption
                                          | (cs == Qt::CaseInsensitive
                                                 ? QRegularExpression::CaseInsensitiveOption
                                                 : QRegularExpression::NoPatternOption));
        return text.contains(word);
    };
    // One label the help must mention: step is the zero-based position given to HelpTexts::body,
    // and cs tells whether the capitals must match as well.
    struct Quote
    {
        int step;
        QString label;
        Qt::CaseSensitivity cs;
    };
    const ClientTexts client(code);
    const RequestTexts request(code);
    // The labels are read from the screens' own classes rather than written out here. Renaming a
    // button in one language then fails this test until the help in that language follows. Form
    // fields ignore case because a sentence may write in lower case what the form shows with a
    // capital.
    const QList<Quote> expected {
        // Names of buttons, menu entries and choices, quoted as they stand.
        {0, LoginTexts(code).test(), Qt::CaseSensitive},
        {4, LoginTexts(code).test(), Qt::CaseSensitive},
        {0, PartnerTexts(code)[u"assigned"], Qt::CaseSensitive},
        {0, client[u"agenda"], Qt::CaseSensitive},
        {2, client[u"draft"], Qt::CaseSensitive},
        {2, client[u"required"], Qt::CaseSensitive},
        {2, client[u"registered"], Qt::CaseSensitive},
        {2, client[u"rejected"], Qt::CaseSensitive},
        {2, ConfirmedHistoryTexts(code).customer(), Qt::CaseSensitive},
        {2, ConfirmedHistoryTexts(code).supplier(), Qt::CaseSensitive},
        // Form fields, named within a sentence.
        {1, request[u"origin"], Qt::CaseInsensitive},
        {1, request[u"destination"], Qt::CaseInsensitive},
        {1, request[u"freights"], Qt::CaseInsensitive},
    };
    // The first label that is not quoted ends the row, so a language with several stale quotes
    // shows them one run at a time.
    for (const Quote &q : expected) {
        QVERIFY2(quotes(help.body(q.step), q.label, q.cs),
                 qPrintable(u"step %1 does not quote \"%2\""_s.arg(q.step).arg(q.label)));
    }
}

void TextsScreensTest::helpStepBackIsNotTheWayBack_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : fifteen)
        QTest::newRow(qPrintable(code)) << code;
}

// The help's "previous" goes one step back while its back arrow leaves the help: a screen reader must not
// announce both under one name.
void TextsScreensTest::helpStepBackIsNotTheWayBack()
{
    QFETCH(QString, code);
    // An empty label would differ from the back arrow's name and pass the next check, so it is
    // ruled out first.
    QVERIFY(!HelpTexts(code).previous().isEmpty());
    // Case is ignored because two labels that differ only in capitals sound the same when read
    // aloud.
    QVERIFY2(HelpTexts(code).previous().compare(NavigationTexts::back(code), Qt::CaseInsensitive) != 0,
             qPrintable(HelpTexts(code).previous()));
}

void TextsScreensTest::lookup_data()
{
    // language is what the caller passes in, and entry is the code whose raw texts must come back.
    // The rows mix upper and lower case, "-" and "_", and codes with and without a region, since
    // all these spellings have to reach the same entry: "en-US", "US" and "en_us" all read GB in
    // the first group.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");

    // With the alias step: US reads GB, BR reads PT, anything unlisted PT.
    const char *const aliased[][2] = {
        {"en-US", "GB"}, {"US", "GB"},    {"en_us", "GB"}, {"BR", "PT"}, {"pt-BR", "PT"}, {"en-GB", "GB"},
        {"EN-AU", "GB"}, {"ZZ", "PT"},    {"zz-ZZ", "PT"}, {"", "PT"},   {"ga-IE", "GA"}, {"ES-GL", "GL"},
        {"EK", "EU"},    {"ca-ES", "CA"}, {"nb_NO", "NB"}, {"FI", "FI"},
    };
    // The row name joins table and language, because the same language comes up under several
    // tables. The C strings may be streamed into QString columns, as Qt Test converts them.
    for (const char *table : {"FinanceTexts", "HelpTexts.labels", "HelpTexts.steps"}) {
        for (const auto &c : aliased)
            QTest::newRow(qPrintable(u"%1 %2"_s.arg(table, c[0]))) << table << c[0] << c[1];
    }
    // Without it: US and BR find no entry and read PT.
    const char *const plain[][2] = {
        {"en-US", "PT"}, {"US", "PT"}, {"BR", "PT"},    {"pt-BR", "PT"}, {"en-GB", "GB"}, {"GB", "GB"},
        {"ZZ", "PT"},    {"", "PT"},   {"ga-IE", "GA"}, {"ES-CA", "CA"}, {"de-DE", "DE"}, {"sv_SE", "SV"},
    };
    // Against the group above, only the special codes change: "en-US" now ends at PT instead of
    // GB, while "en-GB" and "ga-IE" still find their language.
    for (const char *table : {"PartnerDashboardTexts", "ConfirmedHistoryTexts", "EntityProfileTexts"}) {
        for (const auto &c : plain)
            QTest::newRow(qPrintable(u"%1 %2"_s.arg(table, c[0]))) << table << c[0] << c[1];
    }
    // Tables with BR and US entries of their own, read without aliasing.
    const char *const own[][2] = {
        {"en-US", "US"}, {"US", "US"}, {"BR", "BR"},    {"pt-BR", "PT"}, {"en-GB", "GB"},
        {"ZZ", "PT"},    {"", "PT"},   {"fi-FI", "FI"}, {"gl-ES", "GL"}, {"EK", "EU"},
    };
    // "BR" alone is a code of its own, but "pt-BR" is read as Portuguese and ends at PT. English
    // differs: "en-US" does reach the US entry.
    for (const char *table :
         {"FinanceTexts.balance", "FinanceTexts.records", "FinanceTexts.running", "FooterTexts.privacy"}) {
        for (const auto &c : own)
            QTest::newRow(qPrintable(u"%1 %2"_s.arg(table, c[0]))) << table << c[0] << c[1];
    }
    // The privacy page's language path: only twelve codes have one, the rest take Portuguese.
    const char *const paths[][2] = {
        {"en-GB", "GB"}, {"en-US", "US"}, {"BR", "BR"}, {"pt-BR", "PT"}, {"GL", "GL"},
        {"ES-CA", "CA"}, {"FI", "PT"},    {"GA", "PT"}, {"nb-NO", "PT"}, {"ZZ", "PT"},
    };
    // Here PT and BR hold different texts, so the rows "BR" and "pt-BR" really tell the two
    // entries apart.
    for (const auto &c : paths)
        QTest::newRow(qPrintable(u"FooterTexts.path %1"_s.arg(c[0]))) << "FooterTexts.path" << c[0] << c[1];
}

void TextsScreensTest::lookup()
{
    QFETCH(QString, table);
    QFETCH(QString, language);
    QFETCH(QString, entry);
    const QStringList expected = entryOf(tableNamed(table), entry);
    // A mistyped table name or code in a row would give an empty list on this side, and perhaps on
    // the other side too. Without this check the two would match and the row would prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(lookedUp(table, language), expected);
}

void TextsScreensTest::unknownKeysAndPositions()
{
    // An unknown key gives an empty text, not the Portuguese one: the fallback is for languages,
    // not for keys. QCOMPARE treats a null and an empty QString as equal, so either will do.
    QCOMPARE(FinanceTexts(u"GB"_s)[u"nope"], QString());
    QCOMPARE(PartnerDashboardTexts(u"GB"_s)[u"Title"], QString()); // keys are case-sensitive
    QCOMPARE(EntityProfileTexts(u"GB"_s)[u""], QString());
    QCOMPARE(HelpTexts(u"GB"_s).body(-1), QString());
    // The steps run from 0 to 4, so 5 is the first position past the end.
    QCOMPARE(HelpTexts(u"GB"_s).body(5), QString());
    // Positions 0 to 2 are the label, the customer and the supplier.
    QCOMPARE(ConfirmedHistoryTexts(u"GB"_s).text(3), QString());
    QCOMPARE(ConfirmedHistoryTexts(u"GB"_s).text(-1), QString());

    // A few texts as the screens ask for them.
    QCOMPARE(FinanceTexts(u"PT"_s)[u"dates"], u"Indique um intervalo de datas válido."_s);
    // The English text comes back because FinanceTexts reads GB for US in its keyed table.
    QCOMPARE(FinanceTexts(u"en-US"_s)[u"denied"], u"This option is only available to level 7 customers."_s);
    // EntityProfileTexts has no such alias, so US gets the Portuguese text.
    QCOMPARE(EntityProfileTexts(u"US"_s)[u"noChanges"], u"Não existem alterações para enviar."_s);
    QCOMPARE(EntityProfileTexts(u"en-GB"_s)[u"Codigo_Postal"], u"Postcode"_s);
    QCOMPARE(PartnerDashboardTexts(u"BR"_s)[u"viewCustomer"], u"Ver fretes como cliente"_s);
    QCOMPARE(HelpTexts(u"PT"_s).finish(), u"Concluir"_s);
    // The line break is part of the comparison, so the heading must be exactly this and not merely
    // start with it.
    QVERIFY(HelpTexts(u"GB"_s).body(3).startsWith(u"Current account and outstanding documents\n"));
}

void TextsScreensTest::balance_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("closing");
    QTest::newRow("PT") << "PT"
                        << "Saldo anterior"
                        << "Saldo posterior";
    QTest::newRow("GB") << "GB"
                        << "Previous balance"
                        << "Closing balance";
    QTest::newRow("en-US") << "en-US"
                           << "Previous balance"
                           << "Closing balance";
    QTest::newRow("BR") << "BR"
                        << "Saldo anterior"
                        << "Saldo posterior";
    QTest::newRow("ZZ") << "ZZ"
                        << "Saldo anterior"
                        << "Saldo posterior";
}

void TextsScreensTest::balance()
{
    QFETCH(QString, language);
    QFETCH(QString, previous);
    QFETCH(QString, closing);
    // true asks for the balance before the period's movements and false for the one after them.
    QCOMPARE(FinanceTexts(language).balance(true), previous);
    QCOMPARE(FinanceTexts(language).balance(false), closing);
}

void TextsScreensTest::recordCount_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("debt");
    // Qt Test checks the type of each value against its column, so the counts below have to be
    // written as qint64; a plain int would not be accepted.
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("line");
    // debt chooses the noun: false counts movements on a statement, true counts documents owed.
    QTest::newRow("PT statement 0") << "PT" << false << qint64(0) << "0 movimentos";
    QTest::newRow("PT debt 1") << "PT" << true << qint64(1) << "1 documento";
    QTest::newRow("GB statement 3") << "GB" << false << qint64(3) << "3 movements";
    QTest::newRow("GB debt 1") << "GB" << true << qint64(1) << "1 document";
    QTest::newRow("en-US debt 2") << "en-US" << true << qint64(2) << "2 documents";
    QTest::newRow("en-US statement 1") << "en-US" << false << qint64(1) << "1 movement";
    QTest::newRow("BR debt 1") << "BR" << true << qint64(1) << "1 documento";
    // An unlisted language gets both the Portuguese noun and its plural rule.
    QTest::newRow("ZZ debt 7") << "ZZ" << true << qint64(7) << "7 documentos";
    QTest::newRow("ZZ statement 1") << "ZZ" << false << qint64(1) << "1 movimento";
    QTest::newRow("FI debt 2") << "FI" << true << qint64(2) << "2 asiakirjaa";
    QTest::newRow("fi-FI statement 0") << "fi-FI" << false << qint64(0) << "0 tapahtumaa";
    QTest::newRow("FI statement 1") << "FI" << false << qint64(1) << "1 tapahtuma";
    // The Irish plural puts the number after the noun, while its singular puts it in front. The
    // place of the number therefore has to come from the text; code that always wrote the number
    // first would break these rows.
    QTest::newRow("GA statement 5") << "GA" << false << qint64(5) << "Idirbhearta: 5";
    QTest::newRow("ga-IE debt 0") << "ga-IE" << true << qint64(0) << "Doiciméid: 0";
    QTest::newRow("GA debt 1") << "GA" << true << qint64(1) << "1 doiciméad";
    QTest::newRow("DE statement 12") << "DE" << false << qint64(12) << "12 Buchungen";
    // The number is written as bare digits, without the group separators a locale might add.
    QTest::newRow("large count") << "PT" << true << qint64(1234567) << "1234567 documentos";
    // French takes the singular for zero; the other languages keep the plural there.
    QTest::newRow("FR statement 0") << "FR" << false << qint64(0) << "0 mouvement";
    // The French rule for zero must also apply when the language comes with a region.
    QTest::newRow("fr-FR debt 0") << "fr-FR" << true << qint64(0) << "0 document";
    QTest::newRow("FR statement 1") << "FR" << false << qint64(1) << "1 mouvement";
    QTest::newRow("FR debt 2") << "FR" << true << qint64(2) << "2 documents";
    QTest::newRow("ES statement 0") << "ES" << false << qint64(0) << "0 movimientos";
    QTest::newRow("IT debt 0") << "IT" << true << qint64(0) << "0 documenti";
    QTest::newRow("DE debt 0") << "DE" << true << qint64(0) << "0 Belege";
    QTest::newRow("GB statement 0") << "GB" << false << qint64(0) << "0 movements";
    QTest::newRow("EU debt 0") << "EU" << true << qint64(0) << "0 dokumentu";
}

void TextsScreensTest::recordCount()
{
    QFETCH(QString, language);
    QFETCH(bool, debt);
    QFETCH(qint64, count);
    QFETCH(QString, line);
    QCOMPARE(FinanceTexts(language).recordCount(debt, count), line);
}

void TextsScreensTest::running_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::newRow("PT") << "PT"
                        << "Saldo acumulado";
    QTest::newRow("GB") << "GB"
                        << "Running balance";
    QTest::newRow("US") << "US"
                        << "Running balance";
    QTest::newRow("BR") << "BR"
                        << "Saldo acumulado";
    // Read from the ES entry, which holds the same heading as PT.
    QTest::newRow("es-ES") << "es-ES"
                           << "Saldo acumulado";
    QTest::newRow("ZZ") << "ZZ"
                        << "Saldo acumulado";
}

void TextsScreensTest::running()
{
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QCOMPARE(FinanceTexts(language).running(), heading);
}

void TextsScreensTest::financeCodeAndLocale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::newRow("GB") << "GB"
                        << "GB"
                        << "en_GB";
    // The finance code keeps US and BR as they are, because the balance, records and running
    // tables have entries under those codes. The step to GB or PT belongs to the lookup of the
    // keyed texts, not to code().
    QTest::newRow("en-US") << "en-US"
                           << "US"
                           << "en_US";
    QTest::newRow("BR") << "BR"
                        << "BR"
                        << "pt_BR";
    QTest::newRow("pt-PT") << "pt-PT"
                           << "PT"
                           << "pt_PT";
    // An unlisted code is kept as it is, and only the locale falls back to Portuguese. A caller
    // therefore cannot take code() as proof that a language is supported.
    QTest::newRow("ZZ") << "ZZ"
                        << "ZZ"
                        << "pt_PT";
    QTest::newRow("ga-IE") << "ga-IE"
                           << "GA"
                           << "ga_IE";
    QTest::newRow("NB") << "NB"
                        << "NB"
                        << "nb_NO";
    // EK is accepted as another code for Basque and turned into EU, so it gets the Basque locale
    // rather than the fallback.
    QTest::newRow("EK") << "EK"
                        << "EU"
                        << "eu_ES";
    // A region that is a listed language in its own right wins over the language before it:
    // Galician, not Spanish.
    QTest::newRow("ES-GL") << "ES-GL"
                           << "GL"
                           << "gl_ES";
    QTest::newRow("ca-ES") << "ca-ES"
                           << "CA"
                           << "ca_ES";
}

void TextsScreensTest::financeCodeAndLocale()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QCOMPARE(FinanceTexts(language).code(), code);
    // The name holds the language and the territory, so both must be right: en_US and en_GB are
    // different results.
    QCOMPARE(FinanceTexts(language).locale().name(), locale);
}

void TextsScreensTest::helpCode_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    // Unlike the finance code, the help code already has the alias applied: US becomes GB here and
    // BR becomes PT.
    QTest::newRow("en-US") << "en-US"
                           << "GB";
    QTest::newRow("BR") << "BR"
                        << "PT";
    QTest::newRow("pt_PT") << "pt_PT"
                           << "PT";
    // The code stays ZZ although the texts shown for it are the Portuguese ones.
    QTest::newRow("ZZ") << "ZZ"
                        << "ZZ";
    QTest::newRow("it-IT") << "it-IT"
                           << "IT";
}

void TextsScreensTest::helpCode()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QCOMPARE(HelpTexts(language).code(), code);
}

void TextsScreensTest::roles()
{
    const ConfirmedHistoryTexts pt(u"PT"_s);
    QCOMPARE(pt.label(), u"Perspetiva"_s);
    // A role is matched exactly: an unknown letter, or the right one in lower case, gives an empty
    // text rather than a default role.
    QCOMPARE(pt.role(u"C"), u"Como cliente"_s);
    QCOMPARE(pt.role(u"F"), u"Como fornecedor"_s);
    QCOMPARE(pt.role(u"X"), QString());
    QCOMPARE(pt.role(u"c"), QString());
    const ConfirmedHistoryTexts gb(u"en-GB"_s);
    QCOMPARE(gb.role(u"C"), u"As customer"_s);
    QCOMPARE(gb.role(u"F"), u"As supplier"_s);
    // The history's role entries read like the dashboard's headings in every language.
    for (const auto &code : fifteen) {
        // The two classes keep their own copies of these words, so a new wording has to go into
        // both tables for each language.
        QCOMPARE(ConfirmedHistoryTexts(code).customer(), PartnerDashboardTexts(code)[u"customer"]);
        QCOMPARE(ConfirmedHistoryTexts(code).supplier(), PartnerDashboardTexts(code)[u"supplier"]);
    }
}

void TextsScreensTest::footer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("privacy");
    QTest::addColumn<QString>("page");
    // The path cannot be worked out from the code: GB leads to "en-uk" and GL to "es-ga". That is
    // why the paths are kept in a table.
    QTest::newRow("en-GB") << "en-GB"
                           << "Data protection and privacy"
                           << "https://maker.example/privacy/en-uk/";
    QTest::newRow("en-US") << "en-US"
                           << "Data protection and privacy"
                           << "https://maker.example/privacy/en-us/";
    QTest::newRow("PT") << "PT"
                        << "Proteção de Dados e Privacidade"
                        << "https://maker.example/privacy/pt-pt/";
    QTest::newRow("BR") << "BR"
                        << "Proteção de Dados e Privacidade"
                        << "https://maker.example/privacy/pt-br/";
    QTest::newRow("GL") << "GL"
                        << "Protección de datos e privacidade"
                        << "https://maker.example/privacy/es-ga/";
    // The fallback is made for each table separately: Finnish has its own link text but no path,
    // so a Finnish label leads to the Portuguese page.
    QTest::newRow("FI") << "FI"
                        << "Tietosuoja ja yksityisyys"
                        << "https://maker.example/privacy/pt-pt/";
    QTest::newRow("ZZ") << "ZZ"
                        << "Proteção de Dados e Privacidade"
                        << "https://maker.example/privacy/pt-pt/";
}

void TextsScreensTest::footer()
{
    QFETCH(QString, language);
    QFETCH(QString, privacy);
    QFETCH(QString, page);
    QCOMPARE(FooterTexts(language).privacy(), privacy);
    QCOMPARE(FooterTexts(language).privacyPage(u"https://maker.example/privacy/"), page);
}

void TextsScreensTest::privacyPageJoin_data()
{
    // The rows hold only the base, since all three must give the same address.
    QTest::addColumn<QString>("base");
    QTest::newRow("no slash") << "https://maker.example/privacy";
    QTest::newRow("one slash") << "https://maker.example/privacy/";
    QTest::newRow("two slashes") << "https://maker.example/privacy//";
}

// The base is a deployment setting: however it ends, the language path follows one "/".
void TextsScreensTest::privacyPageJoin()
{
    QFETCH(QString, base);
    // Only the slashes at the end of the base may be merged; the double slash after the scheme has
    // to stay.
    QCOMPARE(FooterTexts(u"GB"_s).privacyPage(base), u"https://maker.example/privacy/en-uk/"_s);
}

// The guiless main starts a QCoreApplication, so the tests need no display. The class is declared
// in a source file, so the moc output has to be included here, after the class, for its slots to
// be found.
QTEST_GUILESS_MAIN(TextsScreensTest)
#include "tst_texts_screens.moc"
