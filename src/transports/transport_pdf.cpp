#include "transports/transport_pdf.h"

#include "texts/file_texts.h"
#include "ui/saved_file.h"

namespace TransportPdf {

namespace {

PdfPages::Table fields(const QString &title, const QList<Field> &list)
{
    PdfPages::Table table;
    table.title = title;
    table.headings = false;
    table.shaded = false;
    // The label in two fifths of the width and muted, the value in the rest, as on screen.
    table.columns = {{{}, 2, false, true}, {{}, 3, false, false}};
    for (const Field &f : list)
        table.lines.append({{f.label, f.value.isEmpty() ? QStringLiteral("—") : f.value}, false});
    return table;
}

PdfPages::Table place(const Place &p)
{
    PdfPages::Table table;
    table.title = p.heading;
    table.headings = false;
    table.shaded = false;
    table.columns = {{{}, 1, false, false}};
    table.lines.append({{p.name}, true});
    const QString code = p.country.trimmed().toUpper();
    table.lines.append({{code.isEmpty() ? p.city : code + QStringLiteral(" · ") + p.city}, false});
    if (!p.address.isEmpty())
        table.lines.append({{p.address}, false});
    table.lines.append({{p.date}, false});
    for (const Field &phone : p.phones)
        table.lines.append({{phone.label + QStringLiteral(": ") + phone.value}, false});
    return table;
}

} // namespace

PdfPages::Document document(const Input &input)
{
    PdfPages::Document doc;
    doc.title = input.title;
    doc.details = {input.company};
    doc.made = FileTexts(input.language).filled(u"made", {{u"date", PdfPages::madeAt(input.made)}});
    doc.footer = input.title;
    doc.tables.append(fields({}, input.summary));
    doc.tables.append(place(input.origin));
    doc.tables.append(place(input.destination));
    doc.tables.append(fields({}, input.measures));
    if (!input.files.isEmpty()) {
        PdfPages::Table files;
        files.title = input.filesTitle;
        files.headings = false;
        files.shaded = false;
        files.columns = {{{}, 1, false, false}};
        for (const QString &name : input.files)
            files.lines.append({{name}, false});
        doc.tables.append(std::move(files));
    }
    return doc;
}

QString fileName(const QString &transportWord, const QString &number)
{
    return SavedFile::fileName({transportWord, number}, QStringLiteral("pdf"));
}

} // namespace TransportPdf
