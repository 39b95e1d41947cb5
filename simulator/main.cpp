// calvora-sim: the local Calvora service for development and journeys.
#include "calvora_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTime>

#include <cstdio>

// Runs the simulator as a program: options are read into CalvoraSimulator::Options, the service
// starts, its addresses and demo accounts go to standard output, and the event loop then serves
// requests until the process ends. A bad port ends with exit code 2 and a failed start with 1,
// both before anything is printed to standard output. The simulator is a local of main, so it
// lives as long as the loop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calvora-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local stand-in for the Calvora SOAP service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("SQLite file, created and seeded when missing "
                                                           "(default: in memory)."),
                                            QStringLiteral("file"));
    const QCommandLineOption largeOption(
        QStringLiteral("large"), QStringLiteral("Seed a large world (tens of thousands of transports)."));
    const QCommandLineOption hugeOption(
        QStringLiteral("huge"),
        QStringLiteral(
            "Seed a huge world (250,000 transports over ten years, a statement of 100,000 lines)."));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                            QStringLiteral("JSON file of scripted misbehaviour."),
                                            QStringLiteral("file"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print one line per request: path, action, status, "
                                                          "size (never parameters or sessions)."));
    parser.addOptions({portOption, databaseOption, largeOption, hugeOption, scenarioOption, verboseOption});
    parser.process(app);

    bool ok = false;
    // toUInt fails on an empty, negative or non-numeric text, and the range test must come before
    // the cast to quint16 below: 70000 parses well, but the cast would turn it into 4464.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "calvora-sim: --port must be a number from 0 to 65535\n");
        return 2;
    }

    CalvoraSimulator simulator;
    CalvoraSimulator::Options options;
    options.port = quint16(port);
    options.databasePath = parser.value(databaseOption);
    options.large = parser.isSet(largeOption);
    options.huge = parser.isSet(hugeOption);
    options.scenarioFile = parser.value(scenarioOption);
    // A return of 0 means failure even when --port 0 asked for a free port, because start() gives
    // back the port really bound.
    if (simulator.start(options) == 0) {
        std::fprintf(stderr, "calvora-sim: %s\n", qPrintable(simulator.errorString()));
        return 1;
    }

    // An existing file keeps the world it was seeded with, so the flags may disagree with it in
    // either direction. That is only a warning: the service goes on with the stored world. --large
    // and --huge both count as large here.
    if ((options.large || options.huge) != simulator.largeWorld())
        std::fprintf(stderr, "calvora-sim: %s already holds the %s world; remove it to seed another\n",
                     qPrintable(options.databasePath), simulator.largeWorld() ? "large" : "normal");

    std::printf("port %u\n", unsigned(simulator.port()));
    std::printf("production %s\n", qPrintable(simulator.productionAddress().toString()));
    std::printf("test %s\n", qPrintable(simulator.testAddress().toString()));
    if (simulator.filePort() != 0)
        std::printf("files https://localhost:%u (with BALIMOR_FILE_SERVER_HOST=localhost)\n",
                    unsigned(simulator.filePort()));
    std::printf("demo accounts (e-mail / password):\n");
    for (const auto &account : CalvoraSimulator::demoAccounts())
        std::printf("  %s / %s  %s, %s\n", qPrintable(account.email), qPrintable(account.password),
                    qPrintable(account.name), qPrintable(account.description));
    // Piped output is buffered in blocks and exec() does not return while serving, so without this
    // flush a script waiting for the port line could wait forever.
    std::fflush(stdout);
    if (parser.isSet(verboseOption)) {
        // Connected after the start-up lines, so these stay first in the output.
        QObject::connect(&simulator, &CalvoraSimulator::served,
                         [](const QString &path, const QString &action, int status, qint64 bytes) {
                             std::printf("%s %s %s %d %lld bytes\n",
                                         qPrintable(QTime::currentTime().toString(Qt::ISODateWithMs)),
                                         qPrintable(path), qPrintable(action), status,
                                         static_cast<long long>(bytes));
                             // Flushed per request, so that a log being followed shows each line
                             // as it happens.
                             std::fflush(stdout);
                         });
    }
    return app.exec();
}
