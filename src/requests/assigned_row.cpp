#include "requests/assigned_row.h"

namespace {

// The first field that occurs in the row (even with an empty value), else the empty text.
QString firstPresent(const Row &row, QStringView field, QStringView standIn)
{
    if (row.contains(field))
        return row.value(field);
    return row.value(standIn);
}

} // namespace

Row assignedRow(const Row &row)
{
    // A copy shares the reply's texts; only the fields that change are the row's own.
    Row shaped = row;
    if (shaped.contains(u"Documento_Cliente"))
        shaped.remove(u"Documento_Cliente");
    shaped.insert(QStringLiteral("Cidade_Origem"), firstPresent(row, u"Cidade_Origem", u"Origem"));
    shaped.insert(QStringLiteral("Cidade_Destino"), firstPresent(row, u"Cidade_Destino", u"Destino"));
    shaped.insert(QStringLiteral("Tipo_Carga_Descricao"),
                  firstPresent(row, u"Tipo_Carga_Descricao", u"Tipo_Carga"));
    shaped.insert(QStringLiteral("Chave"), firstPresent(row, u"Chave", u"Matricula"));
    return shaped;
}
