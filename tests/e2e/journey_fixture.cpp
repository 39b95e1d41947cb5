#include "journey_fixture.h"

#include "app/api_endpoint.h"
#include "app/app_window.h"
#include "core/readers.h"
#include "dashboard/partner_dashboard.h"
#include "platform/deployment_settings.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

void JourneyFixture::initTestCase()
{
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->started());
    m_fprintBus = std::make_unique<PrivateBus>();
    QVERIFY(m_fprintBus->isRunning());
    qputenv("BALIMOR_FPRINT_BUS", m_fprintBus->address().toUtf8());
}

void JourneyFixture::setFakeFprintResult(const QString &result)
{
    if (m_fprint && m_fprint->isRunning() && m_fprintResult == result)
        return;
    m_fprint.reset();
    FakeFprintd::Setup setup;
    if (result == u"none")
        setup.statuses.clear();
    else
        setup.statuses = {{result, true}};
    m_fprint = std::make_unique<FakeFprintd>(*m_fprintBus, setup);
    QVERIFY(m_fprint->isRunning());
    m_fprintResult = result;
}

void JourneyFixture::init()
{
    QFile::remove(preferencesFile());
    m_prefs = std::make_unique<SettingsPreferences>(preferencesFile());
    Preferences::setInstance(m_prefs.get());
    SecureStore::setInstance(nullptr);
    Journey::wait(SecureStore::instance().remove(SecureStore::passwordKey));
    TestMode::set(false);
    ApiEndpoint::setCurrent(QUrl(DeploymentSettings::productionAddress()));
    setFakeFprintResult(QStringLiteral("verify-match"));
    m_service->clearLog();
    m_launcher.opened.clear();
    m_launcher.accept = true;
    UrlLauncher::setInstance(&m_launcher);
}

void JourneyFixture::cleanup()
{
    UrlLauncher::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
    Preferences::setInstance(nullptr);
    m_prefs.reset();
}

void JourneyFixture::cleanupTestCase()
{
    m_fprint.reset();
    m_fprintBus.reset();
    m_service.reset();
}

void JourneyFixture::writePreference(const QString &key, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        Journey::wait(Preferences::instance().writeBool(key, value.toBool()));
    else
        Journey::wait(Preferences::instance().writeText(key, value.toString()));
}

void JourneyFixture::signIn(AppWindowDriver &ui, const QString &user, const QString &password)
{
    QTRY_VERIFY(ui.login());
    QVERIFY(ui.type(QStringLiteral("login-user"), user));
    ui.key(Qt::Key_Return); // the password field takes over
    QTRY_VERIFY(ui.item(QStringLiteral("login-password"))->hasActiveFocus());
    QVERIFY(ui.type(QStringLiteral("login-password"), password));
    ui.key(Qt::Key_Return);
}

void JourneyFixture::signInAs(AppWindowDriver &ui, const QString &user)
{
    signIn(ui, user, LocalService::password(user));
    QTRY_VERIFY(ui.shell());
    QTRY_VERIFY(ui.shows(QStringLiteral("partner-menu-list"))
                || ui.shows(QStringLiteral("partner-menu-button")));
    // The home page reads its figures first; a journey starts once those reads are over, so that what
    // it tells the service or finds in its log is its own.
    QQuickItem *home = ui.item(QStringLiteral("partner-page-0"));
    if (auto *dashboard = home ? home->findChild<PartnerDashboard *>() : nullptr)
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->busy(), 15000);
}

void JourneyFixture::answerDateDialog(AppWindowDriver &ui, QDate day)
{
    const QList<QObject *> dialogs
        = AppWindow::objectsOf<QObject>(ui.window(), QStringLiteral("date-dialog"));
    QObject *dialog = dialogs.isEmpty() ? nullptr : dialogs.constLast();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QMetaObject::invokeMethod(dialog, "picked", Q_ARG(QString, isoDate(day)));
    QMetaObject::invokeMethod(dialog, "close");
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void JourneyFixture::showAllFilters(AppWindowDriver &ui)
{
    QTRY_VERIFY(ui.shows(QStringLiteral("history-filters")));
    if (!ui.shows(QStringLiteral("history-os")))
        QVERIFY(ui.click(QStringLiteral("history-more-filters")));
    QTRY_VERIFY(ui.shows(QStringLiteral("history-os")));
}
