// Screen readers: every interactive control of every screen the application builds carries a name (its
// visible text or its tooltip). The walk opens the real window against the local service and visits the
// login screen, its settings, the partner shell wide and narrow (drawer open), every page of the shell and
// the screens it pushes, so screens added later are walked as well.

#include "app/api_endpoint.h"
#include "app/app.h"
#include "app/app_window.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "app_window_driver.h"
#include "local_service.h"
#include "memory_secure_store.h"
#include "platform/deployment_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "service/soap_client.h"
#include "texts/languages.h"
#include "texts/shell_texts.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

namespace {

bool shown(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return item->window() != nullptr;
}

// Items a user reaches with the keyboard, and the controls that take input from pointer or keys.
bool interactive(const QQuickItem *item)
{
    if (item->activeFocusOnTab())
        return true;
    for (const char *kind :
         {"QQuickAbstractButton", "QQuickTextField", "QQuickTextArea", "QQuickComboBox", "QQuickSpinBox",
          "QQuickSlider", "QQuickRangeSlider", "QQuickDial", "QQuickTumbler"}) {
        if (item->inherits(kind))
            return true;
    }
    return false;
}

QString describe(const QQuickItem *item)
{
    QString path;
    for (const QQuickItem *i = item; i && path.count(u'<') < 4; i = i->parentItem()) {
        if (!i->objectName().isEmpty()) {
            path += QStringLiteral(" < ") + i->objectName();
            if (i != item)
                break;
        }
    }
    return QString::fromLatin1(item->metaObject()->className()) + path;
}

// The name a screen reader hears for an item: its Accessible.name, else what the control publishes by
// itself once an assistive technology is active (a button its text, a combo box the shown choice). The
// offscreen platform has no accessibility bridge to switch that on, so the rule is applied here.
QString accessibleName(QQuickItem *item)
{
    const QString name
        = QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read().toString();
    if (!name.trimmed().isEmpty())
        return name;
    if (item->inherits("QQuickAbstractButton"))
        return item->property("text").toString().trimmed();
    if (item->inherits("QQuickComboBox"))
        return item->property("displayText").toString().trimmed();
    return {};
}

// Parts of a composite control (the field inside a combo box) are named by the control.
bool partOfControl(const QQuickItem *item)
{
    for (const QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
        if (i->inherits("QQuickComboBox") || i->inherits("QQuickSpinBox"))
            return true;
    }
    return false;
}

// What a screen reader cannot name on the window now.
QStringList unnamed(QQuickWindow *window)
{
    QStringList out;
    for (QQuickItem *item : AppWindow::objectsOf<QQuickItem>(window)) {
        if (shown(item) && interactive(item) && !partOfControl(item) && accessibleName(item).isEmpty())
            out.append(describe(item));
    }
    return out;
}

// The buttons of a list row act on that row: their names say its number ("View #7001"), or a reader
// hears a column of identical buttons. Counts the buttons looked at.
QStringList rowButtonsWithoutNumber(QQuickWindow *window, int &seen)
{
    static const QRegularExpression rowButton(
        QStringLiteral("^(?:requests-(?:continue|cancel|view)|finance-copy)-(\\d+)$"));
    QStringList out;
    for (QQuickItem *item : AppWindow::objectsOf<QQuickItem>(window)) {
        const QRegularExpressionMatch match = rowButton.match(item->objectName());
        if (!match.hasMatch() || !shown(item))
            continue;
        ++seen;
        if (!accessibleName(item).endsWith(QStringLiteral(" #") + match.captured(1)))
            out.append(item->objectName() + QStringLiteral(": ") + accessibleName(item));
    }
    return out;
}

template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void namesWithoutSession_data();
    void namesWithoutSession();
    void namesInTheShell_data();
    void namesInTheShell();
    void namesOfTheFinanceTable_data();
    void namesOfTheFinanceTable();
    void namesWhenTheSessionEnded_data();
    void namesWhenTheSessionEnded();
    void walkFindsUnnamedControls();

private:
    // Waits until the screen has settled (pages read from the service first) and checks it.
    void check(AppWindowDriver &ui, const QString &where);
    // Leaves a pushed screen by its back button.
    void back(AppWindowDriver &ui, const QString &where);
    // The row menu of a table's first row (right button), checked and closed, on the lists that have one.
    void checkRowMenu(AppWindowDriver &ui, const QString &where);

    int m_rowButtons = 0; // row buttons the walk has looked at
    std::unique_ptr<LocalService> m_service;
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
    MemorySecureStore m_secrets;
};

void AccessibilityTest::initTestCase()
{
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->started());
}

void AccessibilityTest::init()
{
    QFile::remove(m_dir.filePath(QStringLiteral("Balimor.ini")));
    m_prefs = std::make_unique<SettingsPreferences>(m_dir.filePath(QStringLiteral("Balimor.ini")));
    Preferences::setInstance(m_prefs.get());
    SecureStore::setInstance(&m_secrets);
    ApiEndpoint::setCurrent(QUrl(DeploymentSettings::productionAddress()));
}

void AccessibilityTest::cleanup()
{
    SecureStore::setInstance(nullptr);
    Preferences::setInstance(nullptr);
    m_prefs.reset();
}

void AccessibilityTest::cleanupTestCase()
{
    m_service.reset();
}

void AccessibilityTest::check(AppWindowDriver &ui, const QString &where)
{
    // Pages show progress while they read; what they show afterwards is what is walked.
    const auto busy = [&] {
        for (QQuickItem *i : AppWindow::objectsOf<QQuickItem>(ui.window())) {
            if (i->inherits("QQuickBusyIndicator") && i->property("running").toBool() && shown(i))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!busy(), 15000);
    QTest::qWait(300); // transitions of pushed screens and drawers
    const QStringList missing = unnamed(ui.window());
    QVERIFY2(
        missing.isEmpty(),
        qPrintable(where + QStringLiteral(": no accessible name for ") + missing.join(QStringLiteral(", "))));
    const QStringList anonymousRows = rowButtonsWithoutNumber(ui.window(), m_rowButtons);
    QVERIFY2(anonymousRows.isEmpty(),
             qPrintable(where + QStringLiteral(": row buttons without their row's number: ")
                        + anonymousRows.join(QStringLiteral(", "))));
}

void AccessibilityTest::back(AppWindowDriver &ui, const QString &where)
{
    QQuickItem *button = nullptr;
    for (QQuickItem *i : AppWindow::objectsOf<QQuickItem>(ui.window())) {
        if (i->objectName().endsWith(u"-back") && shown(i))
            button = i;
    }
    QVERIFY2(button, qPrintable(where + QStringLiteral(": no back button")));
    ui.click(button);
    QTest::qWait(400);
}

void AccessibilityTest::namesWithoutSession_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    QTest::newRow("wide, Portuguese") << QSize(1280, 800) << QStringLiteral("pt-PT");
    QTest::newRow("narrow, Finnish") << QSize(600, 860) << QStringLiteral("fi-FI");
}

void AccessibilityTest::namesWithoutSession()
{
    QFETCH(QSize, size);
    QFETCH(QString, language);
    wait(Preferences::instance().writeText(QStringLiteral("lang"), language));
    AppWindowDriver ui(size);
    QTRY_VERIFY(ui.login());
    QTRY_COMPARE(ui.app()->languageTag(), language);
    check(ui, QStringLiteral("login"));
    QVERIFY(ui.click(QStringLiteral("login-settings")));
    QTRY_VERIFY(ui.shows(QStringLiteral("settings-view")));
    check(ui, QStringLiteral("settings of the login screen"));
    // The language box says which language is chosen, not only what it is for.
    const QString chosen = QString::fromUtf16(Languages::find(CustomerSoap::languageCode(language))->name);
    QVERIFY2(accessibleName(ui.item(QStringLiteral("settings-language"))).endsWith(chosen),
             qPrintable(accessibleName(ui.item(QStringLiteral("settings-language")))));
    back(ui, QStringLiteral("settings of the login screen"));
    QTRY_VERIFY(ui.login());
}

void AccessibilityTest::namesInTheShell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(600, 860);
}

void AccessibilityTest::namesInTheShell()
{
    QFETCH(QSize, size);
    m_rowButtons = 0;
    AppWindowDriver ui(size);
    QTRY_VERIFY(ui.login());
    const QString user = LocalService::level7User(); // level 7: every page of the menu
    ui.login()->setUserName(user);
    ui.login()->setPassword(LocalService::password(user));
    ui.login()->go();
    QTRY_VERIFY_WITH_TIMEOUT(ui.shell(), 15000);
    QPointer<PartnerShell> shell = ui.shell();
    check(ui, QStringLiteral("shell"));

    if (!shell->wide()) {
        QVERIFY(ui.click(QStringLiteral("partner-menu-button")));
        QTRY_VERIFY(ui.popupOpen(QStringLiteral("partner-drawer")));
        check(ui, QStringLiteral("drawer"));
        ui.key(Qt::Key_Escape);
        QTRY_VERIFY(!ui.popupOpen(QStringLiteral("partner-drawer")));
        QTest::qWait(500); // the drawer slides out and its shade goes
    }

    QVERIFY(ui.click(QStringLiteral("partner-settings")));
    QTRY_VERIFY(ui.shows(QStringLiteral("settings-view")));
    check(ui, QStringLiteral("settings of the top bar"));
    back(ui, QStringLiteral("settings of the top bar"));

    for (int page = 0; page <= 10; ++page) {
        const QString where = QStringLiteral("page %1").arg(page);
        QVERIFY(shell);
        if (page == 6 || page == 9) {
            shell->choose(page); // a screen on top: the settings, the help
            QTRY_VERIFY(ui.shows(page == 6 ? QStringLiteral("settings-view") : QStringLiteral("help-view")));
            check(ui, where);
            if (page == 6 && ui.shows(QStringLiteral("settings-profile"))) {
                QVERIFY(ui.click(QStringLiteral("settings-profile")));
                QTRY_VERIFY(ui.shows(QStringLiteral("profile-view")));
                check(ui, QStringLiteral("profile"));
                back(ui, QStringLiteral("profile"));
            }
            back(ui, where);
            continue;
        }
        shell->open(page);
        QCOMPARE(shell->page(), page);
        QTRY_VERIFY(ui.shows(shell->pageIdentity()));
        check(ui, where);
        checkRowMenu(ui, where);
    }
    // The request lists of the local service's partner hold rows, so the rule above was applied.
    QVERIFY(m_rowButtons > 0);
}

void AccessibilityTest::checkRowMenu(AppWindowDriver &ui, const QString &where)
{
    // A table's row menu names its entries too.
    for (const QString &name : {QStringLiteral("history"), QStringLiteral("finance")}) {
        QQuickItem *row = ui.item(name + QStringLiteral("-row-0"));
        if (!row || !shown(row))
            continue;
        QTest::mouseClick(ui.window(), Qt::RightButton, {},
                          row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
        QTRY_VERIFY(ui.popupOpen(name + QStringLiteral("-menu")));
        check(ui, where + QStringLiteral(" > row menu"));
        ui.key(Qt::Key_Escape);
        QTRY_VERIFY(!ui.popupOpen(name + QStringLiteral("-menu")));
    }
}

void AccessibilityTest::namesOfTheFinanceTable_data()
{
    QTest::addColumn<QString>("tag");
    for (const Language &language : Languages::all)
        QTest::newRow(qPrintable(QString::fromUtf16(language.tag))) << QString::fromUtf16(language.tag);
}

// The finance table in every language: its headings, toolbar, copy buttons and row menu, in both
// densities, for the statement and the outstanding documents.
void AccessibilityTest::namesOfTheFinanceTable()
{
    QFETCH(QString, tag);
    AppWindowDriver ui(QSize(1280, 800));
    QTRY_VERIFY(ui.login());
    const QString user = LocalService::level7User();
    ui.login()->setUserName(user);
    ui.login()->setPassword(LocalService::password(user));
    ui.login()->go();
    QTRY_VERIFY_WITH_TIMEOUT(ui.shell(), 15000);
    ui.app()->changeLanguage(tag);
    QPointer<PartnerShell> shell = ui.shell();
    m_rowButtons = 0;
    for (const int page : {7, 8}) {
        const QString where = tag + QStringLiteral(" page %1").arg(page);
        shell->open(page);
        QTRY_VERIFY(ui.shows(shell->pageIdentity()));
        QTRY_VERIFY_WITH_TIMEOUT(ui.shows(QStringLiteral("finance-row-0")), 15000);
        check(ui, where);
        checkRowMenu(ui, where);
        QVERIFY(ui.click(QStringLiteral("finance-density")));
        check(ui, where + QStringLiteral(", compact"));
        QVERIFY(ui.click(QStringLiteral("finance-density")));
    }
    // The copy buttons were looked at, and each names its document.
    QVERIFY(m_rowButtons > 0);
}

void AccessibilityTest::namesWhenTheSessionEnded_data()
{
    QTest::addColumn<QString>("tag");
    for (const Language &language : Languages::all)
        QTest::newRow(qPrintable(QString::fromUtf16(language.tag))) << QString::fromUtf16(language.tag);
}

// The status line, the notice of the ended session and the dialog that signs in again, in every language.
void AccessibilityTest::namesWhenTheSessionEnded()
{
    QFETCH(QString, tag);
    const QString code = CustomerSoap::languageCode(tag);
    AppWindowDriver ui(QSize(600, 860));
    QTRY_VERIFY(ui.login());
    const QString user = LocalService::level7User();
    ui.login()->setUserName(user);
    ui.login()->setPassword(LocalService::password(user));
    ui.login()->go();
    QTRY_VERIFY_WITH_TIMEOUT(ui.shell(), 15000);
    ui.app()->changeLanguage(tag);
    ui.shell()->open(5);
    QTRY_VERIFY(ui.shows(ui.shell()->pageIdentity()));
    check(ui, QStringLiteral("status line"));
    // The line itself is named as a status bar, in the language.
    QQuickItem *line = ui.item(QStringLiteral("status-line"));
    QVERIFY(line);
    QCOMPARE(accessibleName(line), ShellTexts(code).text(u"statusLine"));

    m_service->endSessions();
    QTest::keyClick(ui.window(), Qt::Key_F5);
    QTRY_VERIFY(ui.shows(QStringLiteral("status-sign-in-again")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("session-ended-notice")));
    check(ui, QStringLiteral("session ended"));
    QCOMPARE(accessibleName(ui.item(QStringLiteral("status-sign-in-again"))),
             ShellTexts(code).text(u"signInAgain"));
    QCOMPARE(accessibleName(ui.item(QStringLiteral("session-ended-close"))), ShellTexts(code).text(u"close"));
    QVERIFY(ui.click(QStringLiteral("session-ended-sign-in")));
    QTRY_VERIFY(ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
    check(ui, QStringLiteral("sign in again"));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.popupOpen(QStringLiteral("sign-in-again-dialog")));
}

// The walk itself: a control without text or tooltip is reported, one with a name is not.
void AccessibilityTest::walkFindsUnnamedControls()
{
    AppWindowDriver ui;
    QTRY_VERIFY(ui.login());
    QQuickItem *eye = ui.item(QStringLiteral("login-eye"));
    QVERIFY(eye);
    QVERIFY(unnamed(ui.window()).isEmpty());
    eye->setProperty("tip", QString());
    const QStringList missing = unnamed(ui.window());
    QCOMPARE(missing.size(), 1);
    QVERIFY2(missing.constFirst().contains(u"login-eye"), qPrintable(missing.constFirst()));
}

QTEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
