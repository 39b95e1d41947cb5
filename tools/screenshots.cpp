// Renders the screens of Balimor into PNG files: the login screen, the settings screen, the partner shell
// and the scenes each screen area registers (screenshots.h), wide and narrow, in Portuguese, English and
// Finnish. Meant for a virtual display (scripts/screenshots runs it under xvfb-run against the local
// service).
//
//   balimor-screenshots <folder> <user name> <password>

#include "screenshots.h"

#include "app/api_endpoint.h"
#include "app/app.h"
#include "app/app_window.h"
#include "app/login.h"
#include "app/partner_shell.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(BalimorPlugin)

namespace {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QObject *find(QQuickWindow *window, const QString &name)
{
    QObject *found = nullptr;
    for (QObject *o : AppWindow::objectsOf<QObject>(window, name)) {
        auto *item = qobject_cast<QQuickItem *>(o);
        if (!item || item->isVisible())
            found = o;
    }
    return found;
}

Login *shownLogin(QQuickWindow *window)
{
    for (Login *l : AppWindow::objectsOf<Login>(window)) {
        if (l->shown())
            return l;
    }
    return nullptr;
}

std::map<std::string, Screenshots::Scene> &scenes()
{
    static std::map<std::string, Screenshots::Scene> all;
    return all;
}

class Shooter
{
public:
    explicit Shooter(QString folder)
        : m_folder(std::move(folder))
    {
    }

    bool shoot(QQuickWindow *window, const QString &name)
    {
        settle(700);
        const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        const bool ok = window->grabWindow().save(file);
        std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
        std::fflush(stdout);
        m_failures += ok ? 0 : 1;
        return ok;
    }
    int failures() const { return m_failures; }
    const QString &folder() const { return m_folder; }
    void fail(const QString &what)
    {
        std::printf("FAILED %s\n", qPrintable(what));
        ++m_failures;
    }

private:
    QString m_folder;
    int m_failures = 0;
};

void run(Shooter &shots, const QString &language, QSize size, const QString &user, const QString &password)
{
    const QString suffix = QStringLiteral("-%1-%2").arg(
        language, size.width() >= 900 ? QStringLiteral("wide") : QStringLiteral("narrow"));
    QCoro::waitFor(Preferences::instance().writeText(QStringLiteral("lang"), language));

    QQmlApplicationEngine engine;
    QQuickWindow *window = AppWindow::load(engine);
    if (!window)
        return shots.fail(QStringLiteral("window"));
    window->resize(size);
    window->show();
    App *app = window->findChild<App *>(QStringLiteral("app"));
    if (!waitFor([&] { return shownLogin(window) && app->localeTag() == language; }))
        return shots.fail(QStringLiteral("login") + suffix);
    shots.shoot(window, QStringLiteral("login") + suffix);

    QMetaObject::invokeMethod(find(window, QStringLiteral("login-settings")), "clicked");
    if (!waitFor([&] { return find(window, QStringLiteral("settings-view")); }))
        return shots.fail(QStringLiteral("settings") + suffix);
    shots.shoot(window, QStringLiteral("settings") + suffix);
    QMetaObject::invokeMethod(find(window, QStringLiteral("settings-back")), "clicked");
    settle(400);

    QPointer<Login> login = shownLogin(window);
    login->setUserName(user);
    login->setPassword(QStringLiteral("wrong-password"));
    login->go();
    if (!waitFor([&] { return login && !login->busy() && !login->errorText().isEmpty(); }))
        return shots.fail(QStringLiteral("refused sign-in") + suffix);
    shots.shoot(window, QStringLiteral("login-refused") + suffix);

    login->setPassword(password);
    login->go();
    if (!waitFor([&] { return app->signedIn() && find(window, QStringLiteral("partner-shell")); })) {
        if (login)
            std::printf("sign-in: %s\n", qPrintable(login->errorText()));
        return shots.fail(QStringLiteral("shell") + suffix);
    }
    shots.shoot(window, QStringLiteral("shell") + suffix);

    auto *shell = qobject_cast<PartnerShell *>(find(window, QStringLiteral("partner-shell")));
    if (!shell->wide()) {
        QObject *drawer = find(window, QStringLiteral("partner-drawer"));
        if (!drawer || !QMetaObject::invokeMethod(drawer, "open"))
            return shots.fail(QStringLiteral("drawer") + suffix);
        shots.shoot(window, QStringLiteral("shell-drawer") + suffix);
        QMetaObject::invokeMethod(find(window, QStringLiteral("partner-drawer")), "close");
    }
    // The scenes of the screen areas, each from the home page with nothing pushed; BALIMOR_SHOTS_SCENES
    // (names separated by commas) keeps only those scenes.
    const QStringList only = qEnvironmentVariable("BALIMOR_SHOTS_SCENES").split(u',', Qt::SkipEmptyParts);
    for (const auto &[name, scene] : scenes()) {
        if (!only.isEmpty() && !only.contains(QString::fromStdString(name)))
            continue;
        Shots context;
        context.window = window;
        context.app = app;
        context.shell = shell;
        context.language = language;
        context.wide = size.width() >= 900;
        context.folder = shots.folder();
        context.shootAs
            = [&shots, window, suffix](const QString &shot) { return shots.shoot(window, shot + suffix); };
        scene(context);
        for (int i = 0; i < 10 && shell->depth() > 0; ++i) {
            shell->pop();
            settle(350);
        }
        shell->open(0);
        settle(200);
    }

    shell->choose(6);
    if (!waitFor([&] { return find(window, QStringLiteral("settings-view")); }))
        return shots.fail(QStringLiteral("shell settings") + suffix);
    shots.shoot(window, QStringLiteral("shell-settings") + suffix);
    QMetaObject::invokeMethod(find(window, QStringLiteral("settings-back")), "clicked");
    settle(300);
    shell->signOut();
    if (!waitFor([&] { return !app->signedIn() && shownLogin(window); }))
        return shots.fail(QStringLiteral("sign-out") + suffix);
    settle(300);

    // A test session, with its ribbon.
    shownLogin(window)->startTest();
    if (!waitFor([&] { return app->signedIn() && find(window, QStringLiteral("partner-shell")); }))
        return shots.fail(QStringLiteral("test session") + suffix);
    shots.shoot(window, QStringLiteral("shell-test") + suffix);
    qobject_cast<PartnerShell *>(find(window, QStringLiteral("partner-shell")))->signOut();
    waitFor([&] { return !app->signedIn(); });
    settle(300);
}

Shooter *currentShooter = nullptr;

} // namespace

QObject *Shots::find(const QString &name) const
{
    return ::find(window, name);
}

bool Shots::waitFor(const std::function<bool()> &condition, int ms) const
{
    return ::waitFor(condition, ms);
}

void Shots::settle(int ms) const
{
    ::settle(ms);
}

bool Shots::click(const QString &name) const
{
    QObject *o = find(name);
    if (o && QMetaObject::invokeMethod(o, "clicked"))
        return true;
    fail(QStringLiteral("click ") + name);
    return false;
}

bool Shots::call(QObject *object, const char *method, QGenericArgument a0, QGenericArgument a1) const
{
    if (object && QMetaObject::invokeMethod(object, method, a0, a1))
        return true;
    fail((object ? object->objectName() : QStringLiteral("(none)")) + u'.' + QString::fromLatin1(method));
    return false;
}

bool Shots::misbehave(const QByteArray &scenario) const
{
    QUrl admin = ApiEndpoint::current();
    admin.setPath(QStringLiteral("/admin/scenario"));
    QNetworkRequest request(admin);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkAccessManager client;
    QNetworkReply *reply = client.post(request, scenario);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

void Shots::fail(const QString &what) const
{
    failed = true;
    if (currentShooter)
        currentShooter->fail(what + QStringLiteral("-") + language);
}

bool Screenshots::registerScene(const char *name, Scene scene)
{
    scenes().emplace(name, std::move(scene));
    return true;
}

int main(int argc, char *argv[])
{
    // Throw-away preferences, so the user's own are never touched.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.path().toUtf8());
    QGuiApplication application(argc, argv);
    AppWindow::prepare();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: balimor-screenshots <folder> <user name> <password>\n", stderr);
        return 2;
    }
    QDir().mkpath(args.at(1));
    Shooter shots(args.at(1));
    currentShooter = &shots;
    // BALIMOR_SHOTS_LANGUAGES (locale names separated by commas) replaces the three usual languages.
    QStringList languages = qEnvironmentVariable("BALIMOR_SHOTS_LANGUAGES").split(u',', Qt::SkipEmptyParts);
    if (languages.isEmpty())
        languages = {QStringLiteral("pt-PT"), QStringLiteral("en-GB"), QStringLiteral("fi-FI")};
    for (const QString &language : std::as_const(languages)) {
        // BALIMOR_SHOTS_NARROW_WIDTH sets the narrow window's width (600 unless given; 360 is the least).
        const int narrow = qEnvironmentVariableIntValue("BALIMOR_SHOTS_NARROW_WIDTH");
        for (const QSize size : {QSize(1280, 800), QSize(narrow >= 360 ? narrow : 600, 860)})
            run(shots, language, size, args.at(2), args.at(3));
    }
    return shots.failures() == 0 ? 0 : 1;
}
