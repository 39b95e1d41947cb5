// Reading replies: parse, value and rows on ordinary, nested and odd documents.

#include "service/soap_client.h"
#include "service/xml_check_p.h"
#include "service/xml_reading_p.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

namespace {

ReplyDocument parsed(const QString &xml)
{
    QString why;
    ReplyDocument doc = CustomerSoap::parse(xml, &why);
    if (!doc)
        qWarning("parse failed: %s", qPrintable(why));
    return doc;
}

// A reply as the service sends it in UTF-8, read as it stands.
ReplyDocument readUtf8(const QString &xml, QString *why)
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = xml.toUtf8();
    return CustomerSoap::read(reply, why);
}

Row row(std::initializer_list<TextMap::Entry> entries)
{
    return Row(entries);
}

} // namespace

class ReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void value_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QStringLiteral("<a><b>1</b></a>") << QStringLiteral("Session")
                                << QString();
        QTest::newRow("trimmed") << QStringLiteral("<a><Session>\n  abc \t</Session></a>")
                                 << QStringLiteral("Session") << QStringLiteral("abc");
        QTest::newRow("inner leaf preferred")
            << QStringLiteral("<a><Session>x<Session>abc</Session>y</Session></a>")
            << QStringLiteral("Session") << QStringLiteral("abc");
        QTest::newRow("later leaf beats earlier parent")
            << QStringLiteral("<a><V><w>1</w></V><V>2</V></a>") << QStringLiteral("V") << QStringLiteral("2");
        QTest::newRow("only parents: first one's whole text")
            << QStringLiteral("<a><V> <w>1</w> <w>2</w> </V><V><w>3</w></V></a>") << QStringLiteral("V")
            << QStringLiteral("1 2");
        QTest::newRow("prefix ignored")
            << QStringLiteral("<s:a xmlns:s='u'><s:faultstring>boom</s:faultstring></s:a>")
            << QStringLiteral("faultstring") << QStringLiteral("boom");
        QTest::newRow("case-sensitive") << QStringLiteral("<a><Level>5</Level><level>7</level></a>")
                                        << QStringLiteral("level") << QStringLiteral("7");
        QTest::newRow("CDATA and text joined") << QStringLiteral("<a><N>a<![CDATA[<b>&amp;]]>c</N></a>")
                                               << QStringLiteral("N") << QStringLiteral("a<b>&amp;c");
        QTest::newRow("predefined entities and references")
            << QStringLiteral("<a><N>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</N></a>") << QStringLiteral("N")
            << QStringLiteral("<&>\"'AB");
        QTest::newRow("comment inside")
            << QStringLiteral("<a><N>x<!-- c -->y</N></a>") << QStringLiteral("N") << QStringLiteral("xy");
        QTest::newRow("non-ASCII and no-break space trimmed")
            << QString::fromUtf16(u"<a><N>\u00a0 S\u00e3o\u2003</N></a>") << QStringLiteral("N")
            << QString::fromUtf16(u"S\u00e3o");
        QTest::newRow("empty element") << QStringLiteral("<a><N/></a>") << QStringLiteral("N") << QString();
        QTest::newRow("root itself") << QStringLiteral("<N>r</N>") << QStringLiteral("N")
                                     << QStringLiteral("r");
    }

    void value()
    {
        QFETCH(QString, xml);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const ReplyDocument doc = parsed(xml);
        QVERIFY(doc);
        QCOMPARE(CustomerSoap::value(doc, name), expected);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("two rows") << QStringLiteral(
            "<r><Pedido>1</Pedido><Origem>A</Origem><Pedido>2</Pedido><Origem>B</Origem></r>")
                                  << QStringLiteral("Pedido")
                                  << Rows {row({{"Pedido", "1"}, {"Origem", "A"}}),
                                           row({{"Pedido", "2"}, {"Origem", "B"}})};
        QTest::newRow("fields before first marker dropped, parents skipped")
            << QStringLiteral(
                   "<r><Total>9</Total><Pedido> 1 </Pedido><Sub><x>1</x></Sub><Origem>A</Origem></r>")
            << QStringLiteral("Pedido") << Rows {row({{"Pedido", "1"}, {"Origem", "A"}})};
        QTest::newRow("repeated key overwrites in place")
            << QStringLiteral("<r><Codigo>PT</Codigo><D>x</D><E>e</E><D>y</D></r>")
            << QStringLiteral("Codigo") << Rows {row({{"Codigo", "PT"}, {"D", "y"}, {"E", "e"}})};
        QTest::newRow("markers in different parents")
            << QStringLiteral(
                   "<r><g><Agenda>1</Agenda><A>a</A></g><Fim>f</Fim><g><Agenda>2</Agenda></g><B>b</B></r>")
            << QStringLiteral("Agenda") << Rows {row({{"Agenda", "1"}, {"A", "a"}}), row({{"Agenda", "2"}})};
        QTest::newRow("marker with children is neither marker nor field")
            << QStringLiteral("<r><Codigo>1</Codigo><Codigo><x/></Codigo><D>d</D></r>")
            << QStringLiteral("Codigo") << Rows {row({{"Codigo", "1"}})};
        QTest::newRow("prefixed names")
            << QStringLiteral(
                   "<r xmlns:a='u'><a:Ficheiro>f1</a:Ficheiro><a:Nome>n</a:Nome><Ficheiro>f2</Ficheiro></r>")
            << QStringLiteral("Ficheiro")
            << Rows {row({{"Ficheiro", "f1"}, {"Nome", "n"}}), row({{"Ficheiro", "f2"}})};
        QTest::newRow("nested table inside a row's parent")
            << QStringLiteral("<r><Pedido>1</Pedido><Linhas><Pedido>9</Pedido><Q>3</Q></Linhas><O>o</O></r>")
            << QStringLiteral("Pedido")
            << Rows {row({{"Pedido", "1"}, {"O", "o"}}), row({{"Pedido", "9"}, {"Q", "3"}})};
        QTest::newRow("no marker") << QStringLiteral("<r><Descricao>x</Descricao></r>")
                                   << QStringLiteral("Codigo") << Rows {};
        QTest::newRow("keys in changing order")
            << QStringLiteral(
                   "<r><K>1</K><A>a</A><B>b</B><K>2</K><B>c</B><A>d</A><C>e</C><K>3</K><A>f</A></r>")
            << QStringLiteral("K")
            << Rows {row({{"K", "1"}, {"A", "a"}, {"B", "b"}}),
                     row({{"K", "2"}, {"B", "c"}, {"A", "d"}, {"C", "e"}}), row({{"K", "3"}, {"A", "f"}})};
    }

    void rows()
    {
        QFETCH(QString, xml);
        QFETCH(QString, name);
        QFETCH(Rows, expected);
        const ReplyDocument doc = parsed(xml);
        QVERIFY(doc);
        QCOMPARE(CustomerSoap::rows(doc, name), expected);
    }

    void rowValuesOutliveTheirReplyAndChangeAlone()
    {
        QString xml = QStringLiteral("<r>");
        const QString longText(3000, u'x');
        for (int i = 0; i < 5000; ++i)
            xml += QStringLiteral("<K>%1</K><A> a%1 </A><B>\u00a0b\u2003</B><C></C><D>%2</D>")
                       .arg(i)
                       .arg(i == 7 ? longText : QString());
        xml += u"</r>";
        Row kept;
        Row other;
        {
            ReplyDocument doc = parsed(xml);
            QVERIFY(doc);
            const Rows rows = CustomerSoap::rows(doc, u"K");
            QCOMPARE(rows.size(), 5000);
            kept = rows[7];
            other = rows[8];
        }
        // The reply and every other row are gone; the kept rows still read, and each value changes alone.
        QCOMPARE(kept.value(u"A"), QStringLiteral("a7"));
        QCOMPARE(kept.value(u"B"), QStringLiteral("b"));
        QCOMPARE(kept.value(u"D"), longText);
        QVERIFY(!kept.value(u"C").isNull());
        QVERIFY(kept.value(u"C").isEmpty());
        QString a = kept.value(u"A");
        a += QStringLiteral(" and more text than the value had");
        a.prepend(u'>');
        QCOMPARE(a, QStringLiteral(">a7 and more text than the value had"));
        QCOMPARE(kept.value(u"A"), QStringLiteral("a7"));
        QCOMPARE(other.value(u"A"), QStringLiteral("a8"));
        QCOMPARE(other.value(u"K"), QStringLiteral("8"));
        kept = Row();
        QCOMPARE(other.value(u"A"), QStringLiteral("a8"));
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(other.value(u"A").utf16())),
                 QStringLiteral("a8"));
    }

    // Values of every length around the widths the reader copies at once, plain or with a non-ASCII
    // character at the start, middle or end, with and without surrounding blanks, up to the longest value
    // kept in shared buffers and past it.
    void rowValuesOfEveryLength()
    {
        QStringList values;
        for (int length = 1; length <= 40; ++length) {
            QString plain;
            for (int i = 0; i < length; ++i)
                plain += QChar(u'a' + (i * 7 + length) % 26);
            values << plain << u' ' + plain + QStringLiteral("\t ") << plain + u'\u00e7' << u'\u00e3' + plain;
            QString middle = plain;
            middle.insert(length / 2, u'\u20ac');
            values << middle << middle + u'\u2003';
        }
        for (int length : {1023, 1024, 1025, 3000})
            values << QString(length, u'z') << QString(length - 1, u'z') + u'\u00e9';
        QString xml = QStringLiteral("<r>");
        for (qsizetype i = 0; i < values.size(); ++i)
            xml += QStringLiteral("<K>%1</K><V>%2</V>").arg(i).arg(values[i]);
        xml += u"</r>";
        const ReplyDocument doc = parsed(xml);
        QVERIFY(doc);
        const Rows rows = CustomerSoap::rows(doc, u"K");
        QCOMPARE(rows.size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            QVERIFY2(rows[i].value(u"V") == values[i].trimmed(), qPrintable(values[i]));
    }

    // Characters the reader decodes itself (two and three bytes in UTF-8) and those it leaves to Qt's
    // decoder (four bytes, and a lone surrogate that a character reference can name), each read as Qt reads
    // the same bytes.
    void rowValuesFromCharacterReferences_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two bytes") << QStringLiteral("&#xE7;&#xE3;o") << QStringLiteral("\u00e7\u00e3o");
        QTest::newRow("three bytes") << QStringLiteral("&#x20AC; &#xFFFD;")
                                     << QStringLiteral("\u20ac \ufffd");
        QTest::newRow("four bytes") << QStringLiteral("a&#x1F69A;b")
                                    << QStringLiteral("a") + QString::fromUcs4(U"\U0001F69A") + u'b';
        QTest::newRow("no-break spaces around") << QStringLiteral("&#xA0; v &#x2003;") << QStringLiteral("v");
        QTest::newRow("only blanks") << QStringLiteral(" &#x9;&#xA; ") << QStringLiteral("");
    }

    void rowValuesFromCharacterReferences()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const ReplyDocument doc
            = parsed(QStringLiteral("<r><K>1</K><V>%1</V><K>2</K><V>%1</V></r>").arg(field));
        QVERIFY(doc);
        const Rows rows = CustomerSoap::rows(doc, u"K");
        QCOMPARE(rows.size(), 2);
        for (const Row &r : rows)
            QCOMPARE(r.value(u"V"), expected);
    }

    // Rows of a reply keep their texts in a buffer they share; edits mix those with texts of their own,
    // and what a row says, compares and hands out must not depend on where a value is kept.
    void rowEditsMixSharedAndOwnValues()
    {
        const ReplyDocument doc = parsed(QStringLiteral(
            "<r><K>1</K><A>a</A><B>b</B><C></C><D>d</D><K>2</K><A>a</A><B>b</B><C></C><D>d</D></r>"));
        QVERIFY(doc);
        const Rows rows = CustomerSoap::rows(doc, u"K");
        QCOMPARE(rows.size(), 2);
        const Row plain = row({{"K", "1"}, {"A", "a"}, {"B", "b"}, {"C", ""}, {"D", "d"}});
        QCOMPARE(rows[0], plain);
        QVERIFY(rows[0] != rows[1]);

        Row edited = rows[0];
        edited.insert(QStringLiteral("B"), QStringLiteral("own b"));
        edited.remove(u"A");
        edited.insert(QStringLiteral("E"), QStringLiteral("own e"));
        edited.insert(QStringLiteral("B"), QStringLiteral("own b again"));
        edited.remove(u"C");
        const Row expected = row({{"K", "1"}, {"B", "own b again"}, {"D", "d"}, {"E", "own e"}});
        QCOMPARE(edited, expected);
        QCOMPARE(edited.keys(), expected.keys());
        QCOMPARE(edited.value(u"E"), QStringLiteral("own e"));
        QCOMPARE(edited.value(u"D"), QStringLiteral("d"));
        QVERIFY(edited.value(u"A").isNull());
        QCOMPARE(rows[0], plain); // the row it was copied from is untouched

        QList<TextMap::Entry> walked;
        for (const auto &[key, value] : edited)
            walked.append({key, value});
        QCOMPARE(walked,
                 (QList<TextMap::Entry> {{"K", "1"}, {"B", "own b again"}, {"D", "d"}, {"E", "own e"}}));
        QCOMPARE(rows[1].with(QStringLiteral("K"), QStringLiteral("1")), plain);
    }

    // The reader takes text sixteen bytes at a time: a text whose NUL is the last readable byte before
    // memory that cannot be read must still be read whole, and nothing past it.
    void textAtTheEndOfReadableMemory()
    {
        const long page = sysconf(_SC_PAGESIZE);
        void *const mapped
            = mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(mapped != MAP_FAILED);
        auto *const bytes = static_cast<char *>(mapped);
        QCOMPARE(mprotect(bytes + page, size_t(page), PROT_NONE), 0);
        XmlReading::TextChunks texts;
        TextMap::Builder builder;
        texts.beginRow(builder);
        QStringList expected;
        for (int length = 0; length <= 40; ++length) {
            QByteArray text;
            for (int i = 0; i < length; ++i)
                text += char('a' + (i + length) % 26);
            if (length % 3 == 1)
                text.prepend("\xc3\xa7"); // one non-ASCII character
            char *const at = bytes + page - text.size() - 1;
            std::memcpy(at, text.constData(), size_t(text.size()) + 1);
            texts.append(builder, builder.ownKey(QString::number(length)), at);
            expected << QString::fromUtf8(text);
        }
        munmap(mapped, size_t(2 * page));
        const Row row = builder.take();
        for (int length = 0; length <= 40; ++length)
            QCOMPARE(row.value(QString::number(length)), expected[length]);
    }

    // A UTF-8 reply is checked and parsed as it stands; it must be accepted or refused, and read, exactly as
    // decoding it first would. Each sequence is tried among the first sixteen bytes and far past them.
    void readAgreesWithDecodingFirst_data()
    {
        QTest::addColumn<QByteArray>("sequence");
        const QList<std::pair<const char *, QByteArray>> sequences {
            {"two bytes", "\xc3\xa7"},
            {"three bytes", "\xe2\x82\xac"},
            {"four bytes", "\xf0\x9f\x9a\x9a"},
            {"highest code point", "\xf4\x8f\xbf\xbf"},
            {"U+FFFF", "\xef\xbf\xbf"},
            {"overlong two", "\xc0\x80"},
            {"overlong C1", "\xc1\xbf"},
            {"overlong three", "\xe0\x80\x80"},
            {"overlong four", "\xf0\x80\x80\x80"},
            {"surrogate", "\xed\xa0\x80"},
            {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
            {"F5", "\xf5\x80\x80\x80"},
            {"stray continuation", "\x80"},
            {"cut short", "\xe2\x82"},
            {"cut short before ASCII", "\xc3x"},
            {"NUL", QByteArray("a\0b", 3)},
        };
        for (const auto &[name, sequence] : sequences) {
            QTest::newRow((QByteArray(name) + " early").constData()) << sequence;
            QTest::newRow((QByteArray(name) + " late").constData()) << QByteArray(100, 'p') + sequence;
        }
    }

    void readAgreesWithDecodingFirst()
    {
        QFETCH(QByteArray, sequence);
        for (const QByteArray &prefix : {QByteArray(), QByteArray("\xef\xbb\xbf")}) {
            HttpReply reply;
            reply.status = 200;
            reply.contentType = "text/xml; charset=UTF8";
            reply.body = prefix + "<a><N>" + sequence + "</N></a>";
            QString text;
            QString why;
            const ReplyDocument decodedFirst
                = HttpTransport::decode(reply, text, &why) ? CustomerSoap::parse(text, &why) : nullptr;
            const ReplyDocument read = CustomerSoap::read(reply, &why);
            QCOMPARE(bool(read), bool(decodedFirst));
            if (read)
                QCOMPARE(CustomerSoap::value(read, u"N"), CustomerSoap::value(decodedFirst, u"N"));
            else
                QVERIFY(!why.isEmpty());
        }
    }

    // A long UTF-8 reply, with characters beyond ASCII at every offset of the blocks the check takes at
    // once and ending at every offset of them, reads into the same rows as the text decoded first.
    void longReplyReadsAsItsDecodedText()
    {
        QByteArray xml = "<r>";
        for (int i = 0; i < 400; ++i) {
            xml += "<K>" + QByteArray::number(i) + "</K><V>" + QByteArray(i % 70, 'v');
            xml += i % 3 ? "\xc3\xa7" : "\xe2\x82\xac";
            xml += QByteArray(i % 5, 'w') + "</V>";
        }
        const ReplyDocument decoded = parsed(QString::fromUtf8(xml + "</r>"));
        QVERIFY(decoded);
        const Rows expected = CustomerSoap::rows(decoded, u"K");
        QCOMPARE(expected.size(), 400);
        for (int padding = 0; padding < 64; ++padding) {
            HttpReply reply;
            reply.status = 200;
            reply.contentType = "text/xml; charset=utf-8";
            reply.body = xml + QByteArray(padding, ' ') + "</r>";
            QString why;
            const ReplyDocument read = CustomerSoap::read(reply, &why);
            QVERIFY2(read, qPrintable(why));
            QCOMPARE(CustomerSoap::rows(read, u"K"), expected);
        }
    }

    // Keys are kept once per process up to a bound; a reply full of invented names goes past it, and its
    // rows then keep those keys themselves. Either way a row reads the same.
    void rowsPastTheBoundOfKeptKeys()
    {
        const int names = int(TextKeys::capacity) + 500;
        QString xml = QStringLiteral("<r>");
        for (int row = 0; row < 2; ++row) {
            xml += QStringLiteral("<Invented>%1</Invented>").arg(row);
            for (int i = 0; i < names; ++i)
                xml += QStringLiteral("<N%1>%2</N%1>").arg(i).arg(i + row);
            xml += QStringLiteral("<N7>again %1</N7>").arg(row);
        }
        xml += u"</r>";
        const ReplyDocument doc = parsed(xml);
        QVERIFY(doc);
        const Rows rows = CustomerSoap::rows(doc, u"Invented");
        QCOMPARE(rows.size(), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(rows[row].size(), names + 1);
            QCOMPARE(rows[row].value(u"Invented"), QString::number(row));
            QCOMPARE(rows[row].value(u"N7"), QStringLiteral("again %1").arg(row));
            for (int i : {0, names / 2, names - 1})
                QCOMPARE(rows[row].value(QStringLiteral("N%1").arg(i)), QString::number(i + row));
            QCOMPARE(rows[row].keys().constLast(), QStringLiteral("N%1").arg(names - 1));
        }
        QVERIFY(!TextKeys::intern("Yet another invented name"));
    }

    void deepNestingDoesNotExhaustTheStack()
    {
        QString xml;
        const int depth = 200000;
        for (int i = 0; i < depth; ++i)
            xml += u"<d>";
        xml += u"<Error>7</Error>";
        for (int i = 0; i < depth; ++i)
            xml += u"</d>";
        const ReplyDocument doc = parsed(xml);
        QVERIFY(doc);
        QCOMPARE(CustomerSoap::value(doc, u"Error"), QStringLiteral("7"));
        QCOMPARE(CustomerSoap::value(doc, u"d"), QStringLiteral("7"));
        QCOMPARE(CustomerSoap::rows(doc, u"Error").size(), 1);
    }

    void parseRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  \n");
        QTest::newRow("truncated") << QStringLiteral("<a><b>1</b><c>");
        QTest::newRow("mismatched") << QStringLiteral("<a><b></a></b>");
        QTest::newRow("two roots") << QStringLiteral("<a/><b/>");
        QTest::newRow("NUL after a complete document")
            << QStringLiteral("<a/>") + QChar(0) + QStringLiteral("junk");
        QTest::newRow("DOCTYPE") << QStringLiteral(
            "<?xml version=\"1.0\"?><!-- x --><!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>");
        QTest::newRow("HTML") << QStringLiteral("<!DOCTYPE html><html><body>Bad gateway</body></html>");
        QTest::newRow("plain text") << QStringLiteral("Service Unavailable");
        // Not one well-formed XML document, although the XML reader alone takes each of them.
        QTest::newRow("text after the root") << QStringLiteral("<a><N>1</N></a>tail");
        QTest::newRow("one character after the root") << QStringLiteral("<Error>1</Error>3");
        QTest::newRow("reference after the root") << QStringLiteral("<a/>&amp;");
        QTest::newRow("text before the root") << QStringLiteral("lead<a/>");
        // References to blanks are text all the same (found by the fuzzer).
        QTest::newRow("blank by reference before the root") << QStringLiteral("&#xD;<a/>");
        QTest::newRow("blank by reference after the root") << QStringLiteral("<a/>\n&#32; ");
        QTest::newRow("< alone after blanks after the root") << QStringLiteral("<a>1</a>\r\r\r<");
        QTest::newRow("CDATA after the root") << QStringLiteral("<a/><![CDATA[x]]>");
        QTest::newRow("bare &") << QStringLiteral("<a><N>A & B</N></a>");
        QTest::newRow("& at the very end") << QStringLiteral("<a/>&");
        QTest::newRow("undeclared entity") << QStringLiteral("<a><N>&lol9;&amp;</N></a>");
        QTest::newRow("entity without ;") << QStringLiteral("<a><N>&amp</N></a>");
        QTest::newRow("entity in an attribute") << QStringLiteral("<a b='&nbsp;'/>");
        QTest::newRow("duplicate attribute") << QStringLiteral("<a b='1' b='2'/>");
        QTest::newRow("duplicate among many")
            << QStringLiteral("<a p='1' q='2' r='3' s='4' t='5' u='6' v='7' w='8' x='9' q='0'/>");
        QTest::newRow("]]> in text") << QStringLiteral("<a><N>x]]>y</N></a>");
        QTest::newRow("]]> in text beside one in an attribute")
            << QStringLiteral("<a b=']]>'><N>]]></N></a>");
        QTest::newRow("control character") << QStringLiteral("<a><N>x\x01y</N></a>");
        QTest::newRow("control character in an attribute") << QStringLiteral("<a b='\x1F'/>");
        QTest::newRow("control character in a comment") << QStringLiteral("<a><!-- \x0B --></a>");
        QTest::newRow("reference to a surrogate") << QStringLiteral("<a><N>x&#xD800;y</N></a>");
        QTest::newRow("reference to NUL") << QStringLiteral("<a><N>&#0;</N></a>");
        QTest::newRow("reference to NUL in an attribute") << QStringLiteral("<a b='&#x0;'/>");
        QTest::newRow("reference to a control character") << QStringLiteral("<a>&#x1B;</a>");
        QTest::newRow("reference to U+FFFE") << QStringLiteral("<a>&#xFFFE;</a>");
        QTest::newRow("reference beyond U+10FFFF") << QStringLiteral("<a>&#x110000;</a>");
        QTest::newRow("huge reference") << QStringLiteral("<a>&#99999999999999999999999999999;</a>");
        QTest::newRow("reference without digits") << QStringLiteral("<a>&#x;</a>");
        QTest::newRow("reference without ;") << QStringLiteral("<a>&#65</a>");
        QTest::newRow("U+FFFF as a character")
            << QStringLiteral("<a>") + QChar(0xFFFF) + QStringLiteral("</a>");
        QTest::newRow("< in an attribute") << QStringLiteral("<a b='<'/>");
        QTest::newRow("comment hiding a reference in an attribute")
            << QStringLiteral("<a b='<!--'>&bogus;<c d='-->'/></a>");
        QTest::newRow("-- in a comment") << QStringLiteral("<a><!-- a -- b --></a>");
        QTest::newRow("comment ending in -") << QStringLiteral("<a><!-- a ---></a>");
        QTest::newRow("unterminated comment") << QStringLiteral("<a/><!-- x");
        QTest::newRow("XML declaration inside") << QStringLiteral("<a><?xml version='1.0'?></a>");
        QTest::newRow("XML declaration after a blank") << QStringLiteral(" <?xml version='1.0'?><a/>");
        QTest::newRow("XML declaration after the root") << QStringLiteral("<a/><?xml version='1.0'?>");
        QTest::newRow("reserved target") << QStringLiteral("<?XML version='1.0'?><a/>");
        QTest::newRow("declaration without version") << QStringLiteral("<?xml encoding='utf-8'?><a/>");
        QTest::newRow("declaration with version 2") << QStringLiteral("<?xml version='2.0'?><a/>");
        QTest::newRow("declaration with a bad standalone")
            << QStringLiteral("<?xml version='1.0' standalone='maybe'?><a/>");
        QTest::newRow("declaration in the wrong order")
            << QStringLiteral("<?xml version='1.0' standalone='yes' encoding='utf-8'?><a/>");
        QTest::newRow("instruction without a target") << QStringLiteral("<a><? x?></a>");
        QTest::newRow("instruction glued to its target") << QStringLiteral("<a><?pi\x01?></a>");
        QTest::newRow("markup declaration") << QStringLiteral("<a><!ELEMENT a ANY></a>");
        QTest::newRow("element name with a sign") << QStringLiteral("<a\u00D7b/>");
        QTest::newRow("element name starting with a combining mark") << QStringLiteral("<\u0301a/>");
        QTest::newRow("attribute name with a sign") << QStringLiteral("<a b\u00F7='1'/>");
        QTest::newRow("name with a sign past the last attribute")
            << QStringLiteral("<a b='1'><c>\u00E7</c><d\u00D7/></a>");
        QTest::newRow("name with a sign after a > in a value") << QStringLiteral("<a b='>' c\u00D7='1'/>");
        QTest::newRow("duplicate attribute past text with quotes")
            << QStringLiteral("<a><t>'\"</t><b c='1' c='2'/></a>");
        // Parsed in place, the bytes of attribute values are gone by the time they are checked: what the
        // byte pass kept of them must tell the same.
        QTest::newRow("< in a value") << QStringLiteral("<a b='x<y'/>");
        QTest::newRow("< in a value beside a reference to <") << QStringLiteral("<a b='&lt;<'/>");
        QTest::newRow("< in a value after text with quotes")
            << QStringLiteral("<a><t>'\"'</t><b c=\"'\" d='1<2'/></a>");
        QTest::newRow("comment opened in a value, reference to < after it")
            << QStringLiteral("<a b=\"<!--\" c=\"-->&lt;\"/>");
        QTest::newRow("instruction opened in a value") << QStringLiteral("<a b='<?x' c='?>'/>");
        QTest::newRow("]]> in text beside one in a value") << QStringLiteral("<a b=']]>'>]]></a>");
        QTest::newRow("blank by reference before the root, after a comment")
            << QStringLiteral("<!-- x -->&#x9;<a/>");
        QTest::newRow("blank by reference after the root, before a comment")
            << QStringLiteral("<a>&#32;</a>&#10;<!-- x -->");
    }

    void parseRefuses()
    {
        QFETCH(QString, text);
        QString why;
        QVERIFY(!CustomerSoap::parse(text, &why));
        QVERIFY(!why.isEmpty());
        // The same, for the same reason, as UTF-8 bytes read as they came (the one parsed in place, the
        // other from a copy).
        QString whyRead;
        QVERIFY(!readUtf8(text, &whyRead));
        QCOMPARE(whyRead, why);
        HttpReply reply;
        reply.status = 200;
        reply.contentType = "text/xml; charset=utf-8";
        reply.body = text.toUtf8();
        QString whyTaken;
        QVERIFY(!CustomerSoap::read(std::move(reply), &whyTaken));
        QCOMPARE(whyTaken, why);
    }

    // Odd but well-formed: each is read.
    void parseAccepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("n"); // the value of N
        QTest::newRow("]]> in an attribute") << QStringLiteral("<a b=']]>'><N>1</N></a>") << "1";
        QTest::newRow("escaped ]]> in text") << QStringLiteral("<a><N>]]&gt;</N></a>") << "]]>";
        QTest::newRow("] and ]] in text") << QStringLiteral("<a><N>[x]] ]</N></a>") << "[x]] ]";
        QTest::newRow("all five entities")
            << QStringLiteral("<a><N>&amp;&lt;&gt;&quot;&apos;</N></a>") << "&<>\"'";
        QTest::newRow("character references") << QStringLiteral("<a><N>&#65;&#x42;&#x10FFFF;&#9;</N></a>")
                                              << QStringLiteral("AB") + QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("CDATA with markup")
            << QStringLiteral("<a><N><![CDATA[a & b < c ]] >]]></N></a>") << "a & b < c ]] >";
        QTest::newRow("comments and instructions around")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes' ?>\n<!---->\n"
                              "<?note & more?><a><!-- - & < --><N>1</N><?pi?></a>\n<!-- end -->\n")
            << "1";
        QTest::newRow("declaration with blanks around =")
            << QStringLiteral("<?xml version = '1.1'?><a><N>1</N></a>") << "1";
        QTest::newRow("target starting with xml")
            << QStringLiteral("<a><?xml-stylesheet href='x'?><N>1</N></a>") << "1";
        QTest::newRow("references in an attribute") << QStringLiteral("<a b='&lt;&#60;'><N>1</N></a>") << "1";
        QTest::newRow("names beyond ASCII")
            << QStringLiteral("<a\u00E7\u00E3o x\u00B7y='1'><N>\u00E7</N></a\u00E7\u00E3o>") << "\u00E7";
        QTest::newRow("name with a colon first") << QStringLiteral("<:a><N>1</N></:a>") << "1";
        QTest::newRow("C1 control and noncharacter as text")
            << QStringLiteral("<a><N>\u0085\uFDD0</N></a>") << "\u0085\uFDD0";
        QTest::newRow("many attributes")
            << QStringLiteral("<a p='1' q='2' r='3' s='4' t='5' u='6' v='7' w='8' "
                              "x='9' y='0'><N>1</N></a>")
            << "1";
        QTest::newRow("quotes of both kinds in values and text")
            << QStringLiteral("<a b='\"' c=\"'\"><t>it's \"x\"</t><d e='&quot;&lt;'/><N>1</N></a>") << "1";
        QTest::newRow("blank references inside the root")
            << QStringLiteral("\n<a>&#xD;&#32;<N>1&#9;</N></a>\n") << "1";
        QTest::newRow("reference in a comment beside the root")
            << QStringLiteral("<!-- &#32; --><a><N>1</N></a><!-- &#9; -->") << "1";
    }

    void parseAccepts()
    {
        QFETCH(QString, text);
        QFETCH(QString, n);
        QString why;
        const ReplyDocument doc = CustomerSoap::parse(text, &why);
        QVERIFY2(doc, qPrintable(why));
        QCOMPARE(CustomerSoap::value(doc, u"N"), n.trimmed());
        const ReplyDocument copied = readUtf8(text, &why);
        QVERIFY2(copied, qPrintable(why));
        QCOMPARE(CustomerSoap::value(copied, u"N"), n.trimmed());
    }

    // The byte pass copies the reply for the parser as it goes, a block of bytes at a time, and a construct
    // it looks into (a comment, a section, characters of several bytes, a reference) can run past the block
    // it starts in: every construct, sound or faulty, is judged alike wherever it falls against the blocks,
    // with each block width this processor has and byte by byte.
    void constructsAcrossEveryBlockBoundary_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : XmlCheck::blockWidths())
            QTest::addRow("blocks of %d bytes", width) << width;
        QTest::newRow("byte by byte") << 1;
    }

    void constructsAcrossEveryBlockBoundary()
    {
        QFETCH(int, width);
        // Parsed from a copy and in place: the same verdict, for the same reason.
        bool agree = true;
        const auto read = [width, &agree](const QByteArray &inner, int pad, QString *why) {
            const QByteArray xml = "<a p='" + QByteArray(pad, 'p') + "'>" + inner + "</a>";
            std::shared_ptr<pugi::xml_document> copied
                = XmlCheck::parseWithBlocks(xml, XmlReading::parseOptions, width, why);
            QString whyInPlace;
            const std::shared_ptr<pugi::xml_document> inPlace
                = XmlCheck::parseInPlaceWithBlocks(xml, XmlReading::parseOptions, width, &whyInPlace);
            agree = bool(inPlace) == bool(copied) && whyInPlace == *why
                && (!copied || CustomerSoap::value(*inPlace, u"N") == CustomerSoap::value(*copied, u"N"));
            return copied;
        };
        const QByteArray sound
            = QStringLiteral("<!-- a comment long enough to cross a block or two of them -->"
                             "<N>\u00e7\u00e3\u20ac&amp;&#x10FFFF;<![CDATA[ x < y ]]>"
                             "\U0001F600\u0416\u0438z\t]\"'#!?</N><?pi data?>")
                  .toUtf8();
        const QString expected = QStringLiteral("\u00e7\u00e3\u20ac&") + QString::fromUcs4(U"\U0010FFFF")
            + QStringLiteral(" x < y ") + QString::fromUcs4(U"\U0001F600")
            + QStringLiteral("\u0416\u0438z\t]\"'#!?");
        const QList<QByteArray> faults = {
            "<N>x\x01y</N>",
            QByteArray("<N>x\0y</N>", 10),
            "<N>A & B</N>",
            "<N>&lol;</N>",
            "<N>&#0;</N>",
            "<N>&#xD800;</N>",
            "<N>x]]>y</N>",
            "<!DOCTYPE a>",
            "<!-- never closed",
            "<!-- a -- b -->",
            "<![CDATA[ never closed",
            "<?xml version='1.0'?>",
            "<N>\xC3(</N>",
            "<N>\xC3\xA7\xED\xA0\x80</N>",
            "<N>\xEF\xBF\xBF</N>",
            "<N>\xF0\x9F\x98</N>",
        };
        for (int pad = 0; pad <= 70; ++pad) {
            QString why;
            const std::shared_ptr<pugi::xml_document> doc = read(sound, pad, &why);
            QVERIFY2(doc, qPrintable(QStringLiteral("pad %1: %2").arg(pad).arg(why)));
            QVERIFY2(agree, qPrintable(QStringLiteral("pad %1 in place").arg(pad)));
            QCOMPARE(CustomerSoap::value(*doc, u"N"), expected);
            for (const QByteArray &fault : faults) {
                why.clear();
                QVERIFY2(!read(fault, pad, &why),
                         qPrintable(QStringLiteral("pad %1: %2").arg(pad).arg(fault)));
                QVERIFY2(agree, qPrintable(QStringLiteral("pad %1 in place: %2").arg(pad).arg(fault)));
                QVERIFY(!why.isEmpty());
            }
        }
    }

    void byteOrderMarkIsSkipped()
    {
        const ReplyDocument doc = parsed(QChar(0xFEFF) + QStringLiteral("<a><N>1</N></a>"));
        QVERIFY(doc);
        QCOMPARE(CustomerSoap::value(doc, u"N"), QStringLiteral("1"));
    }

    // One byte-order mark may open a reply in any charset; a U+FEFF anywhere else before the document
    // element is refused, whether the reply is read as it stands or decoded first.
    void byteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        const QByteArray doc = "<a><N>1</N></a>";
        const QByteArray mark8 = "\xEF\xBB\xBF";
        const auto utf16 = [](const QByteArray &ascii, bool little) {
            QByteArray bytes;
            for (const char c : ascii)
                bytes += little ? QByteArray(1, c) + QByteArray(1, '\0')
                                : QByteArray(1, '\0') + QByteArray(1, c);
            return bytes;
        };
        const QByteArray le = "\xFF\xFE", be = "\xFE\xFF";
        const QByteArray mark32 = QByteArray("\xFF\xFE\0\0", 4);
        QByteArray doc32;
        for (const char c : doc)
            doc32 += QByteArray(1, c) + QByteArray(3, '\0');
        QTest::newRow("utf-8, one mark") << QByteArray("utf-8") << mark8 + doc << true;
        QTest::newRow("utf-8, two marks") << QByteArray("utf-8") << mark8 + mark8 + doc << false;
        QTest::newRow("utf-8, blank and mark") << QByteArray("utf-8") << " " + mark8 + doc << false;
        QTest::newRow("utf-8, mark in the text")
            << QByteArray("utf-8") << "<a><N>" + mark8 + "1</N></a>" << true;
        QTest::newRow("utf-16, one mark") << QByteArray("utf-16") << le + utf16(doc, true) << true;
        QTest::newRow("utf-16, two marks") << QByteArray("utf-16") << le + le + utf16(doc, true) << false;
        QTest::newRow("utf-16le, two marks") << QByteArray("utf-16le") << le + le + utf16(doc, true) << false;
        QTest::newRow("utf-16be, one mark") << QByteArray("utf-16be") << be + utf16(doc, false) << true;
        QTest::newRow("utf-16be, two marks")
            << QByteArray("utf-16be") << be + be + utf16(doc, false) << false;
        QTest::newRow("utf-32, one mark") << QByteArray("utf-32") << mark32 + doc32 << true;
        QTest::newRow("utf-32, two marks") << QByteArray("utf-32") << mark32 + mark32 + doc32 << false;
    }

    void byteOrderMarks()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        HttpReply reply;
        reply.status = 200;
        reply.contentType = "text/xml; charset=" + charset;
        reply.body = body;
        QString whyRead;
        const ReplyDocument read = CustomerSoap::read(reply, &whyRead);
        QString text;
        QString whyDecoded;
        QVERIFY2(HttpTransport::decode(reply, text, &whyDecoded), qPrintable(whyDecoded));
        const ReplyDocument decodedFirst = CustomerSoap::parse(text, &whyDecoded);
        QCOMPARE(bool(read), accepted);
        QCOMPARE(bool(decodedFirst), accepted);
        if (accepted) {
            QCOMPARE(CustomerSoap::value(read, u"N"), CustomerSoap::value(decodedFirst, u"N"));
        } else {
            QCOMPARE(whyRead, whyDecoded);
            QVERIFY(!whyRead.isEmpty());
        }
    }
};

BALIMOR_TEST_CLASS(ReadersTest)
#include "readers_test.moc"
