// Journeys of the window's desktop frame: the keys that open the pages and the help, the status line's
// counts and time of the last read, the service out of reach, and a session the service ended, signed in
// again without leaving the page.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "app/sign_in_again.h"
#include "app/status_line.h"
#include "dashboard/partner_confirmed_history_page.h"
#include "journey_fixture.h"
#include "service/soap_client.h"
#include "texts/login_texts.h"
#include "texts/request_texts.h"
#include "texts/file_texts.h"
#include "texts/shell_texts.h"
#include "transports/transport_history_page.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QString historyAction = QStringLiteral("Trans.Partner.History");

// What the status line says of a list, in a language.
QString rowsText(const QString &language, int shown, int loaded)
{
    const QLocale locale = RequestTexts(language).locale();
    return ShellTexts(language)
        .text(u"rows")
        .replace(QStringLiteral("{shown}"), locale.toString(shown))
        .replace(QStringLiteral("{loaded}"), locale.toString(loaded));
}

// The origin of a loaded row that the keyboard can type (plain ASCII), from the middle of the list on.
QString typeablePlace(const Rows &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString place = rows.at((rows.size() / 2 + i) % rows.size()).value(u"Nome_Origem");
        if (!place.isEmpty()
            && std::all_of(place.begin(), place.end(), [](QChar c) { return c.unicode() < 128; }))
            return place;
    }
    return {};
}

} // namespace

class StatusLineJourneys : public JourneyFixture
{
    Q_OBJECT

private slots:
    void keysOpenPages_data();
    void keysOpenPages();
    void countsFollowTheFilter_data();
    void countsFollowTheFilter();
    void unreachableUntilTheNextRead();
    void endedSessionSignsInAgain_data();
    void endedSessionSignsInAgain();
    void signInAgainRefusesAWrongPassword();

private:
    // Opens page 5 and waits for its list.
    TransportHistoryPage *openHistory(AppWindowDriver &ui);
};

TransportHistoryPage *StatusLineJourneys::openHistory(AppWindowDriver &ui)
{
    QTest::keyClick(ui.window(), Qt::Key_7, Qt::ControlModifier);
    QQuickItem *item = nullptr;
    [&] { QTRY_VERIFY((item = ui.item(QStringLiteral("partner-page-5")))); }();
    auto *page = item ? item->findChild<PartnerConfirmedHistoryPage *>() : nullptr;
    if (!page)
        return nullptr;
    [&] { QTRY_COMPARE_WITH_TIMEOUT(page->history()->loadState(), Loading::Loaded, 15000); }();
    return page->history();
}

void StatusLineJourneys::keysOpenPages_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<int>>("pages"); // the page each of Ctrl+1 ... Ctrl+9 opens; -1: none
    QTest::newRow("level 7") << LocalService::level7User() << QList<int> {0, 4, 1, 2, 3, 10, 5, 7, 8};
    // Without the finance right the billing pages are not in the menu: Ctrl+8 and Ctrl+9 open nothing.
    QTest::newRow("level 5") << LocalService::level5User() << QList<int> {0, 4, 1, 2, 3, 10, 5, -1, -1};
}

void StatusLineJourneys::keysOpenPages()
{
    QFETCH(QString, user);
    QFETCH(QList<int>, pages);
    AppWindowDriver ui;
    signInAs(ui, user);
    PartnerShell *shell = ui.shell();
    // Backwards, so that every key changes the page it finds.
    for (int n = 9; n >= 1; --n) {
        const int before = shell->page();
        QTest::keyClick(ui.window(), Qt::Key(Qt::Key_0 + n), Qt::ControlModifier);
        const int expected = pages.at(n - 1);
        if (expected < 0) {
            QTest::qWait(50);
            QCOMPARE(shell->page(), before);
            continue;
        }
        QTRY_COMPARE(shell->page(), expected);
        QTRY_VERIFY2(ui.shows(shell->pageIdentity()), qPrintable(shell->pageIdentity()));
    }

    // The menu's tooltips name the keys, in the language's own words for them.
    ui.app()->changeLanguage(QStringLiteral("de-DE"));
    QVariantMap agenda, help;
    for (const QVariant &entry : shell->menu()) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("number")).toInt() == 4)
            agenda = map;
        if (map.value(QStringLiteral("number")).toInt() == 9)
            help = map;
    }
    QCOMPARE(agenda.value(QStringLiteral("tip")).toString(), shell->titleOf(4) + QStringLiteral(" (Strg+2)"));
    QVERIFY(help.value(QStringLiteral("tip")).toString().endsWith(QStringLiteral(" (F1)")));

    // F1 opens the help over the page; its last step lists the keys.
    const int page = shell->page();
    QTest::keyClick(ui.window(), Qt::Key_F1);
    QTRY_VERIFY(ui.shows(QStringLiteral("help-view")));
    QCOMPARE(shell->page(), page);
    QCOMPARE(shell->depth(), 1);
    // Its last step lists the keys, in the keyboard's words of the language.
    QVERIFY(!ui.shows(QStringLiteral("help-shortcuts")));
    QMetaObject::invokeMethod(
        AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("help-page")).value(0), "jump",
        Q_ARG(int, 4));
    QTRY_VERIFY(ui.shows(QStringLiteral("help-shortcuts")));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-keys-0")), QStringLiteral("Strg+1 … Strg+9"));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-text-0")),
             ShellTexts(QStringLiteral("DE")).text(u"keyPages"));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-keys-4")), QStringLiteral("Strg+E"));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-keys-5")), QStringLiteral("Strg+P"));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-text-5")), FileTexts(QStringLiteral("DE")).text(u"print"));
    QCOMPARE(ui.text(QStringLiteral("help-shortcut-keys-7")), QStringLiteral("Strg+Q"));
    // While the help is on top the page keys wait for it: the page underneath stays.
    QTest::keyClick(ui.window(), Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(ui.window(), Qt::Key_F1);
    QTest::qWait(50);
    QCOMPARE(shell->page(), page);
    QCOMPARE(shell->depth(), 1);
}

void StatusLineJourneys::countsFollowTheFilter_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("pt") << QStringLiteral("pt-PT");
    QTest::newRow("fi") << QStringLiteral("fi-FI");
}

void StatusLineJourneys::countsFollowTheFilter()
{
    QFETCH(QString, tag);
    const QString code = CustomerSoap::languageCode(tag);
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    ui.app()->changeLanguage(tag);
    // The home page is no list: the line says nothing of rows.
    QTRY_VERIFY(ui.shows(QStringLiteral("status-line")));
    QVERIFY(!ui.shows(QStringLiteral("status-rows")));

    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const int loaded = int(history->loadedRows().size());
    QVERIFY2(loaded > 2, "the seeded history has freight to filter");
    QTRY_COMPARE(ui.text(QStringLiteral("status-rows")), rowsText(code, history->shownCount(), loaded));
    const QDateTime readAt = history->readAt();
    QVERIFY(readAt.isValid());
    QCOMPARE(ui.text(QStringLiteral("status-read")),
             ShellTexts(code).text(u"readAt").replace(
                 QStringLiteral("{time}"),
                 RequestTexts(code).locale().toString(readAt.time(), QLocale::ShortFormat)));

    // A search for one freight's place: fewer shown, as many read.
    const QString place = typeablePlace(history->loadedRows());
    QVERIFY(!place.isEmpty());
    QVERIFY(ui.type(QStringLiteral("history-search"), place));
    QTRY_VERIFY(history->shownCount() < loaded);
    QVERIFY(history->shownCount() >= 1);
    QTRY_COMPARE(ui.text(QStringLiteral("status-rows")), rowsText(code, history->shownCount(), loaded));
    // A search that finds nothing.
    QVERIFY(ui.type(QStringLiteral("history-search"), QStringLiteral("zzzz no such place")));
    QTRY_COMPARE(ui.text(QStringLiteral("status-rows")), rowsText(code, 0, loaded));
    // Another page that is no list leaves nothing of the history's counts behind.
    QTest::keyClick(ui.window(), Qt::Key_4, Qt::ControlModifier); // the request form
    QTRY_COMPARE(ui.shell()->page(), 2);
    QTRY_VERIFY(!ui.shows(QStringLiteral("status-rows")));
    QVERIFY(!ui.shows(QStringLiteral("status-read")));
}

void StatusLineJourneys::unreachableUntilTheNextRead()
{
    AppWindowDriver ui;
    signInAs(ui, LocalService::level7User());
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const QDateTime readAt = history->readAt();
    QVERIFY(!ui.shows(QStringLiteral("status-unreachable")));

    // Every connection closed with no answer (the client may try a closed connection twice).
    m_service->dropReplies(historyAction);
    QTest::keyClick(ui.window(), Qt::Key_F5);
    QTRY_COMPARE(history->loadState(), Loading::Failed);
    QTRY_VERIFY(ui.shows(QStringLiteral("status-unreachable")));
    QCOMPARE(ui.text(QStringLiteral("status-unreachable")),
             ShellTexts(QStringLiteral("PT")).text(u"unreachable"));
    // The failed read is not a read: the line keeps the time of the last one that succeeded.
    QCOMPARE(history->readAt(), readAt);
    // Unreachable is not an ended session.
    QVERIFY(!ui.shows(QStringLiteral("status-sign-in-again")));

    m_service->clearLog(); // the service answers again
    QVERIFY(ui.click(QStringLiteral("history-retry")));
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QTRY_VERIFY(!ui.shows(QStringLiteral("status-unreachable")));
    QVERIFY(history->readAt() >= readAt);
}

void StatusLineJourneys::endedSessionSignsInAgain_data()
{
    QTest::addColumn<bool>("saved"); // the password is in the credential store
    QTest::newRow("saved password") << true;
    QTest::newRow("typed password") << false;
}

void StatusLineJourneys::endedSessionSignsInAgain()
{
    QFETCH(bool, saved);
    const QString user = LocalService::level7User();
    AppWindowDriver ui;
    signInAs(ui, user);
    if (!saved)
        Journey::wait(SecureStore::instance().remove(SecureStore::passwordKey));
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);

    // The partner narrows the list: a search and an earlier first day.
    const QString firstDay = history->firstDay();
    const QString place = typeablePlace(history->loadedRows());
    QVERIFY(!place.isEmpty());
    QVERIFY(ui.type(QStringLiteral("history-search"), place));
    QTRY_VERIFY(history->shownCount() >= 1);
    const int shown = history->shownCount();
    const QString sessao = ui.app()->session().value(u"Sessao");

    // The session runs out on the service; the next read fails as any failed read does.
    QVERIFY(m_service->endSessions() >= 1);
    m_service->clearLog();
    QTest::keyClick(ui.window(), Qt::Key_F5);
    QTRY_COMPARE(history->loadState(), Loading::Failed);
    QTRY_VERIFY(ui.shows(QStringLiteral("history-read-error")));
    QTRY_VERIFY(ui.shows(QStringLiteral("status-sign-in-again")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("session-ended-notice")));
    QVERIFY(!ui.shows(QStringLiteral("status-unreachable")));

    // The notice's button opens the dialog: the account is fixed, the password from the store or typed.
    QVERIFY(ui.click(QStringLiteral("session-ended-sign-in")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("session-ended-notice")));
    QVERIFY(ui.text(QStringLiteral("sign-in-again-user")).endsWith(user));
    if (saved) {
        QTRY_COMPARE(ui.text(QStringLiteral("sign-in-again-password")).size(),
                     LocalService::password(user).size());
    } else {
        QTest::qWait(100);
        QVERIFY(ui.text(QStringLiteral("sign-in-again-password")).isEmpty());
        QVERIFY(ui.type(QStringLiteral("sign-in-again-password"), LocalService::password(user)));
    }
    QVERIFY(ui.click(QStringLiteral("sign-in-again-go")));

    // A new session, and the page read again as it stood: same dates, same search.
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QVERIFY(ui.app()->session().value(u"Sessao") != sessao);
    QCOMPARE(history->firstDay(), firstDay);
    QCOMPARE(history->searchText(), place);
    QCOMPARE(history->shownCount(), shown);
    QCOMPARE(ui.shell()->page(), 5);
    QCOMPARE(m_service->signInEmails(), QStringList {user});
    QCOMPARE(m_service->parameters(historyAction, QStringLiteral("Data_Inicio")).last(), firstDay);
    QTRY_VERIFY(!ui.shows(QStringLiteral("status-sign-in-again")));
    // The dialog has gone (its closing over) and kept nothing of the password.
    const QList<QObject *> dialogs
        = AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("sign-in-again-dialog"));
    QCOMPARE(dialogs.size(), 1);
    QTRY_VERIFY(!dialogs.first()->property("visible").toBool());
    const QList<SignInAgain *> states = AppWindow::objectsOf<SignInAgain>(ui.window());
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first()->password(), QString());

    // The next read needs no second sign-in.
    m_service->clearLog();
    QTest::keyClick(ui.window(), Qt::Key_F5);
    QTRY_COMPARE(m_service->statusesOf(historyAction), QList<int> {200});
    QTRY_COMPARE(history->loadState(), Loading::Loaded);
    QCOMPARE(m_service->signInEmails(), QStringList());
}

void StatusLineJourneys::signInAgainRefusesAWrongPassword()
{
    const QString user = LocalService::level7User();
    AppWindowDriver ui;
    signInAs(ui, user);
    Journey::wait(SecureStore::instance().remove(SecureStore::passwordKey));
    TransportHistoryPage *history = openHistory(ui);
    QVERIFY(history);
    const QString sessao = ui.app()->session().value(u"Sessao");
    m_service->endSessions();
    QTest::keyClick(ui.window(), Qt::Key_F5);
    QTRY_VERIFY(ui.shows(QStringLiteral("status-sign-in-again")));
    QVERIFY(ui.click(QStringLiteral("status-sign-in-again")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("sign-in-again-dialog")));

    // Nothing typed: the login's own word for it, and nothing sent.
    m_service->clearLog();
    QVERIFY(ui.click(QStringLiteral("sign-in-again-go")));
    QTRY_COMPARE(ui.text(QStringLiteral("sign-in-again-error")), LoginTexts(QStringLiteral("PT")).text(10));
    QCOMPARE(m_service->actions(), QStringList());

    QVERIFY(ui.type(QStringLiteral("sign-in-again-password"), QStringLiteral("not the password")));
    QVERIFY(ui.click(QStringLiteral("sign-in-again-go")));
    QTRY_COMPARE(ui.text(QStringLiteral("sign-in-again-error")), LoginTexts(QStringLiteral("PT")).failed());
    // The dialog stays, the field is empty again, the ended session is still the one in place.
    QVERIFY(ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
    QVERIFY(ui.text(QStringLiteral("sign-in-again-password")).isEmpty());
    QCOMPARE(ui.app()->session().value(u"Sessao"), sessao);
    QVERIFY(ui.shows(QStringLiteral("status-sign-in-again")));

    // Escape closes it; the page and the offer stay.
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
    QCOMPARE(ui.shell()->page(), 5);
    QVERIFY(ui.shows(QStringLiteral("status-sign-in-again")));
}

BALIMOR_TEST_CLASS(StatusLineJourneys)
#include "journeys_status_line.moc"
