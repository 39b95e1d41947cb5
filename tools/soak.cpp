// The endurance run: the real window, driven by a random but reproducible walk over what a partner does,
// against the local service in a process of its own, which is told at random moments to misbehave. At the
// end it prints what it did and what it saw, and fails when a bound is passed (see scripts/soak).

#include "app/app.h"
#include "app/app_window.h"
#include "app/login.h"
#include "app/pages.h"
#include "app/partner_shell.h"
#include "app_window_driver.h"
#include "calvora_simulator.h"
#include "memory_secure_store.h"
#include "platform/heap_policy.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "requests/partner_request_form.h"
#include "soak_probes.h"
#include "texts/languages.h"

#include <QCommandLineParser>
#include <QDate>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

namespace {

// Opening an attachment or a printable copy must not start the desktop's viewer during the walk.
class CountingUrlLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &) override
    {
        ++opened;
        return true;
    }
    int opened = 0;
};

// What the walk asked the service to keep, by the marker it wrote into the request's origin name.
struct Ledger
{
    enum class Outcome { Saved, Sent, Failed };
    QHash<QString, Outcome> requests; // marker → what the screen said
    QSet<QString> cancelled; // request numbers whose cancel the screen confirmed
};

class Walk
{
public:
    Walk(AppWindowDriver &ui, ServiceProcess &service, StallMonitor &stalls, quint32 seed)
        : m_ui(ui)
        , m_service(service)
        , m_stalls(stalls)
        , m_rng(seed)
        , m_seed(seed)
    {
    }

    // One random step; returns its name.
    QString step()
    {
        struct Action
        {
            const char *name;
            int weight;
            std::function<void()> run;
        };
        const std::vector<Action> actions = {
            {"page", 26, [this] { openPage(randomPage()); }},
            {"reload", 8, [this] { reload(); }},
            {"search", 9, [this] { search(); }},
            {"detail", 8, [this] { openDetail(); }},
            {"dates", 5, [this] { chooseDates(); }},
            {"draft", 6, [this] { request(false); }},
            {"send", 3, [this] { request(true); }},
            {"cancel", 3, [this] { cancelDraft(); }},
            {"finance", 5, [this] { finance(); }},
            {"profile", 3, [this] { profile(); }},
            {"help", 3, [this] { help(); }},
            {"language", 3, [this] { language(); }},
            {"sign-out", 2, [this] { signOutAndIn(); }},
            {"test-session", 1, [this] { testSession(); }},
            {"fault", 10, [this] { injectFault(); }},
        };
        int total = 0;
        for (const Action &a : actions)
            total += a.weight;
        int pick = std::uniform_int_distribution<int>(0, total - 1)(m_rng);
        for (const Action &a : actions) {
            if (pick < a.weight) {
                m_stalls.setStep(QStringLiteral("%1 on %2").arg(QLatin1String(a.name), where()));
                a.run();
                return QString::fromLatin1(a.name);
            }
            pick -= a.weight;
        }
        return {};
    }

    // Every page once, so that what the program builds on first use is built before memory is measured.
    // With everyLanguage, every page in every language too: the renderer keeps each glyph it has drawn
    // (and the buffers of the scenes it has drawn) for the window's life, so a language first met after
    // the warm-up would read as growth.
    void tour(bool everyLanguage)
    {
        for (int page : {0, 4, 1, 2, 3, 10, 5, 7, 8})
            openPage(page);
        help();
        profile();
        if (everyLanguage) {
            const int first = chooseLanguage(-1);
            for (int language = 0; language < int(Languages::all.size()); ++language) {
                if (language == first || chooseLanguage(language) != language)
                    continue;
                ++m_languagesToured;
                for (int page : {0, 4, 1, 2, 3, 10, 5, 7, 8})
                    openPage(page);
                help();
            }
            chooseLanguage(first);
            firstSteps();
        }
        openPage(0);
    }

    // What a partner's first minutes touch besides the pages: a freight's detail and its attachments, the
    // date dialog, a draft saved and one sent, a cancel, the finance searches, a failure's text, sign-out
    // and the test session. The renderer keeps what these first draw for the window's life (its compiled
    // shaders, the buffers of its batches at their largest, the glyphs of the texts they show), so a walk
    // whose warm-up had not met them would read those as growth. The walk's own random sequence is left
    // as it was: the same seed walks the same way after the tour.
    void firstSteps()
    {
        const std::mt19937 sequence = m_rng;
        m_stalls.setStep(QStringLiteral("first steps"));
        for (int i = 0; i < 2; ++i)
            openDetail();
        chooseDates();
        search();
        request(false);
        request(true);
        cancelDraft();
        finance();
        finance();
        // A failure as the screens show it, then the service recovers.
        if (m_service.setRules(QJsonArray {QJsonObject {{QStringLiteral("action"), QStringLiteral("*")},
                                                        {QStringLiteral("times"), 1},
                                                        {QStringLiteral("status"), 503}}}))
            ++m_faults;
        reload();
        m_service.setRules({});
        reload();
        signOutAndIn();
        testSession();
        m_rng = sequence;
    }

    void ensureSignedIn()
    {
        closePushed();
        if (shell())
            return;
        if (!QTest::qWaitFor([&] { return login() && !login()->busy(); }, 20000))
            return;
        const auto accounts = CalvoraSimulator::demoAccounts();
        // Mostly the level-7 partner (every page), now and then the level-5 one (no billing section).
        const auto &account = accounts.at(chance(80) ? 0 : 1);
        type(QStringLiteral("login-user"), account.email);
        key(Qt::Key_Return, QStringLiteral("Enter"));
        type(QStringLiteral("login-password"), account.password);
        key(Qt::Key_Return, QStringLiteral("Enter to sign in"));
        (void)QTest::qWaitFor([&] { return shell() || (login() && !login()->busy()); }, 30000);
        settle();
    }

    // The same place before each reading of memory: the home page, nothing pushed. A page holds the rows it
    // read (a year of history is tens of megabytes), so readings on different pages would differ by those.
    void rest()
    {
        m_stalls.setStep(QStringLiteral("rest on the home page"));
        openPage(0);
        closePushed();
        settle(1500, 1600);
    }

    int faults() const { return m_faults; }
    // The languages the tour showed every page in, besides the first.
    int languagesToured() const { return m_languagesToured; }
    const Ledger &ledger() const { return m_ledger; }
    QString marker(int n) const { return QStringLiteral("Soak %1-%2").arg(m_seed).arg(n); }

private:
    // Where the walk stands: the shell's page, or the sign-in.
    QString where()
    {
        PartnerShell *s = shell();
        return s ? QStringLiteral("page %1").arg(s->page()) : QStringLiteral("the sign-in");
    }
    void doing(const QString &what) { m_stalls.note(what); }

    // The driver's look-ups, charged to the walk: they hold the window's thread as the program would.
    PartnerShell *shell() const
    {
        WalkWork work(&m_stalls);
        return m_ui.shell();
    }
    Login *login() const
    {
        WalkWork work(&m_stalls);
        return m_ui.login();
    }
    QQuickItem *item(const QString &name) const
    {
        WalkWork work(&m_stalls);
        return m_ui.item(name);
    }
    bool shows(const QString &name) const { return item(name) != nullptr; }
    bool popupOpen(const QString &name) const
    {
        WalkWork work(&m_stalls);
        return m_ui.popupOpen(name);
    }
    bool click(QQuickItem *target)
    {
        doing(QStringLiteral("click ") + target->objectName());
        return m_ui.click(target);
    }
    // As the driver's click by name: a new item is given a moment to appear.
    bool click(const QString &name)
    {
        QQuickItem *target = nullptr;
        for (int i = 0; i < 100 && !(target = item(name)); ++i)
            QTest::qWait(50);
        return target && click(target);
    }
    void key(Qt::Key key, const QString &what)
    {
        doing(what);
        m_ui.key(key);
    }
    bool type(const QString &name, const QString &text)
    {
        doing(QStringLiteral("type into ") + name);
        return m_ui.type(name, text);
    }

    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_rng) < percent; }
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // Types into whatever has the keyboard focus, as a keyboard does.
    void typeText(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(m_ui.window(), &press);
            QCoreApplication::sendEvent(m_ui.window(), &release);
        }
    }

    int randomPage()
    {
        static const int pages[] = {0, 4, 1, 2, 3, 10, 5, 7, 8};
        return pages[below(int(std::size(pages)))];
    }

    // Lets the screen answer: a short pause with events running, as a user looks before the next step.
    void settle(int least = 150, int most = 700) { QTest::qWait(least + below(most - least)); }

    void closePushed()
    {
        for (int i = 0; i < 4 && shell() && shell()->depth() > 0; ++i) {
            key(Qt::Key_Escape, QStringLiteral("Escape"));
            QTest::qWait(120);
        }
    }

    QList<QQuickItem *> visibleItemsStartingWith(const QString &prefix) const
    {
        WalkWork work(&m_stalls);
        QList<QQuickItem *> out;
        for (QQuickItem *candidate : AppWindow::objectsOf<QQuickItem>(m_ui.window())) {
            if (candidate->objectName().startsWith(prefix) && candidate->isVisible() && candidate->isEnabled()
                && m_ui.item(candidate->objectName()) == candidate)
                out.append(candidate);
        }
        return out;
    }

    bool openPage(int page)
    {
        ensureSignedIn();
        // The shell may end while the click waits (an ended session, a sign-out).
        const QPointer<PartnerShell> current = shell();
        if (!current)
            return false;
        if ((page == 7 || page == 8) && !current->financeAllowed())
            page = 0;
        if (!click(QStringLiteral("partner-menu-%1").arg(page)) && current) {
            doing(QStringLiteral("choose page %1").arg(page));
            current->choose(page);
        }
        settle(300, 1200);
        return shell() && shell()->page() == page;
    }

    void reload()
    {
        ensureSignedIn();
        key(Qt::Key_F5, QStringLiteral("F5"));
        settle(300, 1500);
    }

    void search()
    {
        ensureSignedIn();
        static const QStringList words
            = {QStringLiteral("Porto"), QStringLiteral("70"), QStringLiteral("lis"),
               QStringLiteral("#7"),    QStringLiteral("ç"),  QStringLiteral("zz")};
        const QString word = words.at(below(int(words.size())));
        doing(QStringLiteral("Ctrl+F"));
        QTest::keyClick(m_ui.window(), Qt::Key_F, Qt::ControlModifier);
        doing(QStringLiteral("type ") + word);
        typeText(word);
        settle();
        doing(QStringLiteral("Backspace"));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
        settle(50, 200);
    }

    void openDetail()
    {
        if (!openPage(chance(50) ? 5 : 1))
            return;
        (void)QTest::qWaitFor(
            [&] { return !visibleItemsStartingWith(QStringLiteral("history-view-")).isEmpty(); }, 4000);
        const QList<QQuickItem *> views = visibleItemsStartingWith(QStringLiteral("history-view-"));
        if (views.isEmpty() || !click(views.at(below(int(views.size())))))
            return;
        (void)QTest::qWaitFor([&] { return shows(QStringLiteral("transport-detail")); }, 5000);
        settle(400, 1500);
        if (chance(60) && click(QStringLiteral("transport-files-shortcut"))) {
            settle(300, 900);
            const QList<QQuickItem *> files = visibleItemsStartingWith(QStringLiteral("transport-file-"));
            if (!files.isEmpty())
                click(files.at(below(int(files.size()))));
            settle();
            key(Qt::Key_Escape, QStringLiteral("Escape"));
        }
        settle();
        closePushed();
    }

    void chooseDates()
    {
        if (!openPage(5))
            return;
        if (!click(QStringLiteral("history-start")))
            return;
        QList<QObject *> dialogs;
        {
            WalkWork work(&m_stalls);
            dialogs = AppWindow::objectsOf<QObject>(m_ui.window(), QStringLiteral("date-dialog"));
        }
        QObject *dialog = dialogs.isEmpty() ? nullptr : dialogs.constLast();
        if (!dialog || !QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 3000))
            return;
        const QDate day = QDate::currentDate().addDays(-below(400));
        doing(QStringLiteral("pick ") + day.toString(Qt::ISODate));
        QMetaObject::invokeMethod(dialog, "picked", Q_ARG(QString, day.toString(Qt::ISODate)));
        QMetaObject::invokeMethod(dialog, "close");
        settle(400, 1500);
    }

    static int entries(QQuickItem *choice) { return choice ? choice->property("count").toInt() : 0; }

    // Picks an entry of a choice through its own signal, as the open list does.
    bool pick(const QString &name, bool waitForEntries = true)
    {
        QQuickItem *choice = item(name);
        if (!choice)
            return false;
        if (waitForEntries && !QTest::qWaitFor([&] { return entries(item(name)) > 1; }, 6000))
            return false;
        choice = item(name);
        const int count = entries(choice);
        if (count < 1)
            return false;
        doing(QStringLiteral("pick in ") + name);
        QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, count > 1 ? 1 + below(count - 1) : 0));
        QTest::qWait(60);
        return true;
    }

    void request(bool send)
    {
        if (!openPage(2))
            return;
        PartnerRequestForm *form = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QQuickItem *page = item(QStringLiteral("partner-new"));
                form = page ? page->property("form").value<PartnerRequestForm *>() : nullptr;
                return form && !form->loading();
            },
            15000);
        if (!form || form->loading() || form->optionsMissing())
            return;
        for (const QString &side : {QStringLiteral("origin"), QStringLiteral("destination")}) {
            if (!pick(QStringLiteral("request-%1Country").arg(side), false)
                || !pick(QStringLiteral("request-%1State").arg(side))
                || !pick(QStringLiteral("request-%1City").arg(side)))
                return;
        }
        pick(QStringLiteral("request-cargo"), false);
        const QString marker = this->marker(++m_requestCount);
        type(QStringLiteral("request-quantity"), QStringLiteral("2"));
        type(QStringLiteral("request-freights"), QStringLiteral("1"));
        type(QStringLiteral("request-offer"), QStringLiteral("410,25"));
        type(QStringLiteral("request-originName"), marker);
        type(QStringLiteral("request-originPhone"), QStringLiteral("220000000"));
        type(QStringLiteral("request-destinationName"), QStringLiteral("Destino"));
        type(QStringLiteral("request-destinationPhone"), QStringLiteral("210000000"));
        QPointer<PartnerRequestForm> guarded(form);
        if (send) {
            if (!click(QStringLiteral("request-send"))
                || !QTest::qWaitFor([&] { return popupOpen(QStringLiteral("request-confirm-dialog")); },
                                    3000))
                return;
            click(QStringLiteral("request-confirm-yes"));
        } else if (!click(QStringLiteral("request-draft"))) {
            return;
        }
        // The form is gone once a save succeeded (the shell opens the list); a failure keeps it with its
        // message.
        (void)QTest::qWaitFor([&] { return !guarded || guarded->saved() || guarded->failed(); }, 60000);
        const bool done = !guarded || guarded->saved();
        m_ledger.requests.insert(
            marker, done ? (send ? Ledger::Outcome::Sent : Ledger::Outcome::Saved) : Ledger::Outcome::Failed);
        settle();
    }

    void cancelDraft()
    {
        if (!openPage(3))
            return;
        (void)QTest::qWaitFor(
            [&] { return !visibleItemsStartingWith(QStringLiteral("requests-cancel-")).isEmpty(); }, 4000);
        const QList<QQuickItem *> buttons = visibleItemsStartingWith(QStringLiteral("requests-cancel-"));
        if (buttons.isEmpty())
            return;
        QQuickItem *button = buttons.at(below(int(buttons.size())));
        const QString number = button->objectName().mid(QStringLiteral("requests-cancel-").size());
        if (number.contains(u'-') || !click(button))
            return;
        if (!QTest::qWaitFor([&] { return popupOpen(QStringLiteral("requests-cancel-confirm-dialog")); },
                             3000))
            return;
        if (chance(25)) {
            click(QStringLiteral("requests-cancel-confirm-no"));
            return;
        }
        click(QStringLiteral("requests-cancel-confirm-yes"));
        // The row leaves the list when the service took the cancel.
        if (QTest::qWaitFor([&] { return !shows(QStringLiteral("requests-cancel-") + number); }, 20000))
            m_ledger.cancelled.insert(number);
        settle();
    }

    void finance()
    {
        if (!openPage(chance(50) ? 7 : 8) || shell()->page() < 7)
            return;
        (void)QTest::qWaitFor([&] { return shows(QStringLiteral("finance-search")); }, 5000);
        if (click(QStringLiteral("finance-search"))) {
            settle(400, 1500);
            const QList<QQuickItem *> copies = visibleItemsStartingWith(QStringLiteral("finance-copy-"));
            for (QQuickItem *copy : copies) {
                if (copy->objectName() != u"finance-copy-progress") {
                    click(copy);
                    break;
                }
            }
        }
        settle(300, 1200);
    }

    void profile()
    {
        ensureSignedIn();
        // The menu's settings: the top bar's gear opens them without the session, and so without the
        // profile's entry.
        if (!click(QStringLiteral("partner-menu-%1").arg(int(Page::Settings))))
            return;
        if (QTest::qWaitFor([&] { return shows(QStringLiteral("settings-profile-open")); }, 3000)
            && click(QStringLiteral("settings-profile-open"))) {
            (void)QTest::qWaitFor([&] { return shows(QStringLiteral("profile-send")); }, 8000);
            click(QStringLiteral("profile-send")); // untouched: says there is nothing to send
            settle(400, 1200);
        }
        closePushed();
    }

    void help()
    {
        ensureSignedIn();
        if (!click(QStringLiteral("partner-menu-9")))
            key(Qt::Key_F1, QStringLiteral("F1"));
        settle(100, 300);
        for (int i = below(5); i >= 0; --i) {
            click(QStringLiteral("help-next"));
            QTest::qWait(60);
        }
        click(QStringLiteral("help-previous"));
        closePushed();
    }

    void language()
    {
        // Portuguese, English and Finnish half the time: the texts that differ the most in length.
        static const std::array<int, 3> widest = [] {
            std::array<int, 3> at {};
            const std::array<QStringView, 3> codes {u"PT", u"GB", u"FI"};
            for (std::size_t i = 0; i < codes.size(); ++i)
                at[i] = int(Languages::find(codes[i]) - Languages::all.data());
            return at;
        }();
        const int count = int(Languages::all.size());
        chooseLanguage(below(2) == 0 ? widest[below(3)] : below(count), true);
    }

    // Makes the language of this index in the settings' list current (-1: none), or with orAnother any
    // other one when it is current already; returns the current one.
    int chooseLanguage(int index, bool orAnother = false)
    {
        ensureSignedIn();
        if (!click(QStringLiteral("partner-settings"))
            || !QTest::qWaitFor([&] { return shows(QStringLiteral("settings-language")); }, 3000))
            return -1;
        QQuickItem *choice = item(QStringLiteral("settings-language"));
        int current = choice ? choice->property("currentIndex").toInt() : -1;
        const int count = entries(choice);
        if (orAnother && index == current && count > 1)
            index = (index + 1 + below(count - 1)) % count;
        if (choice && index >= 0 && index < count && index != current) {
            doing(QStringLiteral("pick language %1").arg(index));
            QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, index));
            QTest::qWait(60);
            choice = item(QStringLiteral("settings-language"));
            current = choice ? choice->property("currentIndex").toInt() : -1;
            click(QStringLiteral("settings-save"));
            settle(300, 1000);
        }
        closePushed();
        return current;
    }

    void signOutAndIn()
    {
        ensureSignedIn();
        if (click(QStringLiteral("partner-menu-logout")))
            (void)QTest::qWaitFor([&] { return login() != nullptr; }, 10000);
        settle();
        ensureSignedIn();
    }

    void testSession()
    {
        ensureSignedIn();
        if (!click(QStringLiteral("partner-menu-logout"))
            || !QTest::qWaitFor([&] { return login() && !login()->busy(); }, 10000))
            return;
        if (click(QStringLiteral("test-login"))
            && QTest::qWaitFor([&] { return shell() || !login()->busy(); }, 30000) && shell()) {
            openPage(randomPage());
            openPage(randomPage());
            click(QStringLiteral("partner-menu-logout"));
            (void)QTest::qWaitFor([&] { return login() != nullptr; }, 10000);
        }
        ensureSignedIn();
    }

    void injectFault()
    {
        static const QStringList actionNames = {QStringLiteral("*"),
                                                QStringLiteral("Trans.Partner.History"),
                                                QStringLiteral("Trans.Partner.Agenda"),
                                                QStringLiteral("Trans.Partner.Requests"),
                                                QStringLiteral("Trans.Partner.Save"),
                                                QStringLiteral("Trans.Partner.Cancel"),
                                                QStringLiteral("Trans.Partner.Combos"),
                                                QStringLiteral("Trans.Partner.Documents"),
                                                QStringLiteral("Trans.Finance.Statement"),
                                                QStringLiteral("Trans.Finance.Debt"),
                                                QStringLiteral("Trans.Profile.Read"),
                                                QStringLiteral("Entity.User.Login")};
        QJsonObject rule {{QStringLiteral("action"), actionNames.at(below(int(actionNames.size())))},
                          {QStringLiteral("times"), 1 + below(3)}};
        switch (below(9)) {
        case 0:
            rule.insert(QStringLiteral("delayMs"), 2000 + below(8000)); // a stall
            break;
        case 1:
            rule.insert(QStringLiteral("status"), chance(50) ? 500 : 503);
            break;
        case 2:
            rule.insert(QStringLiteral("garbage"), true);
            break;
        case 3:
            rule.insert(QStringLiteral("malformed"), true); // a cut body
            break;
        case 4:
            rule.insert(QStringLiteral("drop"), true);
            break;
        case 5:
            rule.insert(QStringLiteral("trickleMs"), 5 + below(30));
            break;
        case 6:
            // The partner session ends under the client.
            rule.insert(QStringLiteral("fault"), QStringLiteral("Sessao_Parceiro_Invalida"));
            break;
        case 7:
            rule.insert(QStringLiteral("error"), QStringLiteral("9"));
            break;
        default:
            rule.insert(QStringLiteral("status"), 502);
            break;
        }
        doing(QStringLiteral("fault ")
              + QString::fromUtf8(QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        if (m_service.setRules(QJsonArray {rule}))
            ++m_faults;
        // The fault stays until used or replaced; now and then the service recovers at once.
        if (chance(20))
            m_service.setRules({});
    }

    AppWindowDriver &m_ui;
    ServiceProcess &m_service;
    StallMonitor &m_stalls;
    std::mt19937 m_rng;
    quint32 m_seed;
    int m_faults = 0;
    int m_requestCount = 0;
    int m_languagesToured = 0;
    Ledger m_ledger;
};

// Compares what the service kept with what the screens said, from the service's own database.
QStringList checkLedger(const QString &database, const Walk &walk, const Ledger &ledger, int *checked)
{
    QStringList problems;
    *checked = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("soak-ledger"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return {QStringLiteral("the service's database does not open: ") + database};
        QHash<QString, QList<std::pair<QString, bool>>> rows; // marker → (number, sent)
        QHash<QString, bool> removed;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT pedido, nome_origem, marcado, removed FROM requests"));
        query.exec();
        while (query.next()) {
            const QString number = query.value(0).toString();
            rows[query.value(1).toString()].append({number, query.value(2).toInt() == 1});
            removed.insert(number, query.value(3).toInt() == 1);
        }
        for (auto it = ledger.requests.begin(); it != ledger.requests.end(); ++it) {
            ++*checked;
            const auto &found = rows.value(it.key());
            if (found.size() > 1)
                problems << QStringLiteral("%1 is kept %2 times").arg(it.key()).arg(found.size());
            else if (it.value() != Ledger::Outcome::Failed && found.isEmpty())
                problems
                    << QStringLiteral("%1 was shown as saved but the service does not have it").arg(it.key());
            else if (it.value() == Ledger::Outcome::Sent && !found.constFirst().second)
                problems << QStringLiteral("%1 was shown as sent but is not sent").arg(it.key());
        }
        for (const QString &number : ledger.cancelled) {
            ++*checked;
            if (!removed.value(number))
                problems
                    << QStringLiteral("request %1 was shown as cancelled but is still there").arg(number);
        }
        // Requests of the walk that no screen step recorded would mean a save the walk never asked for.
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it.key().startsWith(walk.marker(0).chopped(1)) && !ledger.requests.contains(it.key()))
                problems << QStringLiteral("%1 is kept but was never saved").arg(it.key());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("soak-ledger"));
    return problems;
}

// The gaps the program held the window longest for, with the step they fell in, so that a stall of the
// program can be told from one of the machine (its time waiting for a CPU).
void printStalls(const char *when, const QList<Stall> &stalls, bool schedulerKnown)
{
    if (stalls.isEmpty())
        return;
    std::printf("soak: the program's longest stalls %s (own = the gap less the time spent waiting for a "
                "CPU and the walk's own work)%s:\n",
                when, schedulerKnown ? "" : " [the kernel does not tell the time waiting for a CPU]");
    for (const Stall &s : stalls) {
        std::printf(
            "soak:   own %lld ms of %lld ms: ran %lld, blocked %lld, waited for a CPU %lld, walk %lld; "
            "process CPU %lld ms; at %lld:%02lld, %s: %s\n",
            s.own(), s.wall, s.running - s.walk, s.blocked(), s.waiting, s.walk, s.process, s.at / 60000,
            s.at / 1000 % 60, qPrintable(s.step), qPrintable(s.doing));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The process is set up as the application's own.
    HeapPolicy::apply();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Balimor's endurance run."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("minutes"), QStringLiteral("How long the walk lasts."),
                      QStringLiteral("m"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("The walk's seed (random when absent)."),
                      QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("service"), QStringLiteral("The calvora-sim program."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("large"), QStringLiteral("The local service's large world.")});
    parser.addOption({QStringLiteral("stall-limit"),
                      QStringLiteral("The longest stall of the window allowed, in milliseconds."),
                      QStringLiteral("ms"), QStringLiteral("250")});
    parser.addOption({QStringLiteral("growth-limit"),
                      QStringLiteral("The growth of resident memory allowed after the warm-up, in percent."),
                      QStringLiteral("percent"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("warm-up"),
                      QStringLiteral("Share of the run before memory is first read."),
                      QStringLiteral("share"), QStringLiteral("0.3")});
    parser.addOption({QStringLiteral("sample"),
                      QStringLiteral("Seconds between two readings of memory after the warm-up."),
                      QStringLiteral("seconds"), QStringLiteral("120")});
    parser.addOption(
        {QStringLiteral("quick-exit"),
         QStringLiteral("Ends the process at once after the figures, freeing nothing: a heap "
                        "profiler attached after the warm-up then lists what grew as not freed.")});
    parser.addOption({QStringLiteral("heap-profile"),
                      QStringLiteral("At each reading of memory, prints the live heap by allocating stack "
                                     "(the largest n stacks) on the error console; AddressSanitizer's "
                                     "build only."),
                      QStringLiteral("n")});
    parser.process(app);
    const int profileStacks = parser.value(QStringLiteral("heap-profile")).toInt();
    if (parser.isSet(QStringLiteral("heap-profile")) && !sanitizerAllocator())
        std::fprintf(stderr,
                     "soak: --heap-profile needs the AddressSanitizer build; no profile is printed\n");

    const double minutes = parser.value(QStringLiteral("minutes")).toDouble();
    const quint32 seed = parser.isSet(QStringLiteral("seed")) ? parser.value(QStringLiteral("seed")).toUInt()
                                                              : std::random_device {}();
    std::printf("soak: seed %u, %.1f minutes\n", seed, minutes);
    std::fflush(stdout);

    QTemporaryDir dir;
    ServiceProcess service;
    const QString database = dir.filePath(QStringLiteral("service.sqlite"));
    const QStringList world
        = parser.isSet(QStringLiteral("large")) ? QStringList {QStringLiteral("--large")} : QStringList {};
    if (!service.start(parser.value(QStringLiteral("service")), database, world)) {
        std::fprintf(stderr, "soak: the local service did not start\n");
        return 1;
    }
    service.pointProgramHere();

    const QString prefsFile = dir.filePath(QStringLiteral("Balimor.ini"));
    SettingsPreferences prefs(prefsFile);
    Preferences::setInstance(&prefs);
    MemorySecureStore store;
    SecureStore::setInstance(&store);
    CountingUrlLauncher launcher;
    UrlLauncher::setInstance(&launcher);
    QmlWarnings::install();
    StallMonitor stalls;
    QObject::connect(&service, &ServiceProcess::largeReplyServed, &stalls, &StallMonitor::excuseFor);

    int actions = 0;
    int hangs = 0;
    MemoryReading warm;
    QHash<QByteArray, int> warmCensus;
    bool warmRead = false;
    qint64 nextSample = 0;
    QString longestAction;
    qint64 longestActionMs = 0;
    {
        AppWindowDriver ui(QSize(1280, 800));
        if (!ui.window()) {
            std::fprintf(stderr, "soak: the window did not open\n");
            return 1;
        }
        Walk walk(ui, service, stalls, seed);
        QElapsedTimer clock;
        clock.start();
        const qint64 duration = qint64(minutes * 60000);
        const qint64 warmUp = qint64(duration * parser.value(QStringLiteral("warm-up")).toDouble());
        const qint64 sampleMs
            = std::max<qint64>(10, parser.value(QStringLiteral("sample")).toLongLong()) * 1000;
        walk.ensureSignedIn();
        // A short run (CI's) cannot wait for every language; a long one takes them all before the warm-up
        // ends.
        walk.tour(minutes >= 5);
        std::printf("soak: the tour of every page%s took %.0f s\n",
                    minutes >= 5 ? qPrintable(QStringLiteral(" in %1 languages").arg(walk.languagesToured()))
                                 : "",
                    clock.elapsed() / 1000.0);
        stalls.start();
        // A profile taken with the monotonic clock (perf record -k CLOCK_MONOTONIC) finds a stall by its
        // time.
        std::printf("soak: the walk's times count from %.3f s of the monotonic clock\n",
                    stalls.startedAt() / 1000.0);
        std::fflush(stdout);
        while (clock.elapsed() < duration) {
            QElapsedTimer step;
            step.start();
            const QString name = walk.step();
            ++actions;
            if (step.elapsed() > longestActionMs) {
                longestActionMs = step.elapsed();
                longestAction = name;
            }
            // Every wait of a step is bounded; a step far past them all means the walk could not go on.
            if (step.elapsed() > 120000)
                ++hangs;
            // After the warm-up, and then each sample's time, memory is read on the home page; the
            // readings between tell a steady leak from caches that fill and then stay.
            if (clock.elapsed() >= std::max(warmUp, nextSample)) {
                walk.rest();
                // The collection and the trim are the measurement's, not the program's.
                stalls.setStep(QStringLiteral("memory read"));
                WalkWork work(&stalls);
                const MemoryReading now = retainedMemory(ui.window());
                const QHash<QByteArray, int> census = objectCensus(ui.window());
                if (!warmRead) {
                    warm = now;
                    warmCensus = census;
                    warmRead = true;
                }
                std::printf("soak: memory at %lld:%02lld, step %d: %s, objects %lld\n",
                            clock.elapsed() / 60000, clock.elapsed() / 1000 % 60, actions,
                            qPrintable(describe(now)),
                            qlonglong(std::accumulate(census.begin(), census.end(), 0)));
                std::fflush(stdout);
                if (profileStacks > 0) {
                    const QStringList grown = grownClasses(warmCensus, census, 40);
                    if (!grown.isEmpty())
                        std::printf("soak: objects that grew since the warm-up: %s\n",
                                    qPrintable(grown.join(u", ")));
                    std::fflush(stdout);
                    printHeapProfile(
                        qPrintable(QStringLiteral("at %1:%2")
                                       .arg(clock.elapsed() / 60000)
                                       .arg(clock.elapsed() / 1000 % 60, 2, 10, QLatin1Char('0'))),
                        100, profileStacks);
                    stalls.forgetGap();
                }
                nextSample = clock.elapsed() + sampleMs;
            }
        }
        service.setRules({});
        walk.rest();
        stalls.stop();
        const MemoryReading end = retainedMemory(ui.window());
        const QHash<QByteArray, int> endCensus = objectCensus(ui.window());
        std::printf("soak: memory at the end, step %d: %s, objects %lld\n", actions,
                    qPrintable(describe(end)),
                    qlonglong(std::accumulate(endCensus.begin(), endCensus.end(), 0)));
        if (profileStacks > 0)
            printHeapProfile("at the end", 100, profileStacks);
        const QStringList grown = grownClasses(warmCensus, endCensus);
        if (!grown.isEmpty())
            std::printf("soak: objects that grew after the warm-up: %s\n", qPrintable(grown.join(u", ")));
        printSanitizerStatistics();
        const qint64 rssWarm = warm.resident;
        const qint64 rssEnd = end.resident;

        int checked = 0;
        const QStringList lost = checkLedger(database, walk, walk.ledger(), &checked);
        QSettings stored(prefsFile, QSettings::IniFormat);
        const bool prefsRead = stored.status() == QSettings::NoError && !stored.allKeys().isEmpty();

        const double residentGrowth = rssWarm ? 100.0 * double(rssEnd - rssWarm) / double(rssWarm) : 0;
        const double liveGrowth
            = warm.live > 0 && end.live >= 0 ? 100.0 * double(end.live - warm.live) / double(warm.live) : 0;
        // Under AddressSanitizer the resident size holds the sanitizer's own keeping, which grows for hours:
        // a record of every distinct stack that allocated or freed, its quarantine and red zones. There the
        // bound applies to the blocks the program holds, which its allocator counts exactly; elsewhere to
        // the resident size.
        const bool boundOnLiveHeap = sanitizerAllocator() && warm.live > 0;
        const double growth = boundOnLiveHeap ? liveGrowth : residentGrowth;
        std::printf("soak: actions %d, faults injected %d, attachments and copies opened %d\n", actions,
                    walk.faults(), launcher.opened);
        std::printf("soak: longest step %lld ms (%s), steps past their bound %d\n", longestActionMs,
                    qPrintable(longestAction), hangs);
        std::printf("soak: longest window stall %lld ms, %lld ms while a large reply was read; the "
                    "program's own longest %lld ms\n",
                    stalls.longest(), stalls.longestExcused(), stalls.longestOwn());
        printStalls("outside a large reply's read", stalls.worst(), stalls.schedulerKnown());
        printStalls("while a large reply was read", stalls.worstExcused(), stalls.schedulerKnown());
        std::printf("soak: QML warnings and errors %d, other warnings %d\n", QmlWarnings::qml(),
                    QmlWarnings::other());
        std::printf("soak: resident memory %.1f MiB after warm-up, %.1f MiB at the end (%+.1f %%)\n",
                    rssWarm / 1048576.0, rssEnd / 1048576.0, residentGrowth);
        if (warm.live > 0 && end.live >= 0)
            std::printf("soak: live heap %.1f MiB after warm-up, %.1f MiB at the end (%+.1f %%)\n",
                        warm.live / 1048576.0, end.live / 1048576.0, liveGrowth);
        std::printf("soak: the growth bound applies to %s\n",
                    boundOnLiveHeap ? "the live heap (the sanitizer's allocator)" : "the resident memory");
        std::printf(
            "soak: requests and cancels checked against the service %d, problems %lld; preferences %s\n",
            checked, qlonglong(lost.size()), prefsRead ? "read" : "DO NOT READ");
        for (const QString &problem : lost)
            std::printf("soak: lost: %s\n", qPrintable(problem));

        QStringList failures;
        if (hangs > 0)
            failures << QStringLiteral("a step hung");
        const qint64 stallLimit = parser.value(QStringLiteral("stall-limit")).toLongLong();
        if (stalls.longestOwn() > stallLimit)
            failures << QStringLiteral("the program held the window past %1 ms").arg(stallLimit);
        if (QmlWarnings::qml() > 0)
            failures << QStringLiteral("QML warnings");
        const double growthLimit = parser.value(QStringLiteral("growth-limit")).toDouble();
        if (growth > growthLimit)
            failures << QStringLiteral("%1 grew past %2 %")
                            .arg(boundOnLiveHeap ? QStringLiteral("the live heap") : QStringLiteral("memory"))
                            .arg(growthLimit);
        if (!lost.isEmpty())
            failures << QStringLiteral("the service's record differs from what the screens said");
        if (!prefsRead)
            failures << QStringLiteral("the preferences file does not read");
        std::printf("soak: %s (seed %u)\n",
                    failures.isEmpty() ? "PASSED"
                                       : qPrintable(QStringLiteral("FAILED: ") + failures.join(u", ")),
                    seed);
        std::fflush(stdout);
        UrlLauncher::setInstance(nullptr);
        SecureStore::setInstance(nullptr);
        Preferences::setInstance(nullptr);
        if (parser.isSet(QStringLiteral("quick-exit")))
            std::_Exit(failures.isEmpty() ? 0 : 1);
        return failures.isEmpty() ? 0 : 1;
    }
}
