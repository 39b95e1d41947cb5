#include "finance/finance_pdf.h"

#include "finance/current_account_rows.h"
#include "finance/finance_grid.h"
#include "finance/finance_page.h"
#include "texts/file_texts.h"
#include "texts/finance_texts.h"
#include "ui/saved_file.h"

namespace FinancePdf {

PdfPages::Document document(const Input &input)
{
    const FinanceTexts texts(input.language);
    const FileTexts files(input.language);
    PdfPages::Document doc;
    doc.title = texts.text(input.debt ? u"debt" : u"statement");
    const QString period = files.filled(u"period", {{u"start", input.start}, {u"end", input.end}});
    doc.details = {input.company, period, texts.text(u"address") + QStringLiteral(": ") + input.address,
                   FinancePage::countLineOf(input.language, input.debt, input.rows)};
    doc.made = files.filled(u"made", {{u"date", PdfPages::madeAt(input.made)}});
    doc.footer = doc.title + QStringLiteral(" · ") + period;

    PdfPages::Table table;
    const auto columns = FinanceGrid::columnsOf(input.debt);
    for (const FinanceGrid::Column &c : columns) {
        const QString heading = QStringView(c.key) == u"running" ? texts.running() : texts.text(c.key);
        table.columns.append({heading, c.width, c.numeric, false});
    }
    table.lines.reserve(input.rows.size());
    for (const Row &row : input.rows) {
        PdfPages::Line line;
        line.cells.reserve(qsizetype(columns.size()));
        for (const FinanceGrid::Column &c : columns)
            line.cells.append(FinanceGrid::cellText(row, c, input.language));
        line.bold = systemLine(row);
        table.lines.append(std::move(line));
    }
    doc.tables.append(std::move(table));
    return doc;
}

QString fileName(const QString &language, bool debt, const QString &start, const QString &end)
{
    return SavedFile::fileName({FinanceTexts(language).text(debt ? u"debt" : u"statement"), start, end},
                               QStringLiteral("pdf"));
}

} // namespace FinancePdf
