// The running balance of a long statement against reading that statement's reply into rows, in the
// same run. The balance should cost at most a tenth of the reading.

#include "finance/current_account_rows.h"
#include "service/http_transport.h"
#include "service/soap_client.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int statementRows = 100000;

// A statement reply as the service sends it: one flat run of movement fields per line.
QByteArray statementReply()
{
    QByteArray xml;
    xml.reserve(statementRows * 620);
    xml += "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<MobResponse xmlns=\"http://services.calvora.example/\"><MobResult><Data>";
    for (int i = 0; i < statementRows; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray debit
            = i % 3 == 0 ? QByteArray::number(1000 + i % 977) + "," + QByteArray::number(10 + i % 89) : "0";
        const QByteArray credit = i % 3 == 1 ? "1." + QByteArray::number(100 + i % 899) + ",5" : "0";
        xml += "<Empresa>01</Empresa><Entidade>4711</Entidade><Documento>" + n
            + "</Documento><Descricao>Fatura FT 2024/" + n
            + "</Descricao><Sistema>0</Sistema><Anulado>0</Anulado><Tipo_Entidade>C</Tipo_Entidade>"
              "<Data_Movimento>2024-03-01T00:00:00</Data_Movimento><Data_Documento>2024-03-01</"
              "Data_Documento>"
              "<Data_Vencimento>2024-04-01</Data_Vencimento><Moeda>EUR</Moeda><Valor_Debito>"
            + debit + "</Valor_Debito><Valor_Credito>" + credit + "</Valor_Credito><Valor_Total>" + debit
            + "</Valor_Total><Valor_Divida>0</Valor_Divida>";
    }
    xml += "</Data><Error>0</Error></MobResult></MobResponse></soap:Body></soap:Envelope>";
    return xml;
}

const HttpReply &reply()
{
    static const HttpReply r {200, "text/xml; charset=utf-8", statementReply()};
    return r;
}

// Read as a call reads it: the UTF-8 body checked and handed to the parser as it stands.
Rows parseRows()
{
    const ReplyDocument document = CustomerSoap::read(reply());
    if (!document)
        std::abort();
    return CustomerSoap::rows(document, u"Empresa");
}

void BM_ParseStatementReply(benchmark::State &state)
{
    for (auto _ : state) {
        Rows rows = parseRows();
        benchmark::DoNotOptimize(rows);
        if (rows.size() != statementRows)
            state.SkipWithError("wrong row count");
    }
}

void BM_StatementRunningBalance(benchmark::State &state)
{
    const Rows rows = parseRows();
    for (auto _ : state) {
        Rows balanced = currentAccountRows(rows);
        benchmark::DoNotOptimize(balanced);
    }
}

// Keeps each benchmark's time per iteration so that the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Per benchmark (name without its arguments): real and CPU time per iteration.
    std::map<std::string, std::pair<double, double>> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_ParseStatementReply)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StatementRunningBalance)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The reply is made, and read once, before any timing: the read's first run would otherwise include
    // making it and the allocator's first growth, and with runs of a second each it is often the only one.
    benchmark::DoNotOptimize(parseRows().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto parse = reporter.times.find("BM_ParseStatementReply");
    const auto balance = reporter.times.find("BM_StatementRunningBalance");
    if (parse != reporter.times.end() && balance != reporter.times.end() && parse->second.second > 0) {
        // CPU time is the fairer measure on a shared machine; wall-clock time is printed beside it.
        const double cpuRatio = balance->second.second / parse->second.second;
        const double realRatio = balance->second.first / parse->second.first;
        std::printf(
            "running balance / parse of %d rows: %.3f CPU, %.3f wall-clock (target at most 0.100): %s\n",
            statementRows, cpuRatio, realRatio, cpuRatio <= 0.1 ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
