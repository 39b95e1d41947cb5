#pragma once

#include "core/text_map.h"
#include "ui/pdf_pages.h"

#include <QDateTime>
#include <QString>

// The printable pages of the current account or of the outstanding documents: the company, the period
// and the address searched, when they were made, and the lines found as the finance table shows them
// (its columns and headings, money in the language's format and right-aligned, balance lines in bold).
// Plain data in, plain data out: it is made on a worker of the thread pool.
namespace FinancePdf {

struct Input
{
    Rows rows; // the lines found, in the order shown
    bool debt = false;
    QString language; // as the session holds it
    QString company; // the session's name of the partner
    QString start; // the period searched, as ISO dates
    QString end;
    QString address; // the address searched, as the address choice shows it
    QDateTime made;
};

PdfPages::Document document(const Input &input);

// The file name proposed for the pages: the screen's title and the period, "conta-corrente-2026-09-16-
// 2026-12-17.pdf".
QString fileName(const QString &language, bool debt, const QString &start, const QString &end);

} // namespace FinancePdf
