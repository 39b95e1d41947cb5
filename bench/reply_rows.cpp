// Reading a large Agenda reply into rows, against pugixml's bare parse of the same bytes.
//
// The reply holds 10,000 rows of 30 fields, as the partner agenda sends them. "rows" times
// CustomerSoap::parse of the decoded text plus CustomerSoap::rows; "bare" times pugixml parsing the UTF-8
// bytes with its default options into a document. The ratio of the two is printed at the end (target: at
// most 2.0). "decode_parse_rows" adds decoding the body by its charset, the whole path of a reply.

#include "service/http_transport.h"
#include "service/soap_client.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>
#include <unistd.h>

namespace {

constexpr int rowCount = 10000;

const char *const fieldNames[29]
    = {"Data_Carga",   "Hora_Carga",      "Data_Descarga", "Hora_Descarga", "Estado",
       "Origem",       "Codigo_Postal_O", "Pais_Origem",   "Destino",       "Codigo_Postal_D",
       "Pais_Destino", "Viatura",         "Matricula",     "Reboque",       "Motorista",
       "Telefone",     "Cliente",         "Tipo_Carga",    "Peso",          "Volume",
       "Paletes",      "Valor",           "Moeda",         "Referencia",    "Observacoes",
       "Documento",    "Tipo_Entidade",   "Distancia",     "Pedido"};

QByteArray agendaReply()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<SXResponse xmlns=\"http://services.calvora.example/\"><SXResult><xml><Error>0</Error>";
    for (int i = 0; i < rowCount; ++i) {
        xml += "<Agenda>" + QByteArray::number(100000 + i) + "</Agenda>";
        for (int f = 0; f < 29; ++f) {
            QByteArray value;
            switch (f % 6) {
            case 0:
                value = "2026-03-" + QByteArray::number(10 + i % 18);
                break;
            case 1:
                value = QByteArray::number(i * 37 % 100000);
                break;
            case 2:
                value = "Vila Nova de Gaia";
                break;
            case 3:
                value = "S\xc3\xa3o Jo\xc3\xa3o da Madeira &amp; Arredores";
                break;
            case 4:
                value = "PT";
                break;
            default:
                value = "Carga paletizada, 12 paletes, descarga com porta-paletes";
            }
            xml += '<' + QByteArray(fieldNames[f]) + '>' + value + "</" + QByteArray(fieldNames[f]) + '>';
        }
    }
    xml += "</xml></SXResult></SXResponse></soap:Body></soap:Envelope>";
    return xml;
}

const QByteArray &replyBytes()
{
    static const QByteArray bytes = agendaReply();
    return bytes;
}

const QString &replyText()
{
    static const QString text = QString::fromUtf8(replyBytes());
    return text;
}

double bareTime = 0;
double rowsTime = 0;

void bare(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(result.status);
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void rows(benchmark::State &state)
{
    const QString &text = replyText();
    qsizetype count = 0;
    for (auto _ : state) {
        const ReplyDocument doc = CustomerSoap::parse(text);
        const Rows rows = CustomerSoap::rows(doc, u"Agenda");
        count = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (count != rowCount)
        state.SkipWithError("wrong number of rows");
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

void decodeParseRows(benchmark::State &state)
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = replyBytes();
    for (auto _ : state) {
        QString text;
        HttpTransport::decode(reply, text);
        const ReplyDocument doc = CustomerSoap::parse(text);
        const Rows rows = CustomerSoap::rows(doc, u"Agenda");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

// Keeps the CPU time per iteration of each run for the ratio (steadier than wall time on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double perIteration = run.cpu_accumulated_time / double(run.iterations);
            const std::string name = run.benchmark_name();
            if (name.rfind("bare", 0) == 0)
                bareTime = perIteration;
            else if (name.rfind("rows", 0) == 0)
                rowsTime = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(bare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(decodeParseRows)->Name("decode_parse_rows")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Agenda reply: %d rows of 30 fields, %.1f MB\n", rowCount, replyBytes().size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (bareTime > 0 && rowsTime > 0)
        std::printf("parse + rows / bare pugixml parse = %.2f (target: at most 2.0)\n", rowsTime / bareTime);
    return 0;
}
