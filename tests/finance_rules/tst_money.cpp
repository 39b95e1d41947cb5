/*
 * Checks the exact money arithmetic behind the finance lists. Amount texts are read into whole
 * numbers of ten-thousandths held in mpz_class, summed line by line into "Subtotal", and written
 * back either as plain four-decimal text or rounded to cents for a locale. The statement and debt
 * tests pass Rows to currentAccountRows or debtRunningRows and compare the "Subtotal" texts that
 * come back. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once
 * per table row. The last pair of slots checks the date a finance search starts from.
 */
#include "finance/app_formats.h"
#include "finance/current_account_rows.h"
#include "finance/finance_start.h"
#include "service/soap_client.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Values are compared as decimal text because several expected results have 24 digits, more than a
// 64-bit integer can hold.
QString digits(const mpz_class &value)
{
    return QString::fromStdString(value.get_str());
}

// Keeps one entry per row in row order, so comparing with an expected list also catches a lost,
// added or moved row.
QStringList subtotals(const Rows &rows)
{
    QStringList out;
    for (const Row &row : rows)
        out.append(row.value(u"Subtotal"));
    return out;
}

} // namespace

class MoneyTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected value is the amount times 10000: "1.234,5" is 1234.5, so 12345000. With a
    // decimal comma present, dots merely group the digits.
    void moneyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("1.234,5") << "1.234,5"
                                 << "12345000";
        // Without a comma, a single dot is the decimal mark, so this gives the same 12345000 as
        // the row above.
        QTest::newRow("1234.5") << "1234.5"
                                << "12345000";
        QTest::newRow("-0,05") << "-0,05"
                               << "-500";
        QTest::newRow("+3") << "+3"
                            << "30000";
        // Blanks are dropped inside the number as well as around it: 12345.67 times 10000 is
        // 123456700.
        QTest::newRow("12 345,67 with blanks") << " 12 345,67 "
                                               << "123456700";
        QTest::newRow("no-break and narrow spaces")
            << QString::fromUtf16(u"\u00a01\u202f234,5\u2009") << "12345000";
        // Empty, null and blank texts read as zero instead of failing; the statement sums depend
        // on this for rows whose debit or credit is empty.
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("null") << QString() << "0";
        QTest::newRow("blanks") << " \t "
                                << "0";
        QTest::newRow("0,0000") << "0,0000"
                                << "0";
        // The sign must not survive on a zero, or a balance could be written as "-0".
        QTest::newRow("-0") << "-0"
                            << "0";
        // One ten-thousandth is the smallest amount the unit can hold, so it reads as 5 here with
        // nothing lost.
        QTest::newRow("four decimals") << "0.0005"
                                       << "5";
        QTest::newRow("twenty digits") << "12345678901234567890,1234"
                                       << "123456789012345678901234";
        // A short fraction is padded to four places: ",9" becomes 9000 at the end of the value.
        QTest::newRow("twenty digits, negative, grouped") << "-98.765.432.109.876.543.210,9"
                                                          << "-987654321098765432109000";
    }
    void moneyTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(digits(financialMoney(text)), value);
    }

    // These texts must be refused outright. A guess at their meaning would put a wrong amount into
    // every balance after it.
    void moneyFailures_data()
    {
        QTest::addColumn<QString>("text");
        // Grouping by comma with a decimal dot is not accepted, although the reverse, "1.234,56",
        // would be.
        QTest::newRow("1,234.56") << "1,234.56";
        QTest::newRow("1,2,3") << "1,2,3";
        QTest::newRow("12.") << "12.";
        QTest::newRow(".5") << ".5";
        QTest::newRow("1e3") << "1e3";
        // A fifth decimal is refused rather than rounded, since rounding would make the sums
        // inexact.
        QTest::newRow("five decimals") << "1.23456";
        QTest::newRow("sign only") << "-";
        QTest::newRow("two signs") << "+-1";
        QTest::newRow("letters") << "abc";
        // Unicode counts these as decimal digits, so a check with QChar::isDigit() would let them
        // through; just 0 to 9 may pass.
        QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0661\u0662");
        QTest::newRow("currency") << "12 EUR";
    }
    void moneyFailures()
    {
        QFETCH(QString, text);
        try {
            financialMoney(text);
            // Reached when the text was read without an exception, which is itself the failure.
            QFAIL("read");
        } catch (const MoneyFormatFailure &failure) {
            // The message is the same for every bad text; source() carries the offending text
            // unchanged, so the two are checked apart.
            QCOMPARE(failure.message(), QStringLiteral("Valor monetário inválido na conta corrente"));
            QCOMPARE(failure.source(), text);
        }
    }

    // The reverse direction: a dot, four decimals and no grouping, whatever the language, so the
    // result can be read again as an amount.
    void balanceTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0"
                           << "0.0000";
        // Values under 10000 need leading zeros: 5 is written 0.0005, not 0.5.
        QTest::newRow("5") << "5"
                           << "0.0005";
        QTest::newRow("12500000") << "12500000"
                                  << "1250.0000";
        QTest::newRow("-1250000") << "-1250000"
                                  << "-125.0000";
        // The whole part of -5 / 10000 is 0 and has no sign of its own, so the minus has to be
        // written separately.
        QTest::newRow("-5") << "-5"
                            << "-0.0005";
        QTest::newRow("beyond 64 bits") << "-123456789012345678901234"
                                        << "-12345678901234567890.1234";
    }
    void balanceTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(runningBalanceText(mpz_class(value.toStdString())), text);
    }

    // Each balance is the one before it plus "Valor_Debito" minus "Valor_Credito", starting from
    // zero.
    void statementBalances_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("expected");
        // 0 + 100 = 100, then 100 - 30 = 70, then 70 + 50 = 120 with the empty credit counted as
        // 0.
        QTest::newRow("three rows") << Rows {{{"Valor_Debito", "100"}, {"Valor_Credito", "0"}},
                                             {{"Valor_Debito", "0"}, {"Valor_Credito", "30"}},
                                             {{"Valor_Debito", "50"}, {"Valor_Credito", ""}}}
                                    << QStringList {"100.0000", "70.0000", "120.0000"};
        QTest::newRow("ends negative")
            << Rows {{{"Valor_Debito", "10"}, {"Valor_Credito", "25"}}} << QStringList {"-15.0000"};
        // A system line with document 0 is summed here, unlike in the debt list. The second row
        // has no amounts and repeats 1000.2500; the third takes off 0.0001.
        QTest::newRow("balance lines count, missing fields are 0")
            << Rows {{{"Documento", "0"}, {"Sistema", "1"}, {"Valor_Debito", "1.000,25"}},
                     {{"Documento", "3"}},
                     {{"Valor_Credito", "0,0001"}}}
            << QStringList {"1000.2500", "1000.2500", "1000.2499"};
        // Adding 0,0001 carries through all twenty nines, and the credit then brings the balance
        // back to exactly zero.
        QTest::newRow("twenty digits")
            << Rows {{{"Valor_Debito", "99999999999999999999,9999"}},
                     {{"Valor_Debito", "0,0001"}},
                     {{"Valor_Credito", "100000000000000000000"}}}
            << QStringList {"99999999999999999999.9999", "100000000000000000000.0000", "0.0000"};
        QTest::newRow("empty list") << Rows {} << QStringList {};

        // Amounts of 18 digits, each within a machine integer, whose sums pass 2^63 - 1 ten-thousandths
        // (922337203685477.5807) and come back.
        const Row largeDebit {{"Valor_Debito", "99999999999999,9999"}};
        const Row largeCredit {{"Valor_Credito", "99999999999999,9999"}};
        // Nine debits reach 8999999999999999991 units, still under 2^63 - 1; the tenth, appended
        // below, goes past it.
        Rows upAndBack(9, largeDebit);
        QStringList upAndBackTexts;
        // Multiplying in mpz_class gives the expected running sums without the overflow that the
        // case is about.
        for (int i = 1; i <= 9; ++i)
            upAndBackTexts.append(runningBalanceText(mpz_class(999999999999999999) * i));
        // In units: 9999999999999999990 after the tenth debit, one less after the small credit,
        // then 8999999999999999990 and 7999999999999999991 after the two large credits.
        upAndBack << largeDebit << Row {{"Valor_Credito", "0,0001"}} << largeCredit << largeCredit;
        upAndBackTexts << "999999999999999.9990"
                       << "999999999999999.9989"
                       << "899999999999999.9990"
                       << "799999999999999.9991";
        QTest::newRow("sums past 2^63 and back") << upAndBack << upAndBackTexts;
        // -2^63 itself still fits; one ten-thousandth less does not.
        Rows down(10, Row {{"Valor_Credito", "92233720368547,7580"}});
        // Ten credits make -9223372036854775800 units; 8 more reach -2^63, 1 more passes it, and
        // the debit of 2 returns to -9223372036854775807.
        down << Row {{"Valor_Credito", "0,0008"}} << Row {{"Valor_Credito", "0,0001"}}
             << Row {{"Valor_Debito", "0,0002"}};
        QStringList downTexts;
        for (int i = 1; i <= 10; ++i)
            downTexts.append(runningBalanceText(mpz_class(-922337203685477580) * i));
        downTexts << "-922337203685477.5808"
                  << "-922337203685477.5809"
                  << "-922337203685477.5807";
        QTest::newRow("down to -2^63 and past it") << down << downTexts;
    }
    void statementBalances()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, expected);
        // Kept for the last comparison: the balances must come back in a new list, with the
        // caller's rows left as they were.
        const Rows before = rows;
        const Rows result = currentAccountRows(rows);
        QCOMPARE(subtotals(result), expected);
        QCOMPARE(rows, before);
    }

    // Key order is part of the result: an existing "Subtotal" is replaced where it stands, and a
    // missing one is added at the end.
    void subtotalKeepsItsPlace()
    {
        const Rows rows {{{"Subtotal", "stale"}, {"Valor_Debito", "2"}},
                         {{"Valor_Debito", "1"}, {"Descricao", "x"}}};
        const Rows result = currentAccountRows(rows);
        QCOMPARE(result[0].keys(), QStringList({"Subtotal", "Valor_Debito"}));
        QCOMPARE(result[1].keys(), QStringList({"Valor_Debito", "Descricao", "Subtotal"}));
        QCOMPARE(result[1].value(u"Descricao"), QStringLiteral("x"));
    }

    // Rows cut out of a reply name their keys by number and share their texts; a stale "Subtotal" and an
    // entity reference among them.
    void rowsReadFromAReply()
    {
        // The second Empresa element starts the second row. The balances are 1000.5 and then
        // 1000.5 - 0.5 = 1000.
        const ReplyDocument document = CustomerSoap::parse(QStringLiteral(
            "<r><Empresa>01</Empresa><Subtotal>stale</Subtotal><Valor_Debito>1.000,5</Valor_Debito>"
            "<Descricao>A &amp; B</Descricao><Empresa>01</Empresa><Valor_Credito>0,5</Valor_Credito>"
            "<Sistema>1</Sistema><Documento>0</Documento><Valor_Divida>9</Valor_Divida></r>"));
        QVERIFY(document);
        const Rows rows = CustomerSoap::rows(document, u"Empresa");
        QCOMPARE(rows.size(), 2);
        const Rows result = currentAccountRows(rows);
        QCOMPARE(subtotals(result), QStringList({"1000.5000", "1000.0000"}));
        QCOMPARE(result[0].keys(), QStringList({"Empresa", "Subtotal", "Valor_Debito", "Descricao"}));
        QCOMPARE(result[0].value(u"Descricao"), QStringLiteral("A & B"));
        // Comparing whole rows shows that adding "Subtotal" changes no other field of a row taken
        // from a reply.
        QCOMPARE(result[1], rows[1].with(QStringLiteral("Subtotal"), QStringLiteral("1000.0000")));
        QCOMPARE(rows[0].value(u"Subtotal"), QStringLiteral("stale"));
        // The closing line of the debt list is found by its fields as read.
        QCOMPARE(subtotals(debtRunningRows(rows)), QStringList({"0.0000", "0.0000"}));
    }

    // The debt list sums "Valor_Divida" but skips its closing line, which already holds the total.
    // The cases below fix exactly which lines count as closing.
    void debtBalances_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("expected");
        // 200 + 50.5 = 250.5; adding the closing line too would show 501.
        QTest::newRow("opening, document, closing")
            << Rows {{{"Sistema", "1"}, {"Documento", "-1"}, {"Valor_Divida", "200"}},
                     {{"Documento", "12"}, {"Valor_Divida", "50,5"}},
                     {{"Sistema", "1"}, {"Documento", "0"}, {"Valor_Divida", "250.5"}}}
            << QStringList {"200.0000", "250.5000", "250.5000"};
        // "True" with a capital does not mark a system line, so its 10 is added: 10 + 10 = 20.
        QTest::newRow("closing line with True is summed")
            << Rows {{{"Documento", "1"}, {"Valor_Divida", "10"}},
                     {{"Sistema", "True"}, {"Documento", "0"}, {"Valor_Divida", "10"}}}
            << QStringList {"10.0000", "20.0000"};
        // "Sistema" is compared with its blanks, while the next case shows that "Documento" is
        // trimmed first.
        QTest::newRow("closing line with a trailing blank is summed")
            << Rows {{{"Sistema", "1 "}, {"Documento", "0"}, {"Valor_Divida", "7"}}}
            << QStringList {"7.0000"};
        QTest::newRow("closing line with blanks around its number is skipped")
            << Rows {{{"Sistema", "true"}, {"Documento", " 0 "}, {"Valor_Divida", "7"}}}
            << QStringList {"0.0000"};
        // A missing "Documento" is not the same as 0, so the line is summed.
        QTest::newRow("system line without a number is summed")
            << Rows {{{"Sistema", "1"}, {"Valor_Divida", "-3"}}} << QStringList {"-3.0000"};
        // The closing line must be recognised before its amount is read; otherwise this text would
        // raise MoneyFormatFailure.
        QTest::newRow("skipped line's amount is never read")
            << Rows {{{"Sistema", "1"}, {"Documento", "0"}, {"Valor_Divida", "not money"}}}
            << QStringList {"0.0000"};
    }
    void debtBalances()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, expected);
        QCOMPARE(subtotals(debtRunningRows(rows)), expected);
    }

    // One bad amount between good ones gives no list at all, because later balances would be wrong
    // without it.
    void unreadableAmountFailsTheWholeList()
    {
        const Rows rows {{{"Valor_Debito", "1"}}, {{"Valor_Debito", "1,2,3"}}, {{"Valor_Debito", "1"}}};
        QVERIFY_THROWS_EXCEPTION(MoneyFormatFailure, currentAccountRows(rows));
        const Rows debt {{{"Valor_Divida", "1"}}, {{"Valor_Divida", "x"}}};
        try {
            debtRunningRows(debt);
            QFAIL("read");
        } catch (const MoneyFormatFailure &failure) {
            QCOMPARE(failure.source(), QStringLiteral("x"));
        }
    }

    // Amounts are rounded to cents, halves away from zero, and anything that rounds to zero is
    // shown as an empty text.
    void amountsInEnglish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1234567,891") << "1234567,891"
                                     << "1,234,567.89";
        // 50 ten-thousandths are exactly half a cent, so the result moves away from zero to -0.01.
        QTest::newRow("-0,005") << "-0,005"
                                << "-0.01";
        // 49 ten-thousandths round to zero, and the sign goes with them: no "-0.00" appears.
        QTest::newRow("-0,0049") << "-0,0049"
                                 << "";
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("125.0000") << "125.0000"
                                  << "125.00";
        QTest::newRow("0,004") << "0,004"
                               << "";
        QTest::newRow("0,005") << "0,005"
                               << "0.01";
        // Rounding halves to the even digit would give 2.34 here.
        QTest::newRow("half a cent up") << "2,345"
                                        << "2.35";
        QTest::newRow("just under half") << "2,3449"
                                         << "2.34";
        QTest::newRow("123") << "123"
                             << "123.00";
        QTest::newRow("1000") << "1000"
                              << "1,000.00";
        QTest::newRow("twenty digits") << "12345678901234567890,1234"
                                       << "12,345,678,901,234,567,890.12";
        // The rounding carries through all twenty nines and adds a digit and a new group.
        QTest::newRow("twenty digits, negative") << "-99999999999999999999,9999"
                                                 << "-100,000,000,000,000,000,000.00";
    }
    void amountsInEnglish()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // A bare country code and a full language tag must both lead to the English format.
        QCOMPARE(financialAmount(text, QStringLiteral("GB")), shown);
        QCOMPARE(financialAmount(text, QStringLiteral("en-US")), shown);
    }

    // An unreadable text raises the failure instead of giving an empty text, which would look like
    // a zero amount.
    void amountFailure()
    {
        QVERIFY_THROWS_EXCEPTION(MoneyFormatFailure, financialAmount(u"1e3", QStringLiteral("PT")));
    }

    // The language may come as a tag with a hyphen or underscore, or as a bare code in either
    // case; "locale" is the name it must resolve to.
    void amountsInLocales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The symbols are those of the platform's locale data: no-break space (U+00A0) in pt_PT and fi_FI,
        // narrow no-break space (U+202F) in fr_FR, the minus sign U+2212 in fi_FI.
        QTest::newRow("PT") << "pt-PT"
                            << "pt_PT"
                            << "-1234567,891" << QString::fromUtf16(u"-1\u00a0234\u00a0567,89");
        QTest::newRow("GB") << "en-GB"
                            << "en_GB"
                            << "-1234567,891"
                            << "-1,234,567.89";
        QTest::newRow("DE") << "DE"
                            << "de_DE"
                            << "-1234567,891"
                            << "-1.234.567,89";
        QTest::newRow("FR") << "fr_FR"
                            << "fr_FR"
                            << "1234567,891" << QString::fromUtf16(u"1\u202f234\u202f567,89");
        QTest::newRow("FI") << "FI"
                            << "fi_FI"
                            << "-1234567,891" << QString::fromUtf16(u"\u22121\u00a0234\u00a0567,89");
        QTest::newRow("FI small") << "fi"
                                  << "fi_FI"
                                  << "0,07"
                                  << "0,07";
        QTest::newRow("BR") << "BR"
                            << "pt_BR"
                            << "1234,5"
                            << "1.234,50";
        // An unknown or empty code falls back to pt_PT.
        QTest::newRow("unknown code") << "ZZ"
                                      << "pt_PT"
                                      << "999"
                                      << "999,00";
        QTest::newRow("empty language") << ""
                                        << "pt_PT"
                                        << "1000" << QString::fromUtf16(u"1\u00a0000,00");
    }
    void amountsInLocales()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const AppFormats formats(language);
        QCOMPARE(formats.locale(), locale);
        QCOMPARE(formats.decimal().name(), locale);
        // financialAmount is given the code, not the formats object above, so this checks that it
        // arrives at the same locale.
        QCOMPARE(financialAmount(text, language), shown);
    }

    // The statement starts three months back and the debt list two years back. A day the target
    // month lacks becomes that month's last day: 31 May 2024 leads to 29 February.
    void financeStarts_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QDate>("start");
        QTest::newRow("statement, 31 May 2024") << QDate(2024, 5, 31) << false << QDate(2024, 2, 29);
        QTest::newRow("debt, 31 May 2024") << QDate(2024, 5, 31) << true << QDate(2022, 5, 31);
        QTest::newRow("statement, 15 January 2024") << QDate(2024, 1, 15) << false << QDate(2023, 10, 15);
        QTest::newRow("statement, 31 March 2023") << QDate(2023, 3, 31) << false << QDate(2022, 12, 31);
        QTest::newRow("statement, 30 May 2023") << QDate(2023, 5, 30) << false << QDate(2023, 2, 28);
        // Two years back from a leap day lands in a year without one, so the start is the 28th.
        QTest::newRow("debt, 29 February 2024") << QDate(2024, 2, 29) << true << QDate(2022, 2, 28);
        QTest::newRow("statement, 31 July 2024") << QDate(2024, 7, 31) << false << QDate(2024, 4, 30);
    }
    void financeStarts()
    {
        QFETCH(QDate, today);
        QFETCH(bool, debt);
        QFETCH(QDate, start);
        // Today's date is passed in, so the results do not depend on the day the test runs.
        QCOMPARE(financeStart(today, debt), start);
    }
};

// Makes the class known to runRegisteredTests. The .moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
BALIMOR_TEST_CLASS(MoneyTest)

#include "tst_money.moc"
