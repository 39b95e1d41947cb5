// The company profile, opened from the settings' profile entry: reading it, sending a change request
// (pending afterwards), the checks under the fields, the service's refusals, read-only and shared items.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "app/settings.h"
#include "journey_fixture.h"
#include "profile/entity_profile_page.h"
#include "texts/entity_profile_texts.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

class ProfileJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void cleanup();
    void sendChangesTurnsPending();
    void noChangesSendsNothing();
    void checksFailUnderTheirFields();
    void serviceRefusals_data();
    void serviceRefusals();
    void readOnlyProfileHasNoSendButton();
    void sharedItemsAreReadOnly();

private:
    // Signs in, opens the settings from the menu and the profile from there; waits until it is loaded.
    EntityProfilePage *openProfile(AppWindowDriver &ui, const QString &user);
    // Scrolls the form to a panel (index) or to its end (-1), so that its items exist and can be used.
    void showPanel(AppWindowDriver &ui, int index);
    // The panel index and input key of a field of the first address or contact that is (not) shared.
    std::pair<int, QString> field(EntityProfilePage *page, const QString &title, bool shared,
                                  const QString &labelKey) const;
    static QString pt(QStringView key) { return EntityProfileTexts().text(key); }

    int m_entity = 0;
    QList<std::pair<int, QString>> m_restore; // address fields to put back: position, field and value
    QList<QString> m_restoreValues;
};

void ProfileJourneys::cleanup()
{
    // The local service's world lives as long as this class: a sent request is withdrawn and stored
    // fields are put back.
    if (m_entity) {
        m_service->settleProfileRequest(m_entity, false);
        for (qsizetype i = 0; i < m_restore.size(); ++i)
            m_service->storeProfileAddressField(m_entity, m_restore[i].first, m_restore[i].second,
                                                m_restoreValues[i]);
    }
    m_restore.clear();
    m_restoreValues.clear();
    m_entity = 0;
    JourneyFixture::cleanup();
}

EntityProfilePage *ProfileJourneys::openProfile(AppWindowDriver &ui, const QString &user)
{
    signInAs(ui, user);
    m_entity = ui.app()->session().value(u"Entity").toInt();
    if (!ui.click(QStringLiteral("partner-menu-6"))) {
        qWarning("no settings entry in the menu");
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return ui.settings() && ui.shows(QStringLiteral("settings-profile")); },
                         20000)) {
        qWarning("the settings did not open");
        return nullptr;
    }
    // The settings slide in: a click while they move may miss, so it is repeated until the profile shows.
    if (!QTest::qWaitFor(
            [&] {
                return ui.shows(QStringLiteral("profile-view"))
                    || (ui.click(QStringLiteral("settings-profile"))
                        && QTest::qWaitFor([&] { return ui.shows(QStringLiteral("profile-view")); }, 2000));
            },
            20000)) {
        qWarning("the profile did not open");
        return nullptr;
    }
    EntityProfilePage *page = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            for (QObject *o : AppWindow::objects(ui.window())) {
                if (auto *p = qobject_cast<EntityProfilePage *>(o); p && p->loaded() && !p->busy())
                    page = p;
            }
            return page != nullptr;
        },
        20000);
    return loaded ? page : nullptr;
}

void ProfileJourneys::showPanel(AppWindowDriver &ui, int index)
{
    QQuickItem *form = ui.item(QStringLiteral("profile-form"));
    QVERIFY(form);
    if (index < 0)
        QMetaObject::invokeMethod(form, "positionViewAtEnd");
    else
        QMetaObject::invokeMethod(form, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* Contain */));
    QTest::qWait(50);
}

std::pair<int, QString> ProfileJourneys::field(EntityProfilePage *page, const QString &title, bool shared,
                                               const QString &labelKey) const
{
    const auto &panels = page->panelList();
    for (int i = 0; i < panels.size(); ++i) {
        if (panels[i].titleKey != title || panels[i].shared != shared)
            continue;
        for (const EntityProfilePage::Input &input : panels[i].inputs) {
            if (input.labelKey == labelKey && input.itemEditable != shared)
                return {i, input.key};
        }
    }
    return {-1, {}};
}

void ProfileJourneys::sendChangesTurnsPending()
{
    AppWindowDriver ui;
    EntityProfilePage *page = openProfile(ui, LocalService::level7User());
    QVERIFY(page);
    // The panels keep the list-model contract through the send and the refresh below.
    QAbstractItemModelTester tester(page->panels(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(ui.shows(QStringLiteral("profile-view")));
    QCOMPARE(ui.text(QStringLiteral("profile-name")), QStringLiteral("Transportes Ribeiro & Filhos, Lda."));
    QVERIFY(!ui.shows(QStringLiteral("profile-pending")));

    const auto [addressPanel, street]
        = field(page, QStringLiteral("address"), false, QStringLiteral("Morada1"));
    const auto [contactPanel, email] = field(page, QStringLiteral("contact"), false, QStringLiteral("email"));
    QVERIFY(addressPanel >= 0 && contactPanel >= 0);
    showPanel(ui, addressPanel);
    QVERIFY(ui.type(street, QStringLiteral("Rua Nova da Estacao 7")));
    showPanel(ui, contactPanel);
    QVERIFY(ui.type(email, QStringLiteral("novo.contacto@transribeiro.example")));

    QSignalSpy notified(ui.app(), &App::notified);
    showPanel(ui, -1);
    QVERIFY(ui.click(QStringLiteral("profile-send")));
    QTRY_VERIFY(ui.shows(QStringLiteral("profile-pending")));
    QCOMPARE(ui.text(QStringLiteral("profile-pending")), pt(u"pending"));
    QVERIFY(!ui.shows(QStringLiteral("profile-send")));
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified.first().first().toString(), pt(u"sent"));
    QCOMPARE(m_service->actions().count(QStringLiteral("Trans.Profile.Save")), 1);
    // The typed values stay, now read-only.
    showPanel(ui, contactPanel);
    QCOMPARE(ui.text(email), QStringLiteral("novo.contacto@transribeiro.example"));
    QVERIFY(ui.item(email)->property("readOnly").toBool());

    // The firm approves the request: a refresh shows the new address line and e-mail address.
    QVERIFY(m_service->settleProfileRequest(m_entity, true));
    QVERIFY(ui.click(QStringLiteral("profile-refresh")));
    QTRY_VERIFY(!ui.shows(QStringLiteral("profile-pending")) && !page->busy());
    showPanel(ui, addressPanel);
    QCOMPARE(ui.text(street), QStringLiteral("Rua Nova da Estacao 7"));
    showPanel(ui, contactPanel);
    QCOMPARE(ui.text(email), QStringLiteral("novo.contacto@transribeiro.example"));
}

void ProfileJourneys::noChangesSendsNothing()
{
    AppWindowDriver ui;
    QVERIFY(openProfile(ui, LocalService::level7User()));
    showPanel(ui, -1);
    QVERIFY(ui.click(QStringLiteral("profile-send")));
    QTRY_COMPARE(ui.text(QStringLiteral("profile-message")),
                 QStringLiteral("Não existem alterações para enviar."));
    QVERIFY(!m_service->actions().contains(QStringLiteral("Trans.Profile.Save")));
    QVERIFY(ui.item(QStringLiteral("profile-send"))->isEnabled());
}

void ProfileJourneys::checksFailUnderTheirFields()
{
    AppWindowDriver ui;
    EntityProfilePage *page = openProfile(ui, LocalService::level7User());
    QVERIFY(page);
    // The firm stored an over-long postcode on the second address (an editable one); a refresh reads it.
    QVERIFY(m_service->storeProfileAddressField(m_entity, 1, QStringLiteral("Codigo_Postal"),
                                                QStringLiteral("2050-306 AZB")));
    m_restore.append({1, QStringLiteral("Codigo_Postal")});
    m_restoreValues.append(QStringLiteral("2050-306"));
    QVERIFY(ui.click(QStringLiteral("profile-refresh")));
    QTRY_VERIFY(!page->busy());
    const EntityProfilePage::Panel &panel = page->panelList().at(1);
    QVERIFY(!panel.shared);
    const QString street = panel.inputs.at(0).key;
    const QString complement = panel.inputs.at(2).key;
    const QString postcode = panel.inputs.at(4).key;
    QVERIFY(postcode.endsWith(u":Codigo_Postal"));
    showPanel(ui, 1);
    QCOMPARE(ui.text(postcode), QStringLiteral("2050-306 AZB")); // shown whole, not cut

    // The street line is required, the additional line is not.
    QVERIFY(ui.type(street, QString()));
    QVERIFY(ui.type(complement, QString()));
    showPanel(ui, -1);
    QVERIFY(ui.click(QStringLiteral("profile-send")));
    showPanel(ui, 1);
    QTRY_COMPARE(ui.text(street + QStringLiteral(":error")),
                 QStringLiteral("Verifique os campos preenchidos."));
    QCOMPARE(ui.text(postcode + QStringLiteral(":error")),
             QStringLiteral("Verifique os campos preenchidos."));
    QVERIFY(!ui.shows(complement + QStringLiteral(":error")));
    QVERIFY(!m_service->actions().contains(QStringLiteral("Trans.Profile.Save")));

    // A postcode cannot be typed past ten characters.
    QVERIFY(ui.type(postcode, QStringLiteral("12345678901")));
    QCOMPARE(ui.text(postcode), QStringLiteral("1234567890"));
}

void ProfileJourneys::serviceRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("editable");
    QTest::newRow("3: conflict") << "3"
                                 << "Os dados foram alterados. Atualize a página antes de enviar." << false;
    QTest::newRow("4: invalid") << "4"
                                << "Verifique os campos preenchidos." << true;
}

void ProfileJourneys::serviceRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, editable);
    AppWindowDriver ui;
    EntityProfilePage *page = openProfile(ui, LocalService::level7User());
    QVERIFY(page);
    m_service->failProfileSave(code);
    const auto [panel, street] = field(page, QStringLiteral("address"), false, QStringLiteral("Numero"));
    showPanel(ui, panel);
    QVERIFY(ui.type(street, QStringLiteral("12-A")));
    showPanel(ui, -1);
    QVERIFY(ui.click(QStringLiteral("profile-send")));
    QTRY_COMPARE(ui.text(QStringLiteral("profile-message")), message);
    QTRY_VERIFY(!page->busy());
    QCOMPARE(m_service->actions().count(QStringLiteral("Trans.Profile.Save")), 1);
    QCOMPARE(ui.item(QStringLiteral("profile-send"))->isEnabled(), editable);
    showPanel(ui, panel);
    QCOMPARE(ui.item(street)->property("readOnly").toBool(), !editable);
    QCOMPARE(ui.text(street), QStringLiteral("12-A"));

    // A refresh reads the profile again and ends the block; what was typed is discarded.
    QVERIFY(ui.click(QStringLiteral("profile-refresh")));
    QTRY_VERIFY(!page->busy() && page->message().isEmpty());
    showPanel(ui, -1);
    QVERIFY(ui.item(QStringLiteral("profile-send"))->isEnabled());
    showPanel(ui, panel);
    QVERIFY(ui.text(street) != u"12-A");
}

void ProfileJourneys::readOnlyProfileHasNoSendButton()
{
    AppWindowDriver ui;
    EntityProfilePage *page = openProfile(ui, LocalService::level5User());
    QVERIFY(page);
    QCOMPARE(ui.text(QStringLiteral("profile-read-only")), pt(u"readOnly"));
    showPanel(ui, -1);
    QVERIFY(!ui.shows(QStringLiteral("profile-send")));
    const QString street = page->panelList().first().inputs.first().key;
    showPanel(ui, 0);
    QVERIFY(ui.item(street)->property("readOnly").toBool());
}

void ProfileJourneys::sharedItemsAreReadOnly()
{
    AppWindowDriver ui;
    EntityProfilePage *page = openProfile(ui, LocalService::level7User());
    QVERIFY(page);
    const auto [addressPanel, sharedStreet]
        = field(page, QStringLiteral("address"), true, QStringLiteral("Morada1"));
    const auto [contactPanel, sharedName]
        = field(page, QStringLiteral("contact"), true, QStringLiteral("name"));
    QVERIFY(addressPanel >= 0 && contactPanel >= 0);
    showPanel(ui, addressPanel);
    QCOMPARE(ui.text(QStringLiteral("profile-shared-%1").arg(addressPanel)), pt(u"shared"));
    QVERIFY(ui.item(sharedStreet)->property("readOnly").toBool());
    const QString before = ui.text(sharedStreet);
    ui.type(sharedStreet, QString()); // typing into a read-only field changes nothing
    QCOMPARE(ui.text(sharedStreet), before);
    showPanel(ui, contactPanel);
    QVERIFY(ui.item(sharedName)->property("readOnly").toBool());
    QCOMPARE(ui.text(QStringLiteral("profile-shared-%1").arg(contactPanel)), pt(u"shared"));
}

BALIMOR_TEST_CLASS(ProfileJourneys)

#include "journeys_profile.moc"
