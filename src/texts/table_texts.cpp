#include "texts/table_texts.h"

namespace {

constexpr std::array<const char16_t *, TableTexts::size> keyList {
    u"unloading", // heading of the day a freight is unloaded
    u"compact", // the density switch, while the rows are comfortable
    u"comfortable", // the density switch, while the rows are compact
    u"open", // the row menu
    u"copyNumber",
    u"copyRow",
    u"ascending", // what a screen reader hears of a sorted heading
    u"descending",
    u"unsorted", // what it hears of a heading that can sort, when the order is the service's
    u"moreFilters", // the switch that unfolds the filters above a table
};

constexpr std::array<TextTable::Entry<TableTexts::size>, 15> entries {{
    {u"PT",
     {u"Data de descarga", u"Linhas compactas", u"Linhas confortáveis", u"Abrir", u"Copiar número",
      u"Copiar linha", u"ordem crescente", u"ordem decrescente", u"ordenar", u"Mais filtros"}},
    {u"ES",
     {u"Fecha de descarga", u"Filas compactas", u"Filas amplias", u"Abrir", u"Copiar número", u"Copiar fila",
      u"orden ascendente", u"orden descendente", u"ordenar", u"Más filtros"}},
    {u"GL",
     {u"Data de descarga", u"Filas compactas", u"Filas amplas", u"Abrir", u"Copiar número", u"Copiar fila",
      u"orde ascendente", u"orde descendente", u"ordenar", u"Máis filtros"}},
    {u"EU",
     {u"Deskarga-data", u"Errenkada trinkoak", u"Errenkada zabalak", u"Ireki", u"Kopiatu zenbakia",
      u"Kopiatu errenkada", u"goranzko ordena", u"beheranzko ordena", u"ordenatu", u"Iragazki gehiago"}},
    {u"CA",
     {u"Data de descàrrega", u"Files compactes", u"Files àmplies", u"Obre", u"Copia el número", u"Copia la fila",
      u"ordre ascendent", u"ordre descendent", u"ordena", u"Més filtres"}},
    {u"GB",
     {u"Unloading date", u"Compact rows", u"Comfortable rows", u"Open", u"Copy number", u"Copy row",
      u"sorted ascending", u"sorted descending", u"sort", u"More filters"}},
    {u"FR",
     {u"Date de déchargement", u"Lignes compactes", u"Lignes aérées", u"Ouvrir", u"Copier le numéro",
      u"Copier la ligne", u"tri croissant", u"tri décroissant", u"trier", u"Plus de filtres"}},
    {u"DE",
     {u"Entladedatum", u"Kompakte Zeilen", u"Großzügige Zeilen", u"Öffnen", u"Nummer kopieren", u"Zeile kopieren",
      u"aufsteigend sortiert", u"absteigend sortiert", u"sortieren", u"Weitere Filter"}},
    {u"IT",
     {u"Data di scarico", u"Righe compatte", u"Righe ampie", u"Apri", u"Copia numero", u"Copia riga",
      u"ordine crescente", u"ordine decrescente", u"ordina", u"Altri filtri"}},
    {u"NL",
     {u"Losdatum", u"Compacte rijen", u"Ruime rijen", u"Openen", u"Nummer kopiëren", u"Rij kopiëren",
      u"oplopend gesorteerd", u"aflopend gesorteerd", u"sorteren", u"Meer filters"}},
    {u"GA",
     {u"Dáta díluchtaithe", u"Sraitheanna dlútha", u"Sraitheanna fairsinge", u"Oscail", u"Cóipeáil an uimhir",
      u"Cóipeáil an tsraith", u"in ord ardaitheach", u"in ord íslitheach", u"sórtáil", u"Tuilleadh scagairí"}},
    {u"SV",
     {u"Lossningsdatum", u"Kompakta rader", u"Luftiga rader", u"Öppna", u"Kopiera nummer", u"Kopiera rad",
      u"stigande ordning", u"fallande ordning", u"sortera", u"Fler filter"}},
    {u"DA",
     {u"Aflæsningsdato", u"Kompakte rækker", u"Luftige rækker", u"Åbn", u"Kopiér nummer", u"Kopiér række",
      u"stigende rækkefølge", u"faldende rækkefølge", u"sortér", u"Flere filtre"}},
    {u"FI",
     {u"Purkupäivä", u"Tiiviit rivit", u"Väljät rivit", u"Avaa", u"Kopioi numero", u"Kopioi rivi",
      u"nouseva järjestys", u"laskeva järjestys", u"lajittele", u"Lisää suodattimia"}},
    {u"NB",
     {u"Lossedato", u"Kompakte rader", u"Luftige rader", u"Åpne", u"Kopier nummer", u"Kopier rad",
      u"stigende rekkefølge", u"synkende rekkefølge", u"sorter", u"Flere filtre"}},
}};
static_assert(TextTable::complete(entries));

} // namespace

TableTexts::TableTexts(QString language)
    : m_language(std::move(language))
{
}

QString TableTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QVariantMap TableTexts::all() const
{
    QVariantMap texts;
    for (const char16_t *key : keyList) {
        const QString name = QString::fromUtf16(key);
        texts.insert(name, text(name));
    }
    return texts;
}

const std::array<const char16_t *, TableTexts::size> &TableTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<TableTexts::size>> TableTexts::table()
{
    return entries;
}
