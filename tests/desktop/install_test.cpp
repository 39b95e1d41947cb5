// What `cmake --install` puts under a prefix, the validators of the desktop entry and the metainfo, the
// command line without a display, and the Debian package made by CPack.

#include "platform/deployment_settings.h"
#include "test_registry.h"
#include "texts/languages.h"
#include "texts/login_texts.h"
#include "texts/partner_texts.h"

#include <QDirIterator>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString appId = QStringLiteral(BALIMOR_TEST_APP_ID);
const QString buildDir = QStringLiteral(BALIMOR_TEST_BUILD_DIR);
const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (two minutes at most); without a display unless the caller gives one.
Result run(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Result r;
    if (!process.waitForStarted(10000)) {
        r.err = process.errorString();
        return r;
    }
    process.waitForFinished(120000);
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Every file below folder, by its path relative to it.
QSet<QString> filesBelow(const QString &folder)
{
    QSet<QString> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.insert(QDir(folder).relativeFilePath(it.next()));
    return out;
}

QSet<QString> applicationFiles()
{
    QSet<QString> files {
        QStringLiteral("bin/balimor"),
        QStringLiteral("share/applications/%1.desktop").arg(appId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId),
        QStringLiteral("share/man/man1/balimor.1.gz"),
        QStringLiteral("share/doc/balimor/copyright"),
        QStringLiteral("share/doc/balimor/changelog.Debian.gz"),
    };
    for (int size : iconSizes)
        files.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
    return files;
}

QSet<QString> simulatorFiles()
{
    return {QStringLiteral("bin/calvora-sim"), QStringLiteral("share/doc/calvora-sim/README.md"),
            QStringLiteral("share/doc/calvora-sim/scenarios/flaky-partner.json")};
}

// The lines of a validator's report that are errors or warnings (infos and pedantic notes are not).
QStringList faults(const QString &report)
{
    QStringList out;
    for (const QString &line : report.split(u'\n')) {
        if (line.startsWith(u"E:") || line.startsWith(u"W:") || line.contains(u"error:")
            || line.contains(u"warning:"))
            out.append(line);
    }
    return out;
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsApplicationFiles();
    void simulatorIsOptional();
    void desktopEntry();
    void metainfo();
    void icons();
    void commandLineWithoutDisplay_data();
    void commandLineWithoutDisplay();
    void debianPackage();

private:
    QString file(const QString &relative) const { return m_prefix.filePath(relative); }

    QTemporaryDir m_prefix;
};

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Result r
        = run(QStringLiteral(BALIMOR_TEST_CMAKE),
              {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void InstallTest::installsApplicationFiles()
{
    // Exactly the application's files: no library, header or test program comes along.
    QCOMPARE(filesBelow(m_prefix.path()), applicationFiles());
    QVERIFY(QFileInfo(file(QStringLiteral("bin/balimor"))).isExecutable());
}

void InstallTest::simulatorIsOptional()
{
    QTemporaryDir prefix;
    const Result r = run(QStringLiteral(BALIMOR_TEST_CMAKE),
                         {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), prefix.path(),
                          QStringLiteral("--component"), QStringLiteral("simulator")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(filesBelow(prefix.path()), simulatorFiles());
    QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("bin/calvora-sim"))).isExecutable());
}

void InstallTest::desktopEntry()
{
    const QString path = file(QStringLiteral("share/applications/%1.desktop").arg(appId));
    const Result r = run(QStringLiteral("desktop-file-validate"), {path});
    QVERIFY2(r.exitCode == 0 && r.out.trimmed().isEmpty() && r.err.trimmed().isEmpty(),
             qPrintable(r.out + r.err));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QHash<QString, QString> entry;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        entry.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("balimor"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), appId);
    // The menu speaks the interface's own words in every language.
    for (const Language &language : Languages::all) {
        const QString code = QString::fromUtf16(language.code);
        const QString locale = QString::fromUtf16(language.tag).section(u'-', 0, 0);
        const QString suffix = code == u"GB" ? QString() : QStringLiteral("[%1]").arg(locale);
        QCOMPARE(entry.value(QStringLiteral("GenericName") + suffix), LoginTexts(code)[0]);
        QVERIFY2(entry.value(QStringLiteral("Comment") + suffix)
                     .startsWith(PartnerTexts(code)[u"assigned"] + QStringLiteral(" · ")),
                 qPrintable(code));
    }
}

void InstallTest::metainfo()
{
    const QString path = file(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    // Offline: the screenshots and project pages are not fetched.
    const Result r
        = run(QStringLiteral("appstreamcli"),
              {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--no-color"), path});
    QVERIFY2(r.exitCode == 0 && faults(r.out + r.err).isEmpty(), qPrintable(r.out + r.err));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    QVERIFY(xml.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(BALIMOR_VERSION))));
    QVERIFY(
        xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(appId)));
    // The project's addresses are the deployment settings' built-in ones, whatever the build's environment.
    qunsetenv("BALIMOR_MAKER_WEB_LABEL");
    qunsetenv("BALIMOR_CONTACT_ADDRESS");
    const QString homepage = QStringLiteral("https://%1/").arg(DeploymentSettings::makerWebLabel());
    QVERIFY(xml.contains(QStringLiteral("<url type=\"homepage\">%1</url>").arg(homepage)));
    QVERIFY(xml.contains(DeploymentSettings::contactAddress()));
    // The screenshots are those scripts/screenshots renders, published under the project's site.
    static const QRegularExpression shot(QStringLiteral("<image[^>]*>([^<]*)</image>"));
    int shots = 0;
    for (const auto &m : shot.globalMatch(xml)) {
        QVERIFY2(QRegularExpression(QStringLiteral("^%1screenshots/[a-z-]+-en-GB-(wide|narrow)\\.png$")
                                        .arg(QRegularExpression::escape(homepage)))
                     .match(m.captured(1))
                     .hasMatch(),
                 qPrintable(m.captured(1)));
        ++shots;
    }
    QVERIFY(shots > 0);
}

void InstallTest::icons()
{
    for (int size : iconSizes) {
        const QImage icon(file(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
    }
}

void InstallTest::commandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine"); // of the output, or of the errors when refused
    const QString version = QStringLiteral("Balimor %1 (build %2)")
                                .arg(QStringLiteral(BALIMOR_VERSION), QStringLiteral(BALIMOR_BUILD_NUMBER));
    const QString usage = QStringLiteral("Usage: balimor [--help | --version]");
    QTest::newRow("--version") << QStringList {u"--version"_s} << 0 << version;
    QTest::newRow("-v") << QStringList {u"-v"_s} << 0 << version;
    QTest::newRow("--help") << QStringList {u"--help"_s} << 0 << usage;
    QTest::newRow("-h") << QStringList {u"-h"_s} << 0 << usage;
    QTest::newRow("toolkit option, then --help")
        << QStringList {u"-platform"_s, u"xcb"_s, u"--help"_s} << 0 << usage;
    QTest::newRow("--bogus") << QStringList {u"--bogus"_s} << 2
                             << u"balimor: unknown argument '--bogus' (see balimor --help)"_s;
    QTest::newRow("a word") << QStringList {u"file.txt"_s} << 2
                            << u"balimor: unknown argument 'file.txt' (see balimor --help)"_s;
    QTest::newRow("after a toolkit option") << QStringList {u"--platform"_s, u"xcb"_s, u"-x"_s} << 2
                                            << u"balimor: unknown argument '-x' (see balimor --help)"_s;
    QTest::newRow("toolkit option without its value")
        << QStringList {u"-platform"_s} << 2 << u"balimor: '-platform' needs a value (see balimor --help)"_s;
}

void InstallTest::commandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    // No display and no platform: the answer must come before anything of the interface starts.
    const Result r = run(file(QStringLiteral("bin/balimor")), arguments, withoutDisplay());
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    QCOMPARE((exitCode == 0 ? r.out : r.err).section(u'\n', 0, 0), firstLine);
    QVERIFY((exitCode == 0 ? r.err : r.out).isEmpty());
}

void InstallTest::debianPackage()
{
    // scripts/package passes the package it made; otherwise one is made here.
    QTemporaryDir scratch;
    QString deb = qEnvironmentVariable("BALIMOR_DEB");
    if (deb.isEmpty()) {
        const Result made = run(QStringLiteral(BALIMOR_TEST_CPACK),
                                {QStringLiteral("--config"), buildDir + QStringLiteral("/CPackConfig.cmake"),
                                 QStringLiteral("-B"), scratch.path()});
        QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
        const QStringList debs = QDir(scratch.path()).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        deb = scratch.filePath(debs.constFirst());
    }
    const QString architecture
        = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    const QString version
        = QStringLiteral("%1-%2").arg(QStringLiteral(BALIMOR_VERSION), QStringLiteral(BALIMOR_BUILD_NUMBER));
    QCOMPARE(QFileInfo(deb).fileName(), QStringLiteral("balimor_%1_%2.deb").arg(version, architecture));

    const auto field = [&](const char *name) {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QString::fromLatin1(name)})
            .out.trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("balimor"));
    QCOMPARE(field("Version"), version);
    QCOMPARE(field("Architecture"), architecture);
    QVERIFY(!field("Maintainer").isEmpty());
    QVERIFY(field("Description").startsWith(QStringLiteral("desktop client")));
    // Libraries from what the program links, with their versions; QML modules from what it imports.
    const QStringList depends = field("Depends").split(QStringLiteral(", "));
    for (const QString &needed :
         {QStringLiteral("libqt6core6 (>="), QStringLiteral("libqt6quick6 (>="),
          QStringLiteral("libqt6keychain1 (>="), QStringLiteral("libqcoro6network0 (>="),
          QStringLiteral("qml6-module-qtquick-controls"), QStringLiteral("qml6-module-qtquick-layouts")}) {
        QVERIFY2(std::any_of(depends.cbegin(), depends.cend(),
                             [&](const QString &d) { return d.startsWith(needed); }),
                 qPrintable(needed));
    }
    for (const QString &d : depends)
        QVERIFY2(!d.contains(u"-dev") && !d.startsWith(u"libqt6httpserver"), qPrintable(d));

    // The files are those of an install under /usr, owned by root.
    QSet<QString> contents;
    for (const QString &line :
         run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}).out.split(u'\n')) {
        if (line.startsWith(u'-')) {
            QVERIFY2(line.contains(u" root/root "), qPrintable(line));
            contents.insert(line.section(u' ', -1).mid(6)); // "./usr/bin/balimor" -> "bin/balimor"
        }
    }
    QCOMPARE(contents, applicationFiles());

    // The packaged program starts: its version without a display, and its first screen on the offscreen
    // platform.
    const QString root = scratch.filePath(QStringLiteral("root"));
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), deb, root}).exitCode, 0);
    const QString program = root + QStringLiteral("/usr/bin/balimor");
    QCOMPARE(run(program, {QStringLiteral("--version")}, withoutDisplay()).out.section(u'\n', 0, 0),
             QStringLiteral("Balimor %1 (build %2)")
                 .arg(QStringLiteral(BALIMOR_VERSION), QStringLiteral(BALIMOR_BUILD_NUMBER)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("BALIMOR_SCREENSHOT"), scratch.filePath(QStringLiteral("first.png")));
    const Result started = run(program, {}, env);
    QVERIFY2(started.exitCode == 0, qPrintable(started.err));
    QVERIFY(!QImage(scratch.filePath(QStringLiteral("first.png"))).isNull());
}

BALIMOR_TEST_CLASS(InstallTest)

#include "install_test.moc"
