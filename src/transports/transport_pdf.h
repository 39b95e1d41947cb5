#pragma once

#include "ui/pdf_pages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The printable page of one freight: its number in the title, the company, when it was made, and the
// detail screen's cards one under the other (summary, both places, quantities and documents, and the
// names of its attachments). Plain data in, plain data out.
namespace TransportPdf {

struct Field
{
    QString label;
    QString value;
};

struct Place
{
    QString heading; // "Origem", "Destino"
    QString name;
    QString country; // the two-letter code
    QString city;
    QString address;
    QString date;
    QList<Field> phones;
};

struct Input
{
    QString language;
    QString title; // "Transporte #41": the freight's number
    QString company;
    QList<Field> summary;
    Place origin;
    Place destination;
    QList<Field> measures;
    QString filesTitle; // "Anexos do frete"
    QStringList files; // the attachments' names, when the screen offers them
    QDateTime made;
};

PdfPages::Document document(const Input &input);

// The file name proposed for the page: "transporte-41.pdf".
QString fileName(const QString &transportWord, const QString &number);

} // namespace TransportPdf
