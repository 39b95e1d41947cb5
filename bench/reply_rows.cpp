// Reading a large Agenda reply into rows, against pugixml's bare parse of the same bytes.
//
// The reply holds 10,000 rows of 30 fields, as the partner agenda sends them, in UTF-8 as the service sends
// it. "rows" times reading the reply as a call does (CustomerSoap::read: checking the bytes and parsing
// them) plus CustomerSoap::rows, including freeing the rows and the document; "bare" times pugixml
// parsing the same bytes with its default options into a document and freeing it. The ratio of their CPU
// times, taken over alternating runs of the two, is printed at the end (target: at most 2.0). "read_only"
// is CustomerSoap::read alone; "rows_only" is CustomerSoap::rows with the freeing of the rows over a
// document read once, "rows_free" the freeing alone; "text_parse_rows" starts from the decoded text
// (CustomerSoap::parse), the path of a reply in another charset once decoded.

#include "bench_timing.h"
#include "service/http_transport.h"
#include "service/soap_client.h"

#include <QCoreApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace {

using BenchTiming::median;
using BenchTiming::threadSeconds;

constexpr int rowCount = 10000;
constexpr int pairCount = 41;

QByteArray pick(std::initializer_list<const char *> list, int index)
{
    return QByteArray(list.begin()[index % int(list.size())]);
}

QByteArray twoDigits(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// A row as the agenda sends it, sorted by date: dates, states and vehicles run on for a few rows, while
// places, clients, numbers and references change from row to row.
QList<std::pair<const char *, QByteArray>> agendaFields(int i)
{
    const QByteArray loadDate = "2026-" + twoDigits(1 + i / 900 % 12) + '-' + twoDigits(1 + i / 30 % 28);
    const char *towns[] = {"Porto",      "Vila Nova de Gaia",
                           "Braga",      "Guimarães",
                           "Aveiro",     "Leiria",
                           "Coimbra",    "Viseu",
                           "Setúbal",    "Évora",
                           "Faro",       "Madrid",
                           "Valladolid", "Vigo",
                           "A Coruña",   "Sevilha"};
    const char *clients[] = {"Conservas do Norte &amp; Filhos, Lda",
                             "Metalúrgica Lusa S.A.",
                             "Frutas do Oeste",
                             "Papel &amp; Cartão Ibérico",
                             "Vidros da Marinha",
                             "Têxteis Minhotos",
                             "Corticças Alentejo",
                             "Mobiliário Paços"};
    return {
        {"Data_Carga", loadDate},
        {"Hora_Carga", twoDigits(6 + i % 14) + ":" + twoDigits(i * 7 % 60)},
        {"Data_Descarga", "2026-" + twoDigits(1 + i / 900 % 12) + '-' + twoDigits(2 + i / 30 % 27)},
        {"Hora_Descarga", twoDigits(8 + i % 12) + ":" + twoDigits(i * 13 % 60)},
        {"Estado", pick({"Agendado", "Carregado", "Em trânsito", "Entregue", "Faturado"}, i / 7)},
        {"Origem", QByteArray(towns[i * 5 % 16])},
        {"Codigo_Postal_O",
         "4" + QByteArray::number(400 + i % 500) + "-" + QByteArray::number(100 + i * 3 % 900)},
        {"Pais_Origem", i % 9 == 0 ? "ES" : "PT"},
        {"Destino", QByteArray(towns[i * 11 % 16])},
        {"Codigo_Postal_D",
         "3" + QByteArray::number(100 + i * 7 % 800) + "-" + QByteArray::number(100 + i % 900)},
        {"Pais_Destino", i % 7 == 0 ? "ES" : "PT"},
        {"Viatura", "V" + QByteArray::number(10 + i / 3 % 12)},
        {"Matricula", pick({"AA-12-BC", "34-XY-56", "ZZ-01-AB", "12-CD-34", "AB-99-CD", "77-EF-01"}, i / 3)},
        {"Reboque", pick({"L-123456", "L-654321", "L-111222", ""}, i / 3)},
        {"Motorista", pick({"João Silva", "Ana Sousa", "Rui Costa", "Marta Gonçalves"}, i / 3)},
        {"Telefone", "+351 91" + QByteArray::number(1000000 + i / 3 % 12 * 7919)},
        {"Cliente", QByteArray(clients[i % 8])},
        {"Tipo_Carga", pick({"Paletes", "Granel", "Frio", "Contentor", "Carga geral", "ADR"}, i / 5)},
        {"Peso", QByteArray::number(500 + i * 37 % 24000)},
        {"Volume", QByteArray::number(1 + i * 17 % 90) + "." + QByteArray::number(i % 10)},
        {"Paletes", QByteArray::number(i % 33)},
        {"Valor", QByteArray::number(150 + i * 91 % 4000) + "." + twoDigits(i % 100)},
        {"Moeda", "EUR"},
        {"Referencia", "REF-2026-" + QByteArray::number(i).rightJustified(6, '0')},
        {"Observacoes",
         i % 3 == 0 ? QByteArray()
                    : "Descarga com porta-paletes, contactar " + QByteArray::number(i % 50)
                 + " antes da chegada &lt;urgente&gt;"},
        {"Documento", "FT 2026/" + QByteArray::number(5000 + i)},
        {"Tipo_Entidade", i % 2 ? "C" : "F"},
        {"Distancia", QByteArray::number(20 + i * 29 % 1500)},
        {"Pedido", QByteArray::number(700000 + i)},
    };
}

QByteArray agendaReply()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<SXResponse xmlns=\"http://services.calvora.example/\"><SXResult><xml><Error>0</Error>";
    for (int i = 0; i < rowCount; ++i) {
        xml += "<Agenda>" + QByteArray::number(100000 + i) + "</Agenda>";
        for (const auto &[name, value] : agendaFields(i))
            xml += '<' + QByteArray(name) + '>' + value + "</" + QByteArray(name) + '>';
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

void bareParse()
{
    const QByteArray &bytes = replyBytes();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    benchmark::DoNotOptimize(result.status);
    benchmark::DoNotOptimize(doc.first_child());
}

const HttpReply &reply()
{
    static const HttpReply utf8Reply {200, "text/xml; charset=utf-8", replyBytes(), false};
    return utf8Reply;
}

// Reads the reply and its rows; false when that does not give every row.
bool parseRows()
{
    const ReplyDocument doc = CustomerSoap::read(reply());
    if (!doc)
        return false;
    const Rows rows = CustomerSoap::rows(doc, u"Agenda");
    benchmark::DoNotOptimize(rows.data());
    return rows.size() == rowCount;
}

// The ratio of rows to bare. The speed of a shared machine drifts over seconds, which would tilt a ratio of
// two runs taken one after the other; here the two alternate, each pair meets the machine in the same
// state, and the median of the pairs' ratios is taken.
struct Ratio
{
    double bare = 0;
    double rows = 0;
    double ratio = 0;
};

Ratio alternatingRatio(int pairs)
{
    std::vector<double> bares, rowsTimes, ratios;
    for (int i = 0; i < pairs; ++i) {
        const double t0 = threadSeconds();
        bareParse();
        const double t1 = threadSeconds();
        if (!parseRows())
            return {};
        const double t2 = threadSeconds();
        bares.push_back(t1 - t0);
        rowsTimes.push_back(t2 - t1);
        ratios.push_back((t2 - t1) / (t1 - t0));
    }
    return {median(bares), median(rowsTimes), median(ratios)};
}

void bare(benchmark::State &state)
{
    for (auto _ : state)
        bareParse();
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

void rows(benchmark::State &state)
{
    for (auto _ : state) {
        if (!parseRows()) {
            state.SkipWithError("the reply does not read as its rows");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

void readOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const ReplyDocument doc = CustomerSoap::read(reply());
        if (!doc) {
            state.SkipWithError("the reply does not parse");
            break;
        }
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

// The reply read once, before a benchmark's loop; null (and the benchmark skipped) when it does not parse.
ReplyDocument readBeforeLoop(benchmark::State &state)
{
    ReplyDocument doc = CustomerSoap::read(reply());
    if (!doc)
        state.SkipWithError("the reply does not parse");
    return doc;
}

// CustomerSoap::rows alone, freeing included, over one document parsed before the loop.
void rowsOnly(benchmark::State &state)
{
    const ReplyDocument doc = readBeforeLoop(state);
    if (!doc)
        return;
    for (auto _ : state) {
        const Rows rows = CustomerSoap::rows(doc, u"Agenda");
        benchmark::DoNotOptimize(rows.data());
    }
}

// Only the freeing of the rows: they are built with the timer stopped.
void rowsFree(benchmark::State &state)
{
    const ReplyDocument doc = readBeforeLoop(state);
    if (!doc)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Rows> rows(CustomerSoap::rows(doc, u"Agenda"));
        benchmark::DoNotOptimize(rows->data());
        state.ResumeTiming();
        rows.reset();
        benchmark::ClobberMemory();
    }
}

void textParseRows(benchmark::State &state)
{
    const QString &text = replyText();
    for (auto _ : state) {
        const ReplyDocument doc = CustomerSoap::parse(text);
        if (!doc) {
            state.SkipWithError("the reply does not parse");
            break;
        }
        const Rows rows = CustomerSoap::rows(doc, u"Agenda");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

} // namespace

BENCHMARK(bare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(readOnly)->Name("read_only")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(rowsOnly)->Name("rows_only")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(rowsFree)->Name("rows_free")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(textParseRows)->Name("text_parse_rows")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Agenda reply: %d rows of 30 fields, %.1f MB\n", rowCount, replyBytes().size() / 1e6);
    // One untimed pass through every path first, so that all runs meet the allocator in the same warm
    // state (glibc raises its mmap threshold once large blocks have been freed, which otherwise favours
    // whichever benchmark runs later).
    {
        pugi::xml_document bareDoc;
        bareDoc.load_buffer(replyBytes().constData(), size_t(replyBytes().size()));
        const ReplyDocument doc = CustomerSoap::read(reply());
        const ReplyDocument fromText = CustomerSoap::parse(replyText());
        if (!doc || !fromText || CustomerSoap::rows(doc, u"Agenda").size() != rowCount
            || CustomerSoap::rows(fromText, u"Agenda") != CustomerSoap::rows(doc, u"Agenda")) {
            std::fprintf(stderr, "the Agenda reply does not read as %d rows\n", rowCount);
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Ratio ratio = alternatingRatio(pairCount);
    if (ratio.ratio <= 0) {
        std::fprintf(stderr, "the Agenda reply does not read as %d rows\n", rowCount);
        return 1;
    }
    std::printf("%d alternating pairs, medians: bare pugixml parse %.2f ms, parse + rows %.2f ms\n",
                pairCount, ratio.bare * 1e3, ratio.rows * 1e3);
    std::printf("parse + rows / bare pugixml parse = %.2f (target: at most 2.0)\n", ratio.ratio);
    return 0;
}
