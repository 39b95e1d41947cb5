#include "texts/finance_table_texts.h"

namespace {

constexpr std::array<const char16_t *, FinanceTableTexts::size> keyList {
    u"serviceOrder", // the statement: its headings do not sort
    u"runningOrder", // the running balance of the outstanding documents: its heading does not sort
};

constexpr std::array<TextTable::Entry<FinanceTableTexts::size>, 15> entries {{
    {u"PT",
     {u"Ordem do serviço: o saldo acumulado segue a ordem dos movimentos",
      u"Não ordena: o saldo acumulado é calculado na ordem do serviço"}},
    {u"ES",
     {u"Orden del servicio: el saldo acumulado sigue el orden de los movimientos",
      u"No ordena: el saldo acumulado se calcula en el orden del servicio"}},
    {u"GL",
     {u"Orde do servizo: o saldo acumulado segue a orde dos movementos",
      u"Non ordena: o saldo acumulado calcúlase na orde do servizo"}},
    {u"EU",
     {u"Zerbitzuaren ordena: saldo metatuak mugimenduen ordenari jarraitzen dio",
      u"Ez da ordenatzen: saldo metatua zerbitzuaren ordenan kalkulatzen da"}},
    {u"CA",
     {u"Ordre del servei: el saldo acumulat segueix l'ordre dels moviments",
      u"No s'ordena: el saldo acumulat es calcula en l'ordre del servei"}},
    {u"GB",
     {u"Service order: the running balance follows the order of the movements",
      u"Does not sort: the running balance is computed in the service's order"}},
    {u"FR",
     {u"Ordre du service : le solde cumulé suit l'ordre des mouvements",
      u"Pas de tri : le solde cumulé est calculé dans l'ordre du service"}},
    {u"DE",
     {u"Reihenfolge des Dienstes: Der laufende Saldo folgt der Reihenfolge der Buchungen",
      u"Nicht sortierbar: Der laufende Saldo wird in der Reihenfolge des Dienstes berechnet"}},
    {u"IT",
     {u"Ordine del servizio: il saldo progressivo segue l'ordine dei movimenti",
      u"Non ordinabile: il saldo progressivo è calcolato nell'ordine del servizio"}},
    {u"NL",
     {u"Volgorde van de dienst: het lopende saldo volgt de volgorde van de boekingen",
      u"Sorteert niet: het lopende saldo wordt in de volgorde van de dienst berekend"}},
    {u"GA",
     {u"Ord na seirbhíse: leanann an t-iarmhéid reatha ord na n-idirbheart",
      u"Ní shórtáiltear é: ríomhtar an t-iarmhéid reatha in ord na seirbhíse"}},
    {u"SV",
     {u"Tjänstens ordning: det löpande saldot följer transaktionernas ordning",
      u"Sorteras inte: det löpande saldot beräknas i tjänstens ordning"}},
    {u"DA",
     {u"Tjenestens rækkefølge: den løbende saldo følger posteringernes rækkefølge",
      u"Sorteres ikke: den løbende saldo beregnes i tjenestens rækkefølge"}},
    {u"FI",
     {u"Palvelun järjestys: kertynyt saldo seuraa tapahtumien järjestystä",
      u"Ei lajittelua: kertynyt saldo lasketaan palvelun järjestyksessä"}},
    {u"NB",
     {u"Tjenestens rekkefølge: den løpende saldoen følger posteringenes rekkefølge",
      u"Sorteres ikke: den løpende saldoen beregnes i tjenestens rekkefølge"}},
}};
static_assert(TextTable::complete(entries));

} // namespace

FinanceTableTexts::FinanceTableTexts(QString language)
    : m_language(std::move(language))
{
}

QString FinanceTableTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

const std::array<const char16_t *, FinanceTableTexts::size> &FinanceTableTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<FinanceTableTexts::size>> FinanceTableTexts::table()
{
    return entries;
}
