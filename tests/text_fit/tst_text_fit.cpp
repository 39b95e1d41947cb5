// Every button, menu entry and tab of the built screens shows its whole text in every language: the real
// window and QML on the offscreen platform, signed in to the local Calvora service, walked screen by screen
// at the wide and the narrow window size.

#include "app/app.h"
#include "app/app_window.h"
#include "app/partner_shell.h"
#include "app_window_driver.h"
#include "local_service.h"
#include "memory_secure_store.h"
#include "platform/biometrics.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "texts/languages.h"

#include <QCoro/QCoroTask>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

using namespace Qt::StringLiterals;

namespace {

// A machine with a fingerprint reader, so that the login screen offers its biometric button too.
class ReaderBiometrics : public Biometrics
{
public:
    QCoro::Task<bool> canCheck() override { co_return true; }
    QCoro::Task<bool> deviceSupported() override { co_return true; }
    QCoro::Task<Result> authenticate(const QString &) override { co_return Result::Cancelled; }
    void cancel() override { }
};

bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0;
}

// The texts that do not fit: every visible text of a button, of the shell's menu or of a top bar's title
// that is elided, wider than its own box without wrapping, or sticks out of its button.
class TextFit
{
public:
    void walk(QQuickItem *item, const QString &screen, QQuickItem *box = nullptr, bool menu = false)
    {
        if (!shown(item))
            return;
        const QString name = item->objectName();
        // A table's cells hold the service's data, cut to the column the user sized, with the whole text
        // in a tooltip; the headings over them are checked.
        if (name == u"table-cell")
            return;
        menu = menu || name == u"partner-menu-list";
        // The boxes a text must fit: its button (menu entry, tab, list entry, switch ...), the menu with its
        // headings, and the title of a top bar.
        if (item->inherits("QQuickAbstractButton") || name == u"partner-menu-list" || name == u"top-bar-title"
            || name == u"status-line" || name.contains(u"-heading-"))
            box = item;
        if (box && item->inherits("QQuickText"))
            check(item, box, menu ? u"menu"_s : screen, menu ? m_menuProblems : m_problems);
        for (QQuickItem *child : item->childItems())
            walk(child, screen, box, menu);
    }

    QStringList problems() const { return m_problems; }
    QStringList menuProblems() const { return m_menuProblems; }
    int checked() const { return m_checked; }

private:
    // A text fails when it is elided, wider than its own box without wrapping, or sticks out of the
    // button (or bar) that holds it.
    void check(QQuickItem *text, QQuickItem *box, const QString &screen, QStringList &problems)
    {
        const QString shownText = text->property("text").toString();
        if (shownText.trimmed().isEmpty() || text->width() <= 0)
            return;
        ++m_checked;
        const bool truncated = text->property("truncated").toBool();
        const bool wraps = text->property("wrapMode").toInt() != 0;
        const bool overflows = !wraps && text->implicitWidth() > text->width() + 1;
        const QRectF own = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QRectF room = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const bool outside = own.left() < room.left() - 1 || own.right() > room.right() + 1;
        if (!truncated && !overflows && !outside)
            return;
        if (m_seen.contains(shownText))
            return;
        m_seen.insert(shownText);
        problems.append(u"%1: \"%2\" needs %3 px, has %4 px"_s.arg(
            screen, shownText, QString::number(qRound(text->implicitWidth())),
            QString::number(qRound(std::min(text->width(), room.width())))));
    }

    QStringList m_problems;
    QStringList m_menuProblems;
    QSet<QString> m_seen;
    int m_checked = 0;
};

} // namespace

class TextFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextFits_data();
    void everyTextFits();

private:
    void settle(AppWindowDriver &ui);
    void walkWindow(AppWindowDriver &ui, TextFit &fit, const QString &screen);
    QQuickItem *stackView(AppWindowDriver &ui);
    void popToShell(AppWindowDriver &ui);
    // The row menu of a table's first row, opened with the right button, walked and closed.
    void walkRowMenu(AppWindowDriver &ui, TextFit &fit, const QString &screen);
    void visitPushedScreens(AppWindowDriver &ui, TextFit &fit, const QString &page);

    std::unique_ptr<LocalService> m_service;
    QTemporaryDir m_prefsDir;
    std::unique_ptr<SettingsPreferences> m_prefs;
    MemorySecureStore m_store;
    ReaderBiometrics m_biometrics;
};

void TextFitTest::initTestCase()
{
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->started());
    QVERIFY(m_prefsDir.isValid());
    SecureStore::setInstance(&m_store);
    Biometrics::setInstance(&m_biometrics);
}

void TextFitTest::cleanupTestCase()
{
    Preferences::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
    Biometrics::setInstance(nullptr);
    m_prefs.reset();
    m_service.reset();
}

void TextFitTest::everyTextFits_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QSize>("size");
    // The wide layout with the permanent menu, and the narrow one with the drawer.
    for (const Language &language : Languages::all) {
        const QString tag = QString::fromUtf16(language.tag);
        QTest::newRow(qPrintable(tag + u" wide"_s)) << tag << QSize(1280, 800);
        QTest::newRow(qPrintable(tag + u" narrow"_s)) << tag << QSize(600, 800);
    }
}

// Waits until the screen has loaded: no busy indicator runs and the layout has settled.
void TextFitTest::settle(AppWindowDriver &ui)
{
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        bool busy = false;
        for (QQuickItem *item : AppWindow::objectsOf<QQuickItem>(ui.window())) {
            if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool() && shown(item)) {
                busy = true;
                break;
            }
        }
        if (!busy)
            break;
    }
    QTest::qWait(150); // transitions and late layouts
}

void TextFitTest::walkWindow(AppWindowDriver &ui, TextFit &fit, const QString &screen)
{
    settle(ui);
    fit.walk(ui.window()->contentItem(), screen);
}

QQuickItem *TextFitTest::stackView(AppWindowDriver &ui)
{
    return ui.item(u"partner-shell-view"_s);
}

// Back to the shell's page, whatever the pushed screens offer to leave them.
void TextFitTest::popToShell(AppWindowDriver &ui)
{
    QQuickItem *view = stackView(ui);
    if (!view || view->property("depth").toInt() <= 1)
        return;
    QQmlExpression pop(qmlContext(view), view, u"pop(null)"_s);
    pop.evaluate();
    QTRY_COMPARE(view->property("depth").toInt(), 1);
    QTRY_VERIFY(!view->property("busy").toBool());
}

void TextFitTest::walkRowMenu(AppWindowDriver &ui, TextFit &fit, const QString &screen)
{
    for (const QString &name : {u"history"_s, u"finance"_s}) {
        QQuickItem *row = ui.item(name + u"-row-0"_s);
        if (!row || !shown(row))
            continue;
        const QPoint point = row->mapToScene(QPointF(40, row->height() / 2)).toPoint();
        QTest::mouseClick(ui.window(), Qt::RightButton, {}, point);
        QTRY_VERIFY(ui.popupOpen(name + u"-menu"_s));
        walkWindow(ui, fit, screen + u" > row menu"_s);
        ui.key(Qt::Key_Escape);
        QTRY_VERIFY(!ui.popupOpen(name + u"-menu"_s));
        settle(ui);
    }
}

// Opens the first entry of every list on the page; what it pushes (a detail, a form) is walked too.
void TextFitTest::visitPushedScreens(AppWindowDriver &ui, TextFit &fit, const QString &page)
{
    QQuickItem *view = stackView(ui);
    QStringList lists;
    for (QQuickItem *item : AppWindow::objectsOf<QQuickItem>(ui.window())) {
        if (item->inherits("QQuickListView") && shown(item) && !item->objectName().isEmpty()
            && item->objectName() != u"partner-menu-list" && item->property("count").toInt() > 0)
            lists.append(item->objectName());
    }
    for (const QString &name : lists) {
        QQuickItem *list = ui.item(name);
        if (!list)
            continue;
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        if (!first || !shown(first))
            continue;
        ui.click(first);
        settle(ui);
        if (view && view->property("depth").toInt() > 1) {
            walkWindow(ui, fit, page + u" > "_s + name);
            popToShell(ui);
        } else {
            // A dialog or sheet: what it shows counts, then it closes.
            walkWindow(ui, fit, page + u" > "_s + name);
            ui.key(Qt::Key_Escape);
            settle(ui);
        }
    }
}

void TextFitTest::everyTextFits()
{
    QFETCH(QString, tag);
    QFETCH(QSize, size);

    m_prefs = std::make_unique<SettingsPreferences>(m_prefsDir.filePath(u"text-fit.ini"_s));
    Preferences::setInstance(m_prefs.get());
    QCoro::waitFor(Preferences::instance().writeText(u"lang"_s, tag));
    // A stored password and the switch on: the login screen offers its biometric button too.
    QCoro::waitFor(Preferences::instance().writeBool(u"biometric"_s, true));
    QCoro::waitFor(
        m_store.writeText(SecureStore::passwordKey, LocalService::password(LocalService::level7User())));

    TextFit fit;
    {
        AppWindowDriver ui(size);
        QTRY_VERIFY(ui.login());
        ui.app()->changeLanguage(tag);
        QTRY_VERIFY(ui.shows(u"login-biometric"_s));
        walkWindow(ui, fit, u"login"_s);

        const QString user = LocalService::level7User();
        QVERIFY(ui.type(u"login-user"_s, user));
        QVERIFY(ui.type(u"login-password"_s, LocalService::password(user)));
        QVERIFY(ui.click(u"login-go"_s));
        QTRY_VERIFY(ui.shell());
        ui.app()->changeLanguage(tag);
        PartnerShell *shell = ui.shell();
        QTRY_VERIFY(shell->financeAllowed());

        for (int page = 0; page <= 10; ++page) {
            if (page == 6 || page == 9)
                continue;
            shell->open(page);
            const QString screen = u"page %1"_s.arg(page);
            walkWindow(ui, fit, screen);
            walkRowMenu(ui, fit, screen);
            visitPushedScreens(ui, fit, screen);
        }
        shell->open(0);

        // The menu: on narrow windows it lives in the drawer.
        if (!shell->wide()) {
            QVERIFY(ui.click(u"partner-menu-button"_s));
            QTRY_VERIFY(ui.shows(u"partner-menu-list"_s));
        }
        walkWindow(ui, fit, u"menu"_s);
        if (!shell->wide())
            ui.key(Qt::Key_Escape);

        shell->choose(6);
        QTRY_VERIFY(ui.shows(u"settings-view"_s));
        walkWindow(ui, fit, u"settings"_s);
        if (ui.shows(u"settings-profile"_s)) {
            QQuickItem *entry = ui.item(u"settings-profile"_s);
            for (QQuickItem *child : entry->childItems()) {
                if (child->inherits("QQuickAbstractButton"))
                    ui.click(child);
            }
            walkWindow(ui, fit, u"profile"_s);
        }
        popToShell(ui);

        shell->choose(9);
        QTRY_VERIFY(ui.shows(u"help-view"_s));
        walkWindow(ui, fit, u"help"_s);
        visitPushedScreens(ui, fit, u"help"_s);
        popToShell(ui);

        // Last, as it ends the session: the status line with the service out of reach, then with the
        // session ended, its notice, and the dialog that signs in again.
        shell->open(5);
        settle(ui);
        m_service->dropReplies(u"Trans.Partner.History"_s);
        QTest::keyClick(ui.window(), Qt::Key_F5);
        QTRY_VERIFY(ui.shows(u"status-unreachable"_s));
        walkWindow(ui, fit, u"status line, unreachable"_s);
        m_service->clearLog();
        m_service->endSessions();
        QTest::keyClick(ui.window(), Qt::Key_F5);
        QTRY_VERIFY(ui.shows(u"status-sign-in-again"_s));
        QTRY_VERIFY(ui.popupOpen(u"session-ended-notice"_s));
        walkWindow(ui, fit, u"status line, session ended"_s);
        QVERIFY(ui.click(u"status-sign-in-again"_s));
        QTRY_VERIFY(ui.popupOpen(u"sign-in-again-dialog"_s));
        walkWindow(ui, fit, u"sign in again"_s);
        ui.key(Qt::Key_Escape);
        QTRY_VERIFY(!ui.popupOpen(u"sign-in-again-dialog"_s));
    }

    QVERIFY2(fit.checked() > 20, "the walk found the screens' texts");
    QVERIFY2(fit.menuProblems().isEmpty(),
             qPrintable(u"menu entries cut off:\n"_s + fit.menuProblems().join(u'\n')));
    QVERIFY2(fit.problems().isEmpty(), qPrintable(u"cut off:\n"_s + fit.problems().join(u'\n')));
}

QTEST_MAIN(TextFitTest)
#include "tst_text_fit.moc"
