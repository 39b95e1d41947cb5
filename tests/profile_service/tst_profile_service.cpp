// The profile service over real HTTP on loopback: the envelope on the wire, reading the profile and the
// reply rules with their error codes.

#include "app/api_endpoint.h"
#include "app/app.h"
#include "outcome.h"
#include "profile/entity_profile_page.h"
#include "profile/entity_profile_service.h"
#include "service_fixture.h"
#include "test_registry.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString sessionId = QStringLiteral("4f1c2a9e-0b7d-4c1e-9a3f-2d5e6b7c8d90");
const SessionMap session {{"Sessao", sessionId}, {"Level", "7"}, {"Lingua", "PT"}};

const char *profileDocument
    = "<Perfil><RequestOnly>1</RequestOnly><Pending>TRUE</Pending><Addresses>"
      "<Address><Id>17</Id><Version>a1</Version><Editable>1</Editable><Morada1>Rua Velha</Morada1>"
      "<Numero>5</Numero><Morada2> </Morada2><Localidade>Porto</Localidade></Address>"
      "<Address><Id>18</Id><Version>a2</Version><Editable>1 </Editable><Morada1>Sede</Morada1></Address>"
      "</Addresses><Contacts><Contact><Id>9</Id><Version>c1</Version><Editable>true</Editable>"
      "<Name>S\xc3\xa3o Jo\xc3\xa3o</Name><Numbers><Number><Type>Tel</Type><Kind>phone</Kind>"
      "<Value>220000000</Value><Extension>12</Extension><Version>n1</Version></Number></Numbers></Contact>"
      "</Contacts></Perfil>";

// A read reply carrying the profile document as escaped text.
ScriptedReply readReply(const QString &document, const QString &canEdit = QStringLiteral("1"),
                        const QString &error = QStringLiteral("<Error>0</Error>"))
{
    QString escaped = document;
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    return ScriptedReply::soap(QStringLiteral("<ReadResult><Name> Transportes Lda </Name><CanEdit>") + canEdit
                               + QStringLiteral("</CanEdit><Profile>") + escaped
                               + QStringLiteral("</Profile>") + error + QStringLiteral("</ReadResult>"));
}

ScriptedReply withStatus(ScriptedReply reply, int status)
{
    reply.status = status;
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(ScriptedReply)

class ProfileServiceTest : public ScriptedServiceTest
{
    Q_OBJECT

private slots:

    void loadReadsTheProfile()
    {
        server->enqueue(readReply(QString::fromUtf8(profileDocument)));
        EntityProfileService service(session);
        const EntityProfile profile = Support::wait(service.load());

        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest &request = server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/service.asmx"));
        QCOMPARE(request.header("SOAPAction"), QByteArray("urn:calvora:test/Mob"));
        QCOMPARE(request.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
        const QString body
            = QString::fromUtf8(request.body)
                  .replace(QRegularExpression(QStringLiteral("ComId=\"profile-[1-9][0-9]{15}\"")),
                           QStringLiteral("ComId=\"profile-N\""));
        QCOMPARE(body,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                 "<Mob xmlns=\"urn:calvora:test/\"><Session>"
                     + sessionId
                     + "</Session><job><xml xmlns=\"\" "
                       "ComId=\"profile-N\"><Action>Trans.Profile.Read</Action></xml>"
                       "</job></Mob></soap:Body></soap:Envelope>");

        QCOMPARE(profile.name, QStringLiteral(" Transportes Lda ")); // untrimmed
        QVERIFY(profile.editable);
        QVERIFY(profile.pending);
        QCOMPARE(profile.addresses.size(), 2);
        QCOMPARE(profile.addresses[0].fields.value(u"Morada1"), QStringLiteral("Rua Velha"));
        QCOMPARE(profile.addresses[0].fields.value(u"Morada2"), QStringLiteral(" ")); // blanks kept
        QCOMPARE(profile.addresses[0].fields.value(u"Codigo_Postal"), QString());
        QVERIFY(profile.addresses[0].editable);
        QVERIFY(!profile.addresses[1].editable); // "1 " is not a flag here
        QCOMPARE(profile.contacts.size(), 1);
        QCOMPARE(profile.contacts[0].name, QString::fromUtf8("S\xc3\xa3o Jo\xc3\xa3o"));
        QCOMPARE(profile.contacts[0].numbers.value(0).value, QStringLiteral("220000000"));
    }

    void loadFlags_data()
    {
        QTest::addColumn<QString>("canEdit");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("pending");
        QTest::newRow("CanEdit 1, RequestOnly missing") << "1"
                                                        << "<P/>" << false << false;
        QTest::newRow("both") << "true"
                              << "<P><RequestOnly>TRUE</RequestOnly></P>" << true << false;
        QTest::newRow("CanEdit 0") << "0"
                                   << "<P><RequestOnly>1</RequestOnly><Pending>1</Pending></P>" << false
                                   << true;
        QTest::newRow("blank around CanEdit") << " 1"
                                              << "<P><RequestOnly>1</RequestOnly></P>" << false << false;
        QTest::newRow("pending yes") << "1"
                                     << "<P><RequestOnly>1</RequestOnly><Pending>yes</Pending></P>" << true
                                     << false;
    }
    void loadFlags()
    {
        QFETCH(QString, canEdit);
        QFETCH(QString, document);
        QFETCH(bool, editable);
        QFETCH(bool, pending);
        server->enqueue(readReply(document, canEdit));
        EntityProfileService service(session);
        const EntityProfile profile = Support::wait(service.load());
        QCOMPARE(profile.editable, editable);
        QCOMPARE(profile.pending, pending);
        QVERIFY(profile.addresses.isEmpty());
        QVERIFY(profile.contacts.isEmpty());
    }

    void profileInCharacterData()
    {
        server->enqueue(ScriptedReply::soap(QStringLiteral(
            "<R><Profile><![CDATA[<P><Addresses><Address><Id>1</Id><Morada1>A &amp; B</Morada1></Address>"
            "</Addresses></P>]]></Profile><Error>0</Error></R>")));
        EntityProfileService service(session);
        const EntityProfile profile = Support::wait(service.load());
        QCOMPARE(profile.addresses.value(0).fields.value(u"Morada1"), QStringLiteral("A & B"));
        QCOMPARE(profile.name, QString());
    }

    void loadFailures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("empty Profile")
            << ScriptedReply::soap("<R><Profile></Profile><Error>0</Error></R>") << "profile: loadError";
        QTest::newRow("no Profile") << ScriptedReply::soap("<R><Error>0</Error></R>") << "profile: loadError";
        QTest::newRow("no Error element") << readReply("<P/>", "1", "") << "profile: loadError";
        QTest::newRow("unlisted error") << readReply("<P/>", "1", "<Error>9</Error>") << "profile: loadError";
        QTest::newRow("listed error") << readReply("<P/>", "1", "<Error>2</Error>") << "profile: readOnly";
        QTest::newRow("status 500 with Error 0")
            << withStatus(readReply("<P/>"), 500) << "profile: loadError";
        QTest::newRow("fault") << ScriptedReply::fault("boom", 200) << "profile: saveError";
        QTest::newRow("profile text is not XML") << readReply("<P><Addresses></P>") << "format";
        QTest::newRow("reply is not XML") << ScriptedReply::xml("<R><Error>0</Error>") << "format";
        // The profile inside the reply is read as strictly as the reply itself.
        QTest::newRow("profile with two roots") << readReply("<P><Pending>1</Pending></P><Q/>") << "format";
        QTest::newRow("text after the profile's root") << readReply("<P/>tail") << "format";
        QTest::newRow("profile declaring a document type")
            << readReply("<!DOCTYPE P [<!ENTITY e \"x\">]><P>&e;</P>") << "format";
        QTest::newRow("undeclared entity in the profile")
            << readReply("<P><Pending>&e;</Pending></P>") << "format";
    }
    void loadFailures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, outcome);
        server->enqueue(reply);
        EntityProfileService service(session);
        const QString actual = Support::outcome(service.load());
        if (outcome == u"format")
            QVERIFY2(actual.startsWith(u"format: "), qPrintable(actual));
        else
            QCOMPARE(actual, outcome);
    }

    // The reply rules of a save: only an Error reading 0 is a success; listed codes map to their texts.
    void saveReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Error 0") << 200 << "<Error>0</Error>"
                                 << "ok";
        QTest::newRow("Error 0 with blanks, nested")
            << 200 << "<A><s:Error xmlns:s=\"urn:x\"> 0 </s:Error></A>"
            << "ok";
        QTest::newRow("empty Error, then 0") << 200 << "<Error></Error><Error>0</Error>"
                                             << "ok";
        QTest::newRow("Error equal to the session, then 0")
            << 200 << "<Error>" + sessionId + "</Error><Error>0</Error>"
            << "ok";
        QTest::newRow("no Error") << 200 << "<Ok>1</Ok>"
                                  << "profile: saveError";
        QTest::newRow("only an empty Error") << 200 << "<Error> </Error>"
                                             << "profile: saveError";
        QTest::newRow("only the session") << 200 << "<Error>" + sessionId + "</Error>"
                                          << "profile: saveError";
        QTest::newRow("2") << 200 << "<Error>2</Error>"
                           << "profile: readOnly";
        QTest::newRow("3") << 200 << "<Error>3</Error>"
                           << "profile: conflict";
        QTest::newRow("4") << 200 << "<Error>4</Error>"
                           << "profile: invalid";
        QTest::newRow("5") << 200 << "<Error>5</Error>"
                           << "profile: shared";
        QTest::newRow("7") << 200 << "<Error>7</Error>"
                           << "profile: pending";
        QTest::newRow("4 wins over a later 0") << 200 << "<Error>0</Error><Error> 4 </Error>"
                                               << "profile: invalid";
        QTest::newRow("9") << 200 << "<Error>9</Error>"
                           << "profile: saveError";
        QTest::newRow("1") << 200 << "<Error>1</Error>"
                           << "profile: saveError";
        QTest::newRow("status 500 with Error 4") << 500 << "<Error>4</Error>"
                                                 << "profile: saveError";
        QTest::newRow("status 404 with Error 0") << 404 << "<Error>0</Error>"
                                                 << "profile: saveError";
        QTest::newRow("fault and Error 0")
            << 200 << "<soap:Fault><faultstring>x</faultstring></soap:Fault><Error>0</Error>"
            << "profile: saveError";
    }
    void saveReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, content);
        QFETCH(QString, outcome);
        server->enqueue(ScriptedReply::soap(
            QStringLiteral("<SaveResult>") + content + QStringLiteral("</SaveResult>"), status));
        EntityProfileService service(session);
        XmlElement proposal {QStringLiteral("Profile"), std::nullopt, {}};
        proposal.children.append(XmlElement {QStringLiteral("Addresses"), std::nullopt, {}});
        proposal.children.append(XmlElement {QStringLiteral("Contacts"), std::nullopt, {}});
        QCOMPARE(Support::outcome(service.save(proposal)), outcome);
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(server->requests().first().body.contains(
            "<Action>Trans.Profile.Save</Action><Profile><Addresses/><Contacts/></Profile></xml></job>"));
    }

    void saveSendsPureAscii()
    {
        server->enqueue(ScriptedReply::soap("<R><Error>0</Error></R>"));
        EntityProfileService service(SessionMap {{"Sessao", QString::fromUtf8("s\xc3\xa9")}});
        const XmlElement proposal {
            QStringLiteral("Profile"),
            std::nullopt,
            {profileElement(QStringLiteral("Name"), QString::fromUtf16(u"S\u00e3o \U0001F69A"))}};
        QCOMPARE(Support::outcome(service.save(proposal)), QStringLiteral("ok"));
        const QByteArray body = server->requests().value(0).body;
        const QByteArray job
            = body.mid(body.indexOf("<job>"), body.indexOf("</job>") - body.indexOf("<job>"));
        QVERIFY(job.contains("<Name>S&#227;o &#128666;</Name>"));
        for (char c : job)
            QVERIFY(uchar(c) < 128);
        // Outside the job the session travels as UTF-8.
        QVERIFY(body.contains("<Session>s\xc3\xa9</Session>"));
    }

    // Replies and profiles nested far deeper than any real one are read without exhausting the stack.
    void deeplyNestedReplies_data()
    {
        constexpr int depth = 400000;
        const QString open = QStringLiteral("<d>").repeated(depth);
        const QString close = QStringLiteral("</d>").repeated(depth);
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("street");
        QTest::newRow("deep reply before the profile") << ScriptedReply::soap(
            QStringLiteral("<R>") + open + close
            + QStringLiteral("<Profile>&lt;P&gt;&lt;Addresses&gt;&lt;Address&gt;"
                             "&lt;Morada1&gt;Rua&lt;/Morada1&gt;&lt;/Address&gt;"
                             "&lt;/Addresses&gt;&lt;/P&gt;</Profile><Error>0</Error></R>"))
                                                       << "Rua";
        QTest::newRow("deep field in the profile")
            << readReply(QStringLiteral("<P><Addresses><Address><Morada1>") + open + QStringLiteral("Rua")
                         + close + QStringLiteral("</Morada1></Address></Addresses></P>"))
            << "Rua";
        QTest::newRow("deep Error elements")
            << readReply("<P/>", "1", open + QStringLiteral("<Error>0</Error>") + close) << "";
    }
    void deeplyNestedReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, street);
        server->enqueue(reply);
        EntityProfileService service(session);
        const EntityProfile profile = Support::wait(service.load());
        QCOMPARE(profile.addresses.value(0).fields.value(u"Morada1"), street);
    }

    // A call in flight when the service is disposed of fails rather than waiting for ever.
    void disposingFailsTheCallInFlight_data()
    {
        QTest::addColumn<bool>("ownClient");
        QTest::newRow("own client") << true;
        QTest::newRow("given client") << false;
    }
    void disposingFailsTheCallInFlight()
    {
        QFETCH(bool, ownClient);
        ScriptedReply stall = readReply(QString::fromUtf8(profileDocument));
        if (ownClient)
            stall.stall = true; // the service never answers
        else
            stall.delay = std::chrono::milliseconds(300); // the answer comes after the service is gone
        server->enqueue(stall);
        QNetworkAccessManager client;
        EntityProfileService service(session, ownClient ? nullptr : &client);
        QCoro::Task<EntityProfile> load = service.load();
        QTRY_COMPARE(server->requests().size(), 1);
        service.dispose();
        QCOMPARE(Support::outcome(std::move(load)), QStringLiteral("state: PROFILE_SERVICE_CLOSED"));
    }

    void disposedServiceSendsNothing()
    {
        EntityProfileService service(session);
        service.dispose();
        QCOMPARE(Support::outcome(service.load()), QStringLiteral("state: PROFILE_SERVICE_CLOSED"));
        QCOMPARE(server->requests().size(), 0);
    }

    // Two addresses with one Id and two contacts without one: each panel shows its own item, read-only,
    // and an untouched send says that nothing changed and sends nothing.
    void repeatedIdsKeepTheirItemsApart()
    {
        server->enqueue(readReply(QStringLiteral(
            "<Perfil><RequestOnly>1</RequestOnly><Addresses>"
            "<Address><Id>17</Id><Version>a1</Version><Editable>1</Editable><Morada1>Rua "
            "Velha</Morada1></Address>"
            "<Address><Id>17</Id><Version>a2</Version><Editable>1</Editable><Morada1>Rua "
            "Nova</Morada1></Address>"
            "<Address><Id>18</Id><Version>a3</Version><Editable>1</Editable><Morada1>Sede</Morada1></Address>"
            "</Addresses><Contacts>"
            "<Contact><Version>c1</Version><Editable>1</Editable><Name>Ana</Name></Contact>"
            "<Contact><Version>c2</Version><Editable>1</Editable><Name>Rui</Name></Contact>"
            "</Contacts></Perfil>")));
        EntityProfilePage page(session);
        QTRY_VERIFY(page.loaded() && !page.busy());
        ProfilePanelModel *panels = page.panels();
        QCOMPARE(panels->rowCount(), 5);
        const QStringList shown {"Rua Velha", "Rua Nova", "Sede", "Ana", "Rui"};
        const QList<bool> editable {false, false, true, false, false};
        for (int row = 0; row < panels->rowCount(); ++row) {
            const QModelIndex index = panels->index(row);
            const QVariantMap first = index.data(ProfilePanelModel::InputsRole).toList().value(0).toMap();
            QCOMPARE(first.value("text").toString(), shown.at(row));
            QCOMPARE(first.value("itemEditable").toBool(), editable.at(row));
            QCOMPARE(index.data(ProfilePanelModel::SharedRole).toBool(), !editable.at(row));
        }
        page.send();
        QCOMPARE(page.messageKey(), QStringLiteral("noChanges"));
        QCOMPARE(server->requests().size(), 1);
    }

    void factoryMakesTheService()
    {
        const auto made = EntityProfileService::factory(session);
        QVERIFY(made);
        QCOMPARE(made->session(), session);
    }
};

BALIMOR_TEST_CLASS(ProfileServiceTest)

#include "tst_profile_service.moc"
