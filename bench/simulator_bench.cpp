// How quickly the local service starts and serves its largest replies.
#include "calvora_simulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

namespace {

QByteArray post(QNetworkAccessManager &manager, const QUrl &url, const QByteArray &operation,
                const QByteArray &body)
{
    QNetworkRequest request(url);
    request.setRawHeader("SOAPAction", "http://services.calvora.example/" + operation);
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray out = reply->readAll();
    reply->deleteLater();
    return out;
}

QByteArray envelope(const QByteArray &operation, const QByteArray &session, const QByteArray &action,
                    const QByteArray &parameters)
{
    const QByteArray prefix = operation == "SX" ? "partner-" : "balimor-";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:soap=\""
           "http://schemas.xmlsoap.org/soap/envelope/\">\n<soap:Body><"
        + operation + " xmlns=\"http://services.calvora.example/\">\n<Session>" + session
        + "</Session><job><xml xmlns=\"\" ComId=\"" + prefix + "1734000000000001\">\n<Action>" + action
        + "</Action>" + parameters + (operation == "SX" ? "\n</xml></job>" : "</xml></job>\n") + "</"
        + operation + "></soap:Body></soap:Envelope>";
}

QByteArray between(const QByteArray &body, const QByteArray &name)
{
    const qsizetype from = body.indexOf("<" + name + ">") + name.size() + 2;
    return body.mid(from, body.indexOf("</" + name + ">", from) - from);
}

void startNormalWorld(benchmark::State &state)
{
    for (auto _ : state) {
        CalvoraSimulator sim;
        if (sim.start({}) == 0)
            state.SkipWithError("start failed");
    }
}
BENCHMARK(startNormalWorld)->Unit(benchmark::kMillisecond);

void startLargeWorld(benchmark::State &state)
{
    for (auto _ : state) {
        CalvoraSimulator sim;
        CalvoraSimulator::Options options;
        options.large = true;
        if (sim.start(options) == 0)
            state.SkipWithError("start failed");
    }
}
BENCHMARK(startLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(2);

// A year of supplier freight of the large world's level-7 partner (about eleven thousand rows).
void largeHistoryReply(benchmark::State &state)
{
    CalvoraSimulator sim;
    CalvoraSimulator::Options options;
    options.large = true;
    sim.start(options);
    QNetworkAccessManager manager;
    const QByteArray login
        = post(manager, sim.productionAddress(), "Mob",
               envelope("Mob", "00000000-0000-0000-0000-000000000000", "Entity.User.Login",
                        "<Services>calvora.partners</Services><Email>ana.ribeiro@transribeiro"
                        ".example</Email><Password>Ribeiro#2024</Password><CelularId>Mobile"
                        "</CelularId>"));
    const QDate today = QDate::currentDate();
    const QByteArray history = envelope(
        "SX", between(login, "Session"), "Trans.Partner.History",
        "<Language>PT</Language><Data_Inicio>" + today.addYears(-1).toString(Qt::ISODate).toLatin1()
            + "</Data_Inicio><Data_Fim>" + today.toString(Qt::ISODate).toLatin1()
            + "</Data_Fim><Tipo_Entidade>F</Tipo_Entidade>");
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray reply = post(manager, sim.productionAddress(), "SX", history);
        bytes += reply.size();
        if (!reply.contains("<Agenda>"))
            state.SkipWithError("no rows");
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(largeHistoryReply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
