#include "profile/entity_profile.h"
#include "profile/entity_profile_service.h"
#include "test_registry.h"

#include <QTest>

namespace {

pugi::xml_document parse(const char *xml)
{
    pugi::xml_document document;
    if (!document.load_string(xml))
        qFatal("fixture is not XML");
    return document;
}

EntityProfile sampleProfile()
{
    const auto document = parse(
        "<P><Addresses>"
        "<Address><Id>17</Id><Version>a1</Version><Editable>1</Editable><Morada1>Rua Velha</Morada1>"
        "<Numero>5</Numero><Morada2></Morada2><Localidade>Porto</Localidade>"
        "<Codigo_Postal>4000-001</Codigo_Postal><Descricao_Postal>Porto</Descricao_Postal></Address>"
        "<Address><Id>18</Id><Version>a2</Version><Editable>0</Editable><Morada1>Sede</Morada1></Address>"
        "<Address><Id>19</Id><Version>a3</Version><Editable>true</Editable><Morada1>Rua Larga "
        "</Morada1></Address>"
        "</Addresses><Contacts>"
        "<Contact><Id>9</Id><Version>c1</Version><Editable>1</Editable><Name>Ana</Name><Numbers>"
        "<Number><Type>Tel</Type><Kind>phone</Kind><Value>220000000</Value><Extension>12</"
        "Extension><Version>n1</Version></Number>"
        "<Number><Type>E_Mail</Type><Kind>email</Kind><Value>ana@x.pt</Value><Extension></"
        "Extension><Version>n2</Version></Number>"
        "</Numbers></Contact>"
        "<Contact><Id>10</Id><Version>c2</Version><Editable>0</Editable><Name>Rui</Name></Contact>"
        "</Contacts></P>");
    EntityProfile profile;
    profile.editable = true;
    for (pugi::xml_node a : document.child("P").child("Addresses").children("Address"))
        profile.addresses.append(EntityAddress::fromXml(a));
    for (pugi::xml_node c : document.child("P").child("Contacts").children("Contact"))
        profile.contacts.append(EntityContact::fromXml(c));
    return profile;
}

// The inputs as the screen fills them: every field of the editable items with its stored text.
QHash<QString, QString> untouched(const EntityProfile &profile)
{
    QHash<QString, QString> inputs;
    for (const EntityAddress &a : profile.addresses) {
        for (const auto &[key, value] : a.fields)
            inputs.insert(ProfileInput::address(a.id, key), value);
    }
    for (const EntityContact &c : profile.contacts) {
        inputs.insert(ProfileInput::contactName(c.id), c.name);
        for (const EntityContactNumber &n : c.numbers) {
            inputs.insert(ProfileInput::numberValue(c.id, n.type), n.value);
            inputs.insert(ProfileInput::numberExtension(c.id, n.type), n.extension);
        }
    }
    return inputs;
}

} // namespace

class ProfileRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("BALIMOR_SERVICE_NAMESPACE", "urn:calvora:test/"); }

    void flags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("blank 1") << " 1" << false;
        QTest::newRow("trailing blank") << "true " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void flags()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(profileFlag(text), expected);
    }

    void records()
    {
        const EntityProfile profile = sampleProfile();
        QCOMPARE(profile.addresses.size(), 3);
        const EntityAddress &a = profile.addresses[0];
        QCOMPARE(a.id, QStringLiteral("17"));
        QVERIFY(a.editable);
        QCOMPARE(
            a.fields.keys(),
            QStringList({"Morada1", "Numero", "Morada2", "Localidade", "Codigo_Postal", "Descricao_Postal"}));
        QCOMPARE(a.fields.value(u"Codigo_Postal"), QStringLiteral("4000-001"));
        // Missing elements are empty, but every key is there.
        QCOMPARE(profile.addresses[1].fields.size(), 6);
        QCOMPARE(profile.addresses[1].fields.value(u"Numero"), QString());
        QCOMPARE(profile.addresses[2].fields.value(u"Morada1"), QStringLiteral("Rua Larga ")); // not trimmed
        QCOMPARE(EntityAddress::maxLength(u"Codigo_Postal"), 10);
        QCOMPARE(EntityAddress::maxLength(u"Morada1"), 80);

        QCOMPARE(profile.contacts.size(), 2);
        const EntityContact &c = profile.contacts[0];
        QCOMPARE(c.numbers.size(), 2);
        QCOMPARE(c.numbers[0].extension, QStringLiteral("12"));
        QVERIFY(!c.numbers[0].isEmail());
        QVERIFY(c.numbers[1].isEmail());
        QCOMPARE(c.numbers[1].version, QStringLiteral("n2"));
        QVERIFY(profile.contacts[1].numbers.isEmpty());
        QVERIFY(!profile.contacts[1].editable);
    }

    void valuesAndFields()
    {
        const auto document = parse("<r><a><b> x <i>y</i></b></a><b>direct</b><c><![CDATA[<z>]]></c></r>");
        const pugi::xml_node root = document.child("r");
        QCOMPARE(profileValue(root, u"b"), QStringLiteral("direct"));
        QCOMPARE(profileValue(root, u"c"), QStringLiteral("<z>"));
        QCOMPARE(profileValue(root, u"missing"), QString());
        // field looks at any depth, keeps blanks and does not prefer leaves.
        QCOMPARE(EntityProfileService::field(document, u"b"), QStringLiteral(" x y"));
        QCOMPARE(EntityProfileService::field(document, u"i"), QStringLiteral("y"));
        QCOMPARE(EntityProfileService::field(document, u"none"), QString());
    }

    void proposalWithOneAddress()
    {
        const EntityProfile profile = sampleProfile();
        QHash<QString, QString> inputs = untouched(profile);
        inputs[ProfileInput::address("17", u"Morada1")] = "  Rua Nova ";
        // Stored with a trailing blank: the trimmed input differs, so the address is sent.
        inputs[ProfileInput::address("19", u"Morada1")] = "Rua Larga ";
        inputs[ProfileInput::address("18", u"Morada1")] = "Outra"; // not editable: never sent
        inputs[ProfileInput::contactName("10")] = "Other"; // not editable: never sent
        const QString xml = profileProposal(profile, inputs).toXml();
        QCOMPARE(
            xml,
            QStringLiteral(
                "<Profile><Addresses>"
                "<Address><Id>17</Id><Version>a1</Version><Morada1>Rua Nova</Morada1><Numero>5</Numero>"
                "<Morada2></Morada2><Localidade>Porto</Localidade><Codigo_Postal>4000-001</Codigo_Postal>"
                "<Descricao_Postal>Porto</Descricao_Postal></Address>"
                "<Address><Id>19</Id><Version>a3</Version><Morada1>Rua Larga</Morada1><Numero></Numero>"
                "<Morada2></Morada2><Localidade></Localidade><Codigo_Postal></Codigo_Postal>"
                "<Descricao_Postal></Descricao_Postal></Address>"
                "</Addresses><Contacts/></Profile>"));
    }

    void proposalUnchanged()
    {
        EntityProfile profile = sampleProfile();
        profile.addresses.removeLast(); // the address with a trailing blank always counts as changed
        const XmlElement proposal = profileProposal(profile, untouched(profile));
        QVERIFY(proposalIsEmpty(proposal));
        QCOMPARE(proposal.toXml(), QStringLiteral("<Profile><Addresses/><Contacts/></Profile>"));
    }

    void proposalWithOneExtension()
    {
        EntityProfile profile = sampleProfile();
        profile.addresses.removeLast();
        QHash<QString, QString> inputs = untouched(profile);
        inputs[ProfileInput::numberExtension("9", "Tel")] = " 13 ";
        QCOMPARE(profileProposal(profile, inputs).toXml(),
                 QStringLiteral(
                     "<Profile><Addresses/><Contacts><Contact><Id>9</Id><Version>c1</Version><Name>Ana</Name>"
                     "<Numbers><Number><Type>Tel</Type><Version>n1</Version><Value>220000000</Value>"
                     "<Extension>13</Extension></Number></Numbers></Contact></Contacts></Profile>"));
    }

    void proposalWithOnlyAName()
    {
        EntityProfile profile = sampleProfile();
        profile.addresses.removeLast();
        QHash<QString, QString> inputs = untouched(profile);
        inputs[ProfileInput::contactName("9")] = QString::fromUtf16(u"Ana & <Sá>");
        QCOMPARE(
            profileProposal(profile, inputs).toXml(),
            QString::fromUtf16(u"<Profile><Addresses/><Contacts><Contact><Id>9</Id><Version>c1</Version>"
                               u"<Name>Ana &amp; &lt;Sá></Name><Numbers/></Contact></Contacts></Profile>"));
    }

    // Two numbers of one type cannot be told apart by the service: their inputs have keys of their own,
    // and neither is ever proposed, so one can never overwrite the other.
    void numbersOfOneTypeStayApart()
    {
        const auto document = parse(
            "<Contact><Id>9</Id><Version>c1</Version><Editable>1</Editable><Name>Ana</Name><Numbers>"
            "<Number><Type>Tel</Type><Kind>phone</Kind><Value>210000001</Value><Version>n1</Version></Number>"
            "<Number><Type>E_Mail</Type><Kind>email</Kind><Value>a@x.pt</Value><Version>n2</Version></Number>"
            "<Number><Type>Tel</Type><Kind>phone</Kind><Value>210000002</Value><Version>n3</Version></Number>"
            "</Numbers></Contact>");
        EntityProfile profile;
        profile.editable = true;
        profile.contacts.append(EntityContact::fromXml(document.child("Contact")));
        const EntityContact &contact = profile.contacts.first();
        QVERIFY(contact.typeShared(QStringLiteral("Tel")));
        QVERIFY(!contact.typeShared(QStringLiteral("E_Mail")));
        QCOMPARE(contact.keyType(0), QStringLiteral("Tel"));
        QCOMPARE(contact.keyType(1), QStringLiteral("E_Mail"));
        QCOMPARE(contact.keyType(2), QStringLiteral("Tel#2"));

        QHash<QString, QString> inputs {
            {ProfileInput::contactName("9"), "Ana"},
            {ProfileInput::numberValue("9", "Tel"), "299999999"},
            {ProfileInput::numberValue("9", "Tel#2"), "288888888"},
            {ProfileInput::numberValue("9", "E_Mail"), "a@x.pt"},
        };
        QVERIFY(proposalIsEmpty(profileProposal(profile, inputs)));

        inputs[ProfileInput::numberValue("9", "E_Mail")] = "ana@x.pt";
        QCOMPARE(profileProposal(profile, inputs).toXml(),
                 QStringLiteral("<Profile><Addresses/><Contacts><Contact><Id>9</Id><Version>c1</Version>"
                                "<Name>Ana</Name><Numbers><Number><Type>E_Mail</Type><Version>n2</Version>"
                                "<Value>ana@x.pt</Value><Extension></Extension></Number></Numbers></Contact>"
                                "</Contacts></Profile>"));
    }

    void itemsTheirIdDoesNotTellApart_data()
    {
        QTest::addColumn<QString>("document");
        const QString address = QStringLiteral(
            "<Address>%1<Version>%2</Version><Editable>1</Editable><Morada1>%3</Morada1></Address>");
        const QString contact = QStringLiteral(
            "<Contact>%1<Version>%2</Version><Editable>1</Editable><Name>%3</Name></Contact>");
        QTest::newRow("two addresses with one Id") << QStringLiteral("<P><Addresses>")
                + address.arg("<Id>17</Id>", "a1", "Rua Velha") + address.arg("<Id>17</Id>", "a2", "Rua Nova")
                + QStringLiteral("</Addresses></P>");
        QTest::newRow("two addresses without Id") << QStringLiteral("<P><Addresses>")
                + address.arg("", "a1", "Rua Velha") + address.arg("<Id></Id>", "a2", "Rua Nova")
                + QStringLiteral("</Addresses></P>");
        QTest::newRow("two contacts with one Id") << QStringLiteral("<P><Contacts>")
                + contact.arg("<Id>9</Id>", "c1", "Ana") + contact.arg("<Id>9</Id>", "c2", "Rui")
                + QStringLiteral("</Contacts></P>");
        QTest::newRow("two contacts without Id") << QStringLiteral("<P><Contacts>")
                + contact.arg("", "c1", "Ana") + contact.arg("", "c2", "Rui")
                + QStringLiteral("</Contacts></P>");
    }

    // The service names an address or a contact by its Id: of two items that share one, neither can be
    // proposed, whatever the inputs under that Id hold.
    void itemsTheirIdDoesNotTellApart()
    {
        QFETCH(QString, document);
        const QByteArray xml = document.toUtf8();
        const auto parsed = parse(xml.constData());
        EntityProfile profile;
        profile.editable = true;
        for (pugi::xml_node a : parsed.child("P").child("Addresses").children("Address"))
            profile.addresses.append(EntityAddress::fromXml(a));
        for (pugi::xml_node c : parsed.child("P").child("Contacts").children("Contact"))
            profile.contacts.append(EntityContact::fromXml(c));
        for (qsizetype i = 0; i < profile.addresses.size(); ++i)
            QVERIFY(!profile.addressIdentified(i));
        for (qsizetype i = 0; i < profile.contacts.size(); ++i)
            QVERIFY(!profile.contactIdentified(i));
        // Under the shared Id the inputs hold the second item's texts, or texts typed there.
        QHash<QString, QString> inputs = untouched(profile);
        QVERIFY(proposalIsEmpty(profileProposal(profile, inputs)));
        for (QString &text : inputs)
            text = QStringLiteral("typed");
        QVERIFY(proposalIsEmpty(profileProposal(profile, inputs)));
    }

    void envelopeBytes()
    {
        EntityProfile profile = sampleProfile();
        profile.addresses.removeLast();
        QHash<QString, QString> inputs = untouched(profile);
        inputs[ProfileInput::contactName("9")] = QString::fromUtf16(u"São \U0001F600\u0086\u0085!");
        const SessionMap session {{"Sessao", QString::fromUtf16(u"s&<ã")}};
        const QByteArray body
            = EntityProfileService::envelope(session, QStringLiteral("Trans.Profile.Save"),
                                             profileProposal(profile, inputs), 1700000000123456);
        const QByteArray expected
            = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
              "<soap:Body><Mob xmlns=\"urn:calvora:test/\"><Session>s&amp;&lt;\xc3\xa3</Session><job>"
              "<xml xmlns=\"\" ComId=\"profile-1700000000123456\"><Action>Trans.Profile.Save</Action>"
              "<Profile><Addresses/><Contacts><Contact><Id>9</Id><Version>c1</Version>"
              "<Name>S&#227;o &#128512;&#x86;&#133;!</Name><Numbers/></Contact></Contacts></Profile></xml>"
              "</job></Mob></soap:Body></soap:Envelope>";
        QCOMPARE(body, expected);

        const QByteArray read = EntityProfileService::envelope(
            SessionMap {}, QStringLiteral("Trans.Profile.Read"), std::nullopt, 5);
        QVERIFY(read.contains("<Session></Session><job><xml xmlns=\"\" ComId=\"profile-5\">"
                              "<Action>Trans.Profile.Read</Action></xml></job>"));
        QCOMPARE(read.count('\n'), 1);
    }
};

BALIMOR_TEST_CLASS(ProfileRecordsTest)

#include "tst_profile_records.moc"
