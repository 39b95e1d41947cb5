// Journeys of the shell's routing and its shared pieces: the help tour, the footer's links, the window's
// notification across a pop, the drawer on a window that widens, the settings opened from the top bar and
// the menu's entries in every language.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "app/settings.h"
#include "journey_fixture.h"
#include "platform/deployment_settings.h"
#include "service/soap_client.h"
#include "texts/footer_texts.h"
#include "texts/help_texts.h"
#include "texts/languages.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

class ShellJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void helpTour_data();
    void helpTour();
    void helpInAmericanEnglishReadsBritish();
    void footerLinks_data();
    void footerLinks();
    void notificationOutlivesPopAndPageSwitch();
    void escapeAndBackButtonPop();
    void drawerClosesWhenWindowWidens();
    void gearOpensOnSessionLanguage();
    void menuEntriesWholeInEveryLanguage();
    void signOutSendsNothing_data();
    void signOutSendsNothing();

private:
    QQuickItem *snackBar(AppWindowDriver &ui) const;
};

QQuickItem *ShellJourneys::snackBar(AppWindowDriver &ui) const
{
    for (QObject *o : AppWindow::objects(ui.window())) {
        if (o->objectName() == u"snack-bar" && o->property("opened").toBool())
            return qobject_cast<QQuickItem *>(o->property("contentItem").value<QObject *>());
    }
    return nullptr;
}

void ShellJourneys::helpTour_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("firstFeature"); // the label of the assigned freight entry, as the menu says
    QTest::addColumn<QString>("finish");
    QTest::newRow("pt") << QStringLiteral("pt-PT") << QStringLiteral("Fretes para realizar")
                        << QStringLiteral("Concluir");
    QTest::newRow("gb") << QStringLiteral("en-GB") << QStringLiteral("Assigned freight")
                        << HelpTexts(QStringLiteral("GB")).finish();
}

void ShellJourneys::helpTour()
{
    QFETCH(QString, tag);
    QFETCH(QString, firstFeature);
    QFETCH(QString, finish);
    const QString code = CustomerSoap::languageCode(tag);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(tag);
    QVERIFY(ui.click(QStringLiteral("partner-menu-5")));
    QTRY_COMPARE(ui.shell()->page(), 5);

    QVERIFY(ui.click(QStringLiteral("partner-menu-9")));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    QTRY_COMPARE(ui.text(QStringLiteral("help-progress")), QStringLiteral("1 / 5"));
    QVERIFY(ui.shows(QStringLiteral("help-step-0")));
    QCOMPARE(ui.text(QStringLiteral("help-feature-assigned")), firstFeature);
    QVERIFY(!ui.shows(QStringLiteral("help-previous")));
    QCOMPARE(ui.text(QStringLiteral("help-next")), HelpTexts(code).next());

    QVERIFY(ui.click(QStringLiteral("help-next")));
    QTRY_COMPARE(ui.text(QStringLiteral("help-progress")), QStringLiteral("2 / 5"));
    QVERIFY(ui.shows(QStringLiteral("help-step-1")));
    QVERIFY(ui.shows(QStringLiteral("help-previous")));
    QVERIFY(ui.click(QStringLiteral("help-previous")));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-step-0")));

    // The section choice jumps: the fourth entry is the finance step.
    QQuickItem *sections = ui.item(QStringLiteral("help-section"));
    QVERIFY(sections);
    QVERIFY(sections->property("currentText").toString().startsWith(QStringLiteral("1. ")));
    QMetaObject::invokeMethod(sections, "activated", Q_ARG(int, 3));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-step-3")));
    QCOMPARE(ui.text(QStringLiteral("help-progress")), QStringLiteral("4 / 5"));
    QVERIFY(ui.shows(QStringLiteral("help-feature-statement")));
    QVERIFY(ui.shows(QStringLiteral("help-feature-debt")));

    QVERIFY(ui.click(QStringLiteral("help-next")));
    QTRY_COMPARE(ui.text(QStringLiteral("help-progress")), QStringLiteral("5 / 5"));
    QCOMPARE(ui.text(QStringLiteral("help-next")), finish);
    QVERIFY(ui.click(QStringLiteral("help-next"))); // finishing closes the help
    QTRY_VERIFY(!ui.shows(QStringLiteral("help-view")));
    QCOMPARE(ui.shell()->page(), 5);
    QCOMPARE(ui.shell()->depth(), 0);
}

void ShellJourneys::helpInAmericanEnglishReadsBritish()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("en-US"));
    QVERIFY(ui.click(QStringLiteral("partner-menu-9")));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    QTRY_COMPARE(ui.text(QStringLiteral("help-next")), HelpTexts(QStringLiteral("GB")).next());
    QCOMPARE(ui.text(QStringLiteral("help-feature-home")), QStringLiteral("Home"));
}

void ShellJourneys::footerLinks_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("base"); // empty: the built-in one
    QTest::addColumn<QString>("page");
    QTest::newRow("pt") << QStringLiteral("pt-PT") << QString()
                        << QStringLiteral("https://www.balimor.example/privacy/pt-pt/");
    QTest::newRow("gb, base without slash")
        << QStringLiteral("en-GB") << QStringLiteral("https://maker.example/legal")
        << QStringLiteral("https://maker.example/legal/en-uk/");
    QTest::newRow("gl, base with slash")
        << QStringLiteral("gl-ES") << QStringLiteral("https://maker.example/legal/")
        << QStringLiteral("https://maker.example/legal/es-ga/");
    QTest::newRow("fi") << QStringLiteral("fi-FI") << QString()
                        << QStringLiteral("https://www.balimor.example/privacy/pt-pt/");
}

void ShellJourneys::footerLinks()
{
    QFETCH(QString, tag);
    QFETCH(QString, base);
    QFETCH(QString, page);
    if (!base.isEmpty())
        qputenv("BALIMOR_PRIVACY_PAGE_BASE", base.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("BALIMOR_PRIVACY_PAGE_BASE"); });
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(tag);
    QVERIFY(ui.click(QStringLiteral("partner-menu-6")));
    QTRY_VERIFY(ui.settings());
    QTRY_COMPARE(ui.text(QStringLiteral("footer-privacy")),
                 FooterTexts(CustomerSoap::languageCode(tag)).privacy());
    QVERIFY(ui.text(QStringLiteral("footer-version")).contains(QStringLiteral(BALIMOR_VERSION)));

    // The footer sits at the end of a screen that may scroll: bring it into view, then use it.
    QQuickItem *privacy = ui.item(QStringLiteral("footer-privacy"));
    privacy->forceActiveFocus();
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(m_launcher.opened.size(), 1);
    QCOMPARE(m_launcher.opened.constLast().toString(), page);
    m_launcher.accept = false; // a link the desktop cannot open is ignored
    ui.item(QStringLiteral("footer-contact"))->forceActiveFocus();
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(m_launcher.opened.size(), 2);
    QCOMPARE(m_launcher.opened.constLast(),
             QUrl(QStringLiteral("mailto:") + DeploymentSettings::contactAddress()));
    QVERIFY(ui.settings());
}

void ShellJourneys::notificationOutlivesPopAndPageSwitch()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    PartnerShell *shell = ui.shell();
    shell->choose(9);
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    shell->notify(QStringLiteral("Pedido 123 enviado"));
    shell->pop();
    QTRY_VERIFY(!ui.shows(QStringLiteral("help-view")));
    QTest::qWait(300);
    QQuickItem *shown = snackBar(ui);
    QVERIFY(shown);
    QCOMPARE(shown->property("text").toString(), QStringLiteral("Pedido 123 enviado"));

    // Across a page switch, and a newer text replaces it.
    shell->notify(QStringLiteral("Primeiro"));
    shell->notify(QStringLiteral("Segundo"));
    shell->open(4);
    QTRY_COMPARE(shell->page(), 4);
    QTest::qWait(300);
    shown = snackBar(ui);
    QVERIFY(shown);
    QCOMPARE(shown->property("text").toString(), QStringLiteral("Segundo"));
}

void ShellJourneys::escapeAndBackButtonPop()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    QVERIFY(ui.click(QStringLiteral("partner-menu-4")));
    QTRY_COMPARE(ui.shell()->page(), 4);
    QVERIFY(ui.click(QStringLiteral("partner-menu-9")));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    QVERIFY(ui.click(QStringLiteral("help-next")));
    QTRY_COMPARE(ui.text(QStringLiteral("help-progress")), QStringLiteral("2 / 5"));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.shows(QStringLiteral("help-view")));
    QCOMPARE(ui.shell()->depth(), 0);
    QCOMPARE(ui.shell()->page(), 4);

    QVERIFY(ui.click(QStringLiteral("partner-menu-6")));
    QTRY_VERIFY(ui.settings());
    QTest::mouseClick(ui.window(), Qt::BackButton, Qt::NoModifier, QPoint(640, 400));
    QTRY_VERIFY(!ui.settings());
    QCOMPARE(ui.shell()->depth(), 0);
    QCOMPARE(ui.shell()->page(), 4);
    ui.key(Qt::Key_Escape); // nothing pushed: nothing happens
    QCOMPARE(ui.shell()->page(), 4);
}

void ShellJourneys::drawerClosesWhenWindowWidens()
{
    AppWindowDriver ui(QSize(899, 700));
    signInAs(ui, LocalService::level7User());
    QVERIFY(ui.click(QStringLiteral("partner-menu-button")));
    QObject *drawer = ui.window()->findChild<QObject *>(QStringLiteral("partner-drawer"));
    QVERIFY(drawer);
    QTRY_COMPARE(drawer->property("position").toReal(), 1.0);
    ui.resize(QSize(1000, 700));
    QTRY_VERIFY(ui.shell()->wide());
    QTRY_VERIFY(!drawer->property("visible").toBool());
    QVERIFY(ui.click(QStringLiteral("partner-menu-4")));
    QTRY_COMPARE(ui.shell()->page(), 4);
}

void ShellJourneys::gearOpensOnSessionLanguage()
{
    writePreference(QStringLiteral("lang"), QStringLiteral("pt-PT"));
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(QStringLiteral("de-DE")); // the session's language, not stored
    QVERIFY(ui.click(QStringLiteral("partner-settings")));
    QTRY_VERIFY(ui.settings());
    QTRY_COMPARE(ui.settings()->languageTag(), QStringLiteral("de-DE"));
    QVERIFY(!ui.shows(QStringLiteral("settings-profile")));
    QCOMPARE(Journey::wait(Preferences::instance().readText(QStringLiteral("lang"))),
             std::optional(QStringLiteral("pt-PT")));
}

void ShellJourneys::menuEntriesWholeInEveryLanguage()
{
    AppWindowDriver ui(QSize(1280, 800));
    signInAs(ui, LocalService::level7User());
    for (const Language &language : Languages::all) {
        const QString tag = QString::fromUtf16(language.tag);
        ui.app()->changeLanguage(tag);
        QTRY_COMPARE(ui.shell()->language(), QString::fromUtf16(language.code));
        // The menu is rebuilt in the new language: every entry (twelve for a level-7 partner) is checked.
        auto shownTexts = [&] {
            QList<QQuickItem *> out;
            for (QQuickItem *text :
                 AppWindow::objectsOf<QQuickItem>(ui.window(), QStringLiteral("partner-menu-text"))) {
                if (text->isVisible())
                    out.append(text);
            }
            return out;
        };
        QTRY_VERIFY2(shownTexts().size() >= 12, qPrintable(tag));
        for (QQuickItem *text : shownTexts()) {
            const QString shown = text->property("text").toString();
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(tag + QStringLiteral(": ") + shown));
        }
    }
}

void ShellJourneys::signOutSendsNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("read"); // an action the page reads with when it starts
    QTest::newRow("home") << 0 << QStringLiteral("Trans.Partner.History");
    QTest::newRow("assigned freight") << 1 << QStringLiteral("Trans.Partner.Agenda");
    QTest::newRow("agenda") << 4 << QStringLiteral("Trans.Partner.Agenda");
    QTest::newRow("history") << 5 << QStringLiteral("Trans.Partner.History");
    QTest::newRow("drafts") << 3 << QStringLiteral("Trans.Partner.Requests");
    QTest::newRow("confirmed requests") << 10 << QStringLiteral("Trans.Partner.Requests");
}

// Signing out ends the conversation with the service: the page shown at that moment reads nothing more.
void ShellJourneys::signOutSendsNothing()
{
    QFETCH(int, page);
    QFETCH(QString, read);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.shell()->open(page);
    QTRY_VERIFY(!m_service->statusesOf(read).isEmpty());
    QTest::qWait(300); // the page takes its rows in
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("partner-menu-logout")));
    QTRY_VERIFY(ui.login());
    QTest::qWait(1000);
    QCOMPARE(m_service->actions(), QStringList());
}

BALIMOR_TEST_CLASS(ShellJourneys)
#include "journeys_shell.moc"
