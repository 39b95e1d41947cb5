// Exporting a long list to a spreadsheet file: 50,000 freights of the transport history as shown (the
// table's cells read from the screen's rows, then written), and 50,000 lines of money (three amounts, a
// day and a text each) written. "sheet" times taking the shown rows (their cells are read as the file is
// written), "history_cells" the reading of those cells alone, "csv" and "xlsx" the writing of a file;
// "history_csv" and "history_xlsx" both together, as an export of the history costs from the click to the
// file (target: 300 ms each). Both run on a worker in the program; the window's thread only copies the list
// of shown rows. A workbook's cells are read and prepared on a second thread while the rows before them are
// written: run pinned to one core and to two to see both.

#include "platform/preferences.h"
#include "transports/transport_history_page.h"
#include "ui/table_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int rowCount = 50000;

const Rows &freights()
{
    static const Rows rows = [] {
        static const char *const towns[]
            = {"Porto",  "Vila Nova de Gaia", "Braga",  "Guimarães", "Aveiro", "Évora",
               "Madrid", "A Coruña",          "Lisboa", "Sevilha"};
        static const char *const names[] = {"Conservas do Norte & Filhos, Lda", "Metalúrgica Lusa S.A.",
                                            "Frutas do Oeste", "Papel \"Ibérico\"", "=Vidros da Marinha"};
        static const char *const states[] = {"C", "P", "E", "T", "F"};
        Rows out;
        out.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i) {
            const QDate day = QDate(2026, 1, 1).addDays(i % 365);
            out.append(Row {{"Agenda", QString::number(100000 + i)},
                            {"Estado", QString::fromLatin1(states[i % 5])},
                            {"Guia_Transporte", QStringLiteral("CMR-%1").arg(i * 7)},
                            {"Pais_Origem", "PT"},
                            {"Cidade_Origem", QString::fromUtf8(towns[i % 10])},
                            {"Nome_Origem", QString::fromUtf8(names[i % 5])},
                            {"Data_Origem", day.toString(Qt::ISODate) + QStringLiteral("T08:30:00")},
                            {"Pais_Destino", "ES"},
                            {"Cidade_Destino", QString::fromUtf8(towns[(i + 3) % 10])},
                            {"Nome_Destino", QString::fromUtf8(names[(i + 2) % 5])},
                            {"Data_Destino", day.addDays(2).toString(Qt::ISODate)},
                            {"Tipo_Carga_Descricao", "Paletes"},
                            {"Quantidade", QStringLiteral("%1,5").arg(i % 24000)},
                            {"Chave", QStringLiteral("%1-AB-%2").arg(i % 90 + 10).arg(i % 80 + 10)},
                            {"Reboque", QStringLiteral("L-%1").arg(i % 500)}});
        }
        return out;
    }();
    return rows;
}

TransportHistoryPage &history()
{
    static TransportHistoryPage *page = [] {
        auto *made = new TransportHistoryPage;
        made->configure({{{"Lingua", "PT"}}, false, QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}, {}, {}});
        made->takeRows(freights());
        return made;
    }();
    return *page;
}

const TableSheet &moneySheet()
{
    static const TableSheet sheet = [] {
        using Kind = TableColumn::Kind;
        TableSheet out;
        out.columns = {{"Documento", Kind::Number}, {"Data", Kind::Date},     {"Descrição", Kind::Text},
                       {"Débito", Kind::Money},     {"Crédito", Kind::Money}, {"Saldo", Kind::Money}};
        out.cells.reserve(qsizetype(rowCount) * out.columns.size());
        for (int i = 0; i < rowCount; ++i) {
            out.cells
                += {{{}, QString::number(2000 + i)},
                    {{}, QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate)},
                    {QStringLiteral("Fatura FT 2026/%1").arg(i), {}},
                    {{},
                     i % 2 ? QStringLiteral("%1.%2").arg(1000 + i % 977).arg(i % 10000, 4, 10, QChar(u'0'))
                           : QString()},
                    {{}, i % 2 ? QString() : QStringLiteral("-%1.5000").arg(100 + i % 899)},
                    {{}, QStringLiteral("%1.0000").arg(qint64(i) * 1234567)}};
        }
        return out;
    }();
    return sheet;
}

const QLocale &portuguese()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Portugal);
    return locale;
}

void write(benchmark::State &state, const TableSheet &sheet, TableExport::Format format, const char *name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.") + TableExport::suffixOf(format));
    for (auto _ : state)
        TableExport::write(sheet, format, path, portuguese());
    state.counters["rows"] = double(sheet.rowCount());
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    // The last file written, kept for a look when BALIMOR_BENCH_KEEP names a folder.
    const QString keep = qEnvironmentVariable("BALIMOR_BENCH_KEEP");
    if (!keep.isEmpty()) {
        const QString kept
            = QDir(keep).filePath(QLatin1StringView(name) + u'.' + TableExport::suffixOf(format));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
}

void BM_Sheet(benchmark::State &state)
{
    TransportHistoryPage &page = history();
    for (auto _ : state)
        benchmark::DoNotOptimize(page.table()->sheet());
}

// Reading the shown rows' cells alone, as an export does before it writes them.
void BM_HistoryCells(benchmark::State &state)
{
    TransportHistoryPage &page = history();
    QList<TableSheet::Cell> cells;
    for (auto _ : state) {
        const TableSheet sheet = page.table()->sheet();
        for (qsizetype row = 0; row < sheet.rowCount(); ++row)
            sheet.readRow(row, cells);
        benchmark::DoNotOptimize(cells);
    }
}

void BM_HistoryCsv(benchmark::State &state)
{
    TransportHistoryPage &page = history();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    for (auto _ : state)
        TableExport::write(page.table()->sheet(), TableExport::Format::Csv, path, portuguese());
}

void BM_HistoryXlsx(benchmark::State &state)
{
    TransportHistoryPage &page = history();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    for (auto _ : state)
        TableExport::write(page.table()->sheet(), TableExport::Format::Xlsx, path, portuguese());
}

void BM_Csv(benchmark::State &state)
{
    static const TableSheet sheet = history().table()->sheet();
    write(state, sheet, TableExport::Format::Csv, "history");
}

void BM_Xlsx(benchmark::State &state)
{
    static const TableSheet sheet = history().table()->sheet();
    write(state, sheet, TableExport::Format::Xlsx, "history");
}

void BM_MoneyCsv(benchmark::State &state)
{
    write(state, moneySheet(), TableExport::Format::Csv, "money");
}

void BM_MoneyXlsx(benchmark::State &state)
{
    write(state, moneySheet(), TableExport::Format::Xlsx, "money");
}

BENCHMARK(BM_Sheet)->Name("sheet")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HistoryCells)->Name("history_cells")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Csv)->Name("csv")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Xlsx)->Name("xlsx")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HistoryCsv)->Name("history_csv")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HistoryXlsx)->Name("history_xlsx")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MoneyCsv)->Name("money_csv")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MoneyXlsx)->Name("money_xlsx")->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The table's remembered order and widths come from a store of the benchmark's own, never the user's.
    QTemporaryDir preferences;
    SettingsPreferences store(preferences.filePath(QStringLiteral("prefs.ini")));
    Preferences::setInstance(&store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
