// The transport history screen over a large agenda, in rows of the Agenda reply's shape: the keystrokes
// over 100,000 rows, the reading and taking of a reply over 50,000.
//
// "keystroke" types a six-letter query into the search field one key at a time and deletes it again,
// timing every keystroke up to the list the view is given (the filter, on a worker for a list this long,
// and the list model's change): "median_ms" and "max_ms" are that wall-clock time, "gui_median_ms" and
// "gui_max_ms" the window's thread's own part of it (each round starts from a freshly loaded reply, and
// the round's own load is not timed). "take_rows" times what the screen does with a loaded reply
// (the rows kept, what each row is searched by, the status options, the calendar's days), and
// "assigned_take_rows" adds the agenda's own shaping of each row (assignedRow) in front of it.
// "parse_rows" reads the same reply as a call's worker does: the body, copied out of the timing as the
// transport hands it over, checked and parsed where it lies, the rows cut from the document and the
// document given back (which returns its pages to the system, so the work after it touches fresh pages).
// The ratios of taking (and shaping and taking) to that read, over 31 alternating pairs after one untimed
// pair, are printed at the end with their quartiles and the page faults of each part (target: at most
// 0.5): a fresh page's first touch costs the kernel far more on a busy machine than on an idle one, and a
// read that faults where the take does not (or the other way round) moves the ratio with the machine.
// BENCH_TRACE=1 prints every keystroke's time and shown rows, and every pair's times and page faults.
//
// "keystroke_sorted" types the same with the table sorted by a text column; "sort_text", "sort_date" and
// "sort_text_distinct" (every text different, the worst case) time a click on a heading over 50,000 rows
// (targets: 50 ms for a text, 20 ms for a date).

#include "bench_timing.h"
#include "platform/preferences.h"
#include "requests/assigned_row.h"
#include "service/http_transport.h"
#include "service/soap_client.h"
#include "transports/transport_history_page.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using BenchTiming::median;
using BenchTiming::threadSeconds;
using BenchTiming::wallSeconds;

// The keystrokes search 100,000 rows; the reply's reading and taking are compared over 50,000, the size
// their target was set for.
constexpr int keystrokeRows = 100000;
constexpr int takenRows = 50000;

QByteArray two(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

template<std::size_t N> QByteArray pick(const char *const (&list)[N], int i)
{
    return list[std::size_t(i) % N];
}

QByteArray agendaReply(int rowCount)
{
    static const char *const towns[] = {"Porto",      "Vila Nova de Gaia",
                                        "Braga",      "Guimarães",
                                        "Aveiro",     "Leiria",
                                        "Coimbra",    "Viseu",
                                        "Setúbal",    "Évora",
                                        "Faro",       "Madrid",
                                        "Valladolid", "Vigo",
                                        "A Coruña",   "Lisboa",
                                        "Sevilha"};
    static const char *const names[] = {"Conservas do Norte &amp; Filhos, Lda",
                                        "Metalúrgica Lusa S.A.",
                                        "Frutas do Oeste",
                                        "Papel &amp; Cartão Ibérico",
                                        "Vidros da Marinha",
                                        "Têxteis Minhotos",
                                        "Cortiças Alentejo",
                                        "Mobiliário Paços"};
    static const char *const states[] = {"C", "P", "E", "T", "F"};
    static const char *const stateTexts[]
        = {"Confirmado", "Pendente", "Em curso", "Em trânsito", "Finalizado"};
    static const char *const cargo[] = {"Paletes", "Granel", "Frio", "Contentor", "Carga geral", "ADR"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<SXResponse xmlns=\"http://services.calvora.example/\"><SXResult><xml><Error>0</Error>"
                     "<Agendas>";
    for (int i = 0; i < rowCount; ++i) {
        const QByteArray day = "2026-" + two(1 + i / 4200 % 12) + '-' + two(1 + i / 150 % 28);
        const QList<std::pair<const char *, QByteArray>> fields {
            {"Agenda", QByteArray::number(251000 + i)},
            {"Estado", pick(states, i / 7)},
            {"Estado_Descricao", pick(stateTexts, i / 7)},
            {"Anulado", "0"},
            {"Data_Origem", i % 4 ? day : day + "T08:30:00"},
            {"Data_Destino", day},
            {"Guia_Transporte", "GT-2026-" + QByteArray::number(i).rightJustified(6, '0')},
            {"Guia_Remessa", "CMR" + QByteArray::number(880000 + i)},
            {"Origem", pick(towns, i * 5)},
            {"Cidade_Origem", pick(towns, i * 5)},
            {"Pais_Origem", i % 9 ? "PT" : "ES"},
            {"Nome_Origem", pick(names, i)},
            {"Morada_Origem",
             "Rua " + QByteArray::number(i % 300) + " de Janeiro, " + QByteArray::number(i % 90)},
            {"Telefone_Origem", "+351 22" + QByteArray::number(1000000 + i % 9000)},
            {"Telemovel_Origem", "+351 91" + QByteArray::number(1000000 + i % 7000)},
            {"Destino", pick(towns, i * 11)},
            {"Cidade_Destino", pick(towns, i * 11)},
            {"Pais_Destino", i % 7 ? "PT" : "ES"},
            {"Nome_Destino", pick(names, i + 3)},
            {"Morada_Destino",
             "Avenida " + QByteArray::number(i % 200) + ", armazém " + QByteArray::number(i % 12)},
            {"Telefone_Destino", "+351 21" + QByteArray::number(1000000 + i % 8000)},
            {"Telemovel_Destino", "+351 96" + QByteArray::number(1000000 + i % 6000)},
            {"Tipo_Carga", QByteArray::number(i % 6)},
            {"Tipo_Carga_Descricao", pick(cargo, i / 5)},
            {"Quantidade", QByteArray::number(1 + i % 33)},
            {"Quantidade_Origem", QByteArray::number(500 + i * 37 % 24000)},
            {"Quantidade_Destino", QByteArray::number(500 + i * 37 % 24000)},
            {"Chave", "AA-" + two(i % 100) + "-BC"},
            {"Matricula", "AA-" + two(i % 100) + "-BC"},
            {"Reboque", "L-" + QByteArray::number(100000 + i % 40)},
            {"Reboque2", i % 3 ? QByteArray() : "L-" + QByteArray::number(200000 + i % 40)},
            {"Documento_Cliente", QByteArray::number(i % 5 ? 0 : 7000 + i)},
        };
        for (const auto &[name, value] : fields)
            xml += '<' + QByteArray(name) + '>' + value + "</" + QByteArray(name) + '>';
    }
    xml += "</Agendas></xml></SXResult></SXResponse></soap:Body></soap:Envelope>";
    return xml;
}

const HttpReply &reply(int rows)
{
    static const HttpReply keystrokes {200, "text/xml; charset=utf-8", agendaReply(keystrokeRows), false};
    static const HttpReply taken {200, "text/xml; charset=utf-8", agendaReply(takenRows), false};
    return rows == keystrokeRows ? keystrokes : taken;
}

// The reply as the transport hands it to the worker: a body of its own, written by this process (as the
// received pieces were), with the byte the parser ends it with reserved.
HttpReply receivedReply(int count = takenRows)
{
    HttpReply received = reply(count);
    QByteArray body;
    body.reserve(received.body.size() + 1);
    body.append(received.body);
    received.body = std::move(body);
    return received;
}

// What a call's worker does with that reply: the body checked and parsed where it lies, the rows cut from
// the document, the document given back.
Rows readRows(HttpReply received)
{
    return CustomerSoap::takeRows(CustomerSoap::read(std::move(received)), u"Agenda");
}

const Rows &loadedRows(int count = takenRows)
{
    static const Rows keystrokes = readRows(receivedReply(keystrokeRows));
    static const Rows taken = readRows(receivedReply(takenRows));
    return count == keystrokeRows ? keystrokes : taken;
}

Rows assigned(const Rows &rows)
{
    Rows shaped;
    shaped.reserve(rows.size());
    for (const Row &row : rows)
        shaped.append(assignedRow(row));
    return shaped;
}

void typing(benchmark::State &state, bool sorted)
{
    TransportHistoryPage page;
    page.configure({{{"Lingua", "PT"}}, false, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}, {}});
    // Sorted by the origin's town, the rows that pass every keystroke are placed in that order.
    if (sorted)
        page.table()->sortBy(2);
    const Rows rows = assigned(loadedRows(keystrokeRows));
    const QString query = QStringLiteral("lisboa");
    std::vector<double> times, gui;
    int shown = 0;
    // The list the view is given: at once, or when the worker's filter comes back.
    bool given = false;
    QEventLoop waiting;
    QObject::connect(page.rows(), &TransportRowModel::replaced, &waiting, [&] {
        given = true;
        waiting.quit();
    });
    for (auto _ : state) {
        // Every round starts from a fresh load: nothing typed before is remembered.
        page.takeRows(rows);
        for (int n = 1; n <= 2 * query.size(); ++n) {
            const auto length = n <= query.size() ? n : 2 * query.size() - n;
            given = false;
            const double start = wallSeconds();
            const double startOwn = threadSeconds();
            page.setSearchText(query.left(length));
            if (!given)
                waiting.exec();
            gui.push_back(threadSeconds() - startOwn);
            times.push_back(wallSeconds() - start);
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::printf("key %d (%s): %.2f ms, %d shown\n", n, qPrintable(query.left(length)),
                            times.back() * 1000, page.rows()->rowCount());
            shown = std::max(shown, page.rows()->rowCount());
        }
    }
    state.counters["median_ms"] = median(times) * 1000;
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end()) * 1000;
    state.counters["gui_median_ms"] = median(gui) * 1000;
    state.counters["gui_max_ms"] = *std::max_element(gui.begin(), gui.end()) * 1000;
    state.counters["rows"] = page.loadedRows().size();
    state.counters["most_shown"] = shown;
}

void keystroke(benchmark::State &state)
{
    typing(state, false);
}

void keystroke_sorted(benchmark::State &state)
{
    typing(state, true);
}

// Sorting the rows by one column of the table, as a click on its heading does (on a worker).
void sortBy(benchmark::State &state, const QString &key)
{
    const Rows &rows = loadedRows();
    const QList<TableColumn> columns = TransportHistoryPage::columns(QStringLiteral("PT"));
    const auto column
        = std::find_if(columns.begin(), columns.end(), [&](const TableColumn &c) { return c.key == key; });
    for (auto _ : state) {
        const QList<qsizetype> order = TransportHistoryPage::orderOf(
            rows, &*column, TableOrder::Direction::Ascending, QStringLiteral("PT"));
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rows"] = rows.size();
}

void sort_text(benchmark::State &state)
{
    sortBy(state, QStringLiteral("origin"));
}

void sort_date(benchmark::State &state)
{
    sortBy(state, QStringLiteral("loading"));
}

// The worst case of a text column: every row's text differs.
void sort_text_distinct(benchmark::State &state)
{
    QList<QString> texts;
    for (const Row &row : loadedRows())
        texts.append(row.value(u"Nome_Origem") + u' ' + row.value(u"Guia_Transporte"));
    std::reverse(texts.begin(), texts.end());
    const QCollator collator {QLocale(QStringLiteral("pt_PT"))};
    for (auto _ : state) {
        const QList<qsizetype> order = TableOrder::byText(texts, collator, TableOrder::Direction::Ascending);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rows"] = texts.size();
}

void takeRows(const Rows &rows)
{
    TransportHistoryPage page;
    page.configure({{{"Lingua", "PT"}}, true, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}, {}});
    page.takeRows(rows);
    benchmark::DoNotOptimize(page.rows()->rowCount());
}

void parse_rows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        HttpReply received = receivedReply();
        state.ResumeTiming();
        const Rows rows = readRows(std::move(received));
        benchmark::DoNotOptimize(rows.data());
    }
}

void take_rows(benchmark::State &state)
{
    for (auto _ : state)
        takeRows(loadedRows());
}

void assigned_take_rows(benchmark::State &state)
{
    for (auto _ : state)
        takeRows(assigned(loadedRows()));
}

BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(keystroke_sorted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(sort_text)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(sort_text_distinct)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(sort_date)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(parse_rows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(take_rows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(assigned_take_rows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Minor page faults of the calling thread so far: a fresh block of memory costs one a page on first use.
long threadFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The first and third quartiles of a run's figures.
std::pair<double, double> quartiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 4], values[values.size() * 3 / 4]};
}

// The ratios of the screen's work to reading the reply, over alternating runs, each pair in the same
// state: the reply's body copied out of the timing, then read, taken, and shaped and taken. Everything they
// start from is made before the first pair, and one pair runs untimed first.
void printRatios(int pairs)
{
    const bool trace = qEnvironmentVariableIsSet("BENCH_TRACE");
    std::vector<double> take, shapedTake, parse;
    std::vector<double> takeRatio, shapedRatio;
    std::vector<double> parseFaults, takeFaults;
    for (int i = -1; i < pairs; ++i) {
        HttpReply received = receivedReply();
        const long f0 = threadFaults();
        const double t0 = threadSeconds();
        {
            const Rows rows = readRows(std::move(received));
            benchmark::DoNotOptimize(rows.data());
        }
        const double t1 = threadSeconds();
        const long f1 = threadFaults();
        takeRows(loadedRows());
        const double t2 = threadSeconds();
        const long f2 = threadFaults();
        takeRows(assigned(loadedRows()));
        const double t3 = threadSeconds();
        const long f3 = threadFaults();
        if (trace)
            std::printf("pair %d: parse + rows %.1f ms (%ld page faults), take rows %.1f ms (%ld), "
                        "assignedRow + take rows %.1f ms (%ld)\n",
                        i, (t1 - t0) * 1000, f1 - f0, (t2 - t1) * 1000, f2 - f1, (t3 - t2) * 1000, f3 - f2);
        if (i < 0)
            continue;
        parse.push_back(t1 - t0);
        take.push_back(t2 - t1);
        shapedTake.push_back(t3 - t2);
        takeRatio.push_back((t2 - t1) / (t1 - t0));
        shapedRatio.push_back((t3 - t2) / (t1 - t0));
        parseFaults.push_back(double(f1 - f0));
        takeFaults.push_back(double(f2 - f1));
    }
    const auto [takeLow, takeHigh] = quartiles(takeRatio);
    const auto [shapedLow, shapedHigh] = quartiles(shapedRatio);
    std::printf("%d alternating pairs, medians: parse + rows %.1f ms (%.0f page faults); take rows %.1f ms "
                "(%.0f page faults)\n",
                pairs, median(parse) * 1000, median(parseFaults), median(take) * 1000, median(takeFaults));
    std::printf("take rows / parse + rows = %.2f (quartiles %.2f-%.2f); assignedRow + take rows %.1f ms, / "
                "parse + rows = %.2f (quartiles %.2f-%.2f); target at most 0.50\n",
                median(takeRatio), takeLow, takeHigh, median(shapedTake) * 1000, median(shapedRatio),
                shapedLow, shapedHigh);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The tables' remembered order and widths come from a store of the benchmark's own, never the user's.
    QTemporaryDir preferences;
    SettingsPreferences store(preferences.filePath(QStringLiteral("prefs.ini")));
    Preferences::setInstance(&store);
    benchmark::Initialize(&argc, argv);
    // The replies and the rows read from them are made once, before anything is timed.
    if (loadedRows(keystrokeRows).size() != keystrokeRows || loadedRows(takenRows).size() != takenRows) {
        std::fprintf(stderr, "the Agenda replies do not read as their rows\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printRatios(31);
    benchmark::Shutdown();
    return 0;
}
