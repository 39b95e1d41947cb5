#include "texts/finance_texts.h"

#include "core/language_code.h"
#include "texts/languages.h"

namespace {

constexpr std::array<const char16_t *, FinanceTexts::size> keyList {
    u"statement",   u"debt",  u"start",  u"end",     u"address", u"all",      u"search", u"date",
    u"description", u"debit", u"credit", u"balance", u"due",     u"document", u"amount", u"outstanding",
    u"copy",        u"empty", u"error",  u"retry",   u"denied",  u"dates",    u"back",
};

using Texts = TextTable::Entry<FinanceTexts::size>;
using Pair = TextTable::Entry<2>;
using Single = TextTable::Entry<1>;

// Keys: statement, debt, start, end, address, all, search, date, description, debit, credit, balance, due,
// document, amount, outstanding, copy, empty, error, retry, denied, dates, back.
constexpr Texts keyTexts[] = {
    {u"PT",
     {u"Conta corrente",
      u"Documentos em dívida",
      u"Início",
      u"Fim",
      u"Morada",
      u"Todas",
      u"Pesquisar",
      u"Data",
      u"Descrição",
      u"Débito",
      u"Crédito",
      u"Saldo",
      u"Vencimento",
      u"Documento",
      u"Valor",
      u"Em dívida",
      u"Ver segunda via",
      u"Não existem movimentos neste período.",
      u"Não foi possível consultar os dados.",
      u"Tentar novamente",
      u"Esta opção está disponível apenas para clientes de nível 7.",
      u"Indique um intervalo de datas válido.",
      u"Voltar"}},
    {u"ES",
     {u"Cuenta corriente",
      u"Documentos pendientes",
      u"Inicio",
      u"Fin",
      u"Dirección",
      u"Todas",
      u"Buscar",
      u"Fecha",
      u"Descripción",
      u"Débito",
      u"Crédito",
      u"Saldo",
      u"Vencimiento",
      u"Documento",
      u"Importe",
      u"Pendiente",
      u"Ver duplicado",
      u"No hay movimientos en este período.",
      u"No se han podido consultar los datos.",
      u"Reintentar",
      u"Esta opción solo está disponible para clientes de nivel 7.",
      u"Indique un intervalo de fechas válido.",
      u"Volver"}},
    {u"GL",
     {u"Conta corrente",
      u"Documentos pendentes",
      u"Inicio",
      u"Fin",
      u"Enderezo",
      u"Todos",
      u"Buscar",
      u"Data",
      u"Descrición",
      u"Débito",
      u"Crédito",
      u"Saldo",
      u"Vencemento",
      u"Documento",
      u"Importe",
      u"Pendente",
      u"Ver duplicado",
      u"Non hai movementos neste período.",
      u"Non foi posible consultar os datos.",
      u"Tentar de novo",
      u"Esta opción só está dispoñible para clientes de nivel 7.",
      u"Indique un intervalo de datas válido.",
      u"Volver"}},
    {u"CA",
     {u"Compte corrent",
      u"Documents pendents",
      u"Inici",
      u"Fi",
      u"Adreça",
      u"Totes",
      u"Cerca",
      u"Data",
      u"Descripció",
      u"Dèbit",
      u"Crèdit",
      u"Saldo",
      u"Venciment",
      u"Document",
      u"Import",
      u"Pendent",
      u"Mostra el duplicat",
      u"No hi ha moviments en aquest període.",
      u"No s'han pogut consultar les dades.",
      u"Torna-ho a provar",
      u"Aquesta opció només està disponible per a clients de nivell 7.",
      u"Indiqueu un interval de dates vàlid.",
      u"Torna"}},
    {u"EU",
     {u"Kontu korrontea",
      u"Ordaintzekoak",
      u"Hasiera",
      u"Amaiera",
      u"Helbidea",
      u"Guztiak",
      u"Bilatu",
      u"Data",
      u"Deskribapena",
      u"Zorra",
      u"Hartzekoa",
      u"Saldoa",
      u"Epemuga",
      u"Dokumentua",
      u"Zenbatekoa",
      u"Ordaintzeke",
      u"Ikusi kopia",
      u"Ez dago mugimendurik aldi honetan.",
      u"Ezin izan dira datuak kontsultatu.",
      u"Saiatu berriro",
      u"Aukera hau 7. mailako bezeroentzat soilik dago erabilgarri.",
      u"Adierazi data-tarte baliodun bat.",
      u"Itzuli"}},
    {u"NL",
     {u"Rekening-courant",
      u"Openstaande posten",
      u"Begin",
      u"Einde",
      u"Adres",
      u"Alle",
      u"Zoeken",
      u"Datum",
      u"Omschrijving",
      u"Debet",
      u"Credit",
      u"Saldo",
      u"Vervaldatum",
      u"Document",
      u"Bedrag",
      u"Openstaand",
      u"Kopie bekijken",
      u"Er zijn geen boekingen in deze periode.",
      u"De gegevens konden niet worden opgehaald.",
      u"Opnieuw proberen",
      u"Deze optie is alleen beschikbaar voor klanten van niveau 7.",
      u"Kies een geldige datumperiode.",
      u"Terug"}},
    {u"GA",
     {u"Cuntas reatha",
      u"Doiciméid gan íoc",
      u"Tús",
      u"Deireadh",
      u"Seoladh",
      u"Gach seoladh",
      u"Cuardaigh",
      u"Dáta",
      u"Cur síos",
      u"Dochar",
      u"Creidmheas",
      u"Iarmhéid",
      u"Dáta dlite",
      u"Doiciméad",
      u"Méid",
      u"Gan íoc",
      u"Féach ar chóip",
      u"Níl aon idirbhearta sa tréimhse seo.",
      u"Níorbh fhéidir na sonraí a fháil.",
      u"Triail arís",
      u"Níl an rogha seo ar fáil ach do chustaiméirí ar leibhéal 7.",
      u"Roghnaigh raon dátaí bailí.",
      u"Siar"}},
    {u"SV",
     {u"Kontoutdrag",
      u"Obetalda dokument",
      u"Start",
      u"Slut",
      u"Adress",
      u"Alla",
      u"Sök",
      u"Datum",
      u"Beskrivning",
      u"Debet",
      u"Kredit",
      u"Saldo",
      u"Förfallodatum",
      u"Dokument",
      u"Belopp",
      u"Obetalt",
      u"Visa kopia",
      u"Det finns inga transaktioner under den här perioden.",
      u"Det gick inte att hämta uppgifterna.",
      u"Försök igen",
      u"Det här alternativet är endast tillgängligt för kunder på nivå 7.",
      u"Välj ett giltigt datumintervall.",
      u"Tillbaka"}},
    {u"DA",
     {u"Kontoudtog",
      u"Ubetalte dokumenter",
      u"Start",
      u"Slut",
      u"Adresse",
      u"Alle",
      u"Søg",
      u"Dato",
      u"Beskrivelse",
      u"Debet",
      u"Kredit",
      u"Saldo",
      u"Forfaldsdato",
      u"Dokument",
      u"Beløb",
      u"Ubetalt",
      u"Vis kopi",
      u"Der er ingen posteringer i denne periode.",
      u"Dataene kunne ikke hentes.",
      u"Prøv igen",
      u"Denne mulighed er kun tilgængelig for kunder på niveau 7.",
      u"Vælg et gyldigt datointerval.",
      u"Tilbage"}},
    {u"FI",
     {u"Tiliote",
      u"Avoimet erät",
      u"Alku",
      u"Loppu",
      u"Osoite",
      u"Kaikki",
      u"Hae",
      u"Päivämäärä",
      u"Kuvaus",
      u"Debet",
      u"Kredit",
      u"Saldo",
      u"Eräpäivä",
      u"Asiakirja",
      u"Summa",
      u"Maksamatta",
      u"Näytä kopio",
      u"Tällä jaksolla ei ole tapahtumia.",
      u"Tietoja ei voitu hakea.",
      u"Yritä uudelleen",
      u"Tämä toiminto on vain tason 7 asiakkaiden käytettävissä.",
      u"Valitse kelvollinen aikaväli.",
      u"Takaisin"}},
    {u"NB",
     {u"Kontoutskrift",
      u"Ubetalte dokumenter",
      u"Start",
      u"Slutt",
      u"Adresse",
      u"Alle",
      u"Søk",
      u"Dato",
      u"Beskrivelse",
      u"Debet",
      u"Kredit",
      u"Saldo",
      u"Forfallsdato",
      u"Dokument",
      u"Beløp",
      u"Ubetalt",
      u"Vis kopi",
      u"Det finnes ingen posteringer i denne perioden.",
      u"Kunne ikke hente dataene.",
      u"Prøv igjen",
      u"Dette alternativet er bare tilgjengelig for kunder på nivå 7.",
      u"Velg et gyldig datointervall.",
      u"Tilbake"}},
    {u"GB",
     {u"Current account",
      u"Outstanding documents",
      u"Start",
      u"End",
      u"Address",
      u"All",
      u"Search",
      u"Date",
      u"Description",
      u"Debit",
      u"Credit",
      u"Balance",
      u"Due date",
      u"Document",
      u"Amount",
      u"Outstanding",
      u"View copy",
      u"There are no movements in this period.",
      u"Unable to retrieve the data.",
      u"Try again",
      u"This option is only available to level 7 customers.",
      u"Choose a valid date range.",
      u"Back"}},
    {u"FR",
     {u"Compte courant",
      u"Documents impayés",
      u"Début",
      u"Fin",
      u"Adresse",
      u"Toutes",
      u"Rechercher",
      u"Date",
      u"Description",
      u"Débit",
      u"Crédit",
      u"Solde",
      u"Échéance",
      u"Document",
      u"Montant",
      u"Restant dû",
      u"Voir le duplicata",
      u"Aucun mouvement sur cette période.",
      u"Impossible de consulter les données.",
      u"Réessayer",
      u"Cette option est réservée aux clients de niveau 7.",
      u"Indiquez une plage de dates valide.",
      u"Retour"}},
    {u"DE",
     {u"Kontokorrent",
      u"Offene Posten",
      u"Beginn",
      u"Ende",
      u"Adresse",
      u"Alle",
      u"Suchen",
      u"Datum",
      u"Beschreibung",
      u"Soll",
      u"Haben",
      u"Saldo",
      u"Fälligkeit",
      u"Beleg",
      u"Betrag",
      u"Offen",
      u"Duplikat anzeigen",
      u"In diesem Zeitraum gibt es keine Buchungen.",
      u"Die Daten konnten nicht abgerufen werden.",
      u"Erneut versuchen",
      u"Diese Option steht nur Kunden der Stufe 7 zur Verfügung.",
      u"Geben Sie einen gültigen Zeitraum an.",
      u"Zurück"}},
    {u"IT",
     {u"Conto corrente",
      u"Documenti insoluti",
      u"Inizio",
      u"Fine",
      u"Indirizzo",
      u"Tutti",
      u"Cerca",
      u"Data",
      u"Descrizione",
      u"Dare",
      u"Avere",
      u"Saldo",
      u"Scadenza",
      u"Documento",
      u"Importo",
      u"Da saldare",
      u"Visualizza copia",
      u"Nessun movimento in questo periodo.",
      u"Impossibile consultare i dati.",
      u"Riprova",
      u"Questa opzione è disponibile solo per i clienti di livello 7.",
      u"Inserisci un intervallo di date valido.",
      u"Indietro"}},
};

// (previous, not previous)
constexpr Pair balances[] = {
    {u"PT", {u"Saldo anterior", u"Saldo posterior"}},
    {u"BR", {u"Saldo anterior", u"Saldo posterior"}},
    {u"ES", {u"Saldo anterior", u"Saldo posterior"}},
    {u"GL", {u"Saldo anterior", u"Saldo posterior"}},
    {u"CA", {u"Saldo anterior", u"Saldo posterior"}},
    {u"EU", {u"Aurreko saldoa", u"Ondorengo saldoa"}},
    {u"NL", {u"Vorig saldo", u"Eindsaldo"}},
    {u"GA", {u"Iarmhéid roimhe seo", u"Iarmhéid deiridh"}},
    {u"SV", {u"Föregående saldo", u"Utgående saldo"}},
    {u"DA", {u"Tidligere saldo", u"Slutsaldo"}},
    {u"FI", {u"Edellinen saldo", u"Loppusaldo"}},
    {u"NB", {u"Forrige saldo", u"Sluttsaldo"}},
    {u"GB", {u"Previous balance", u"Closing balance"}},
    {u"US", {u"Previous balance", u"Closing balance"}},
    {u"FR", {u"Solde précédent", u"Solde final"}},
    {u"DE", {u"Vorheriger Saldo", u"Schlusssaldo"}},
    {u"IT", {u"Saldo precedente", u"Saldo finale"}},
};

// (statement, debt), for one line or document (French: also for none).
constexpr Pair singulars[] = {
    {u"PT", {u"movimento", u"documento"}},  {u"ES", {u"movimiento", u"documento"}},
    {u"GL", {u"movemento", u"documento"}},  {u"CA", {u"moviment", u"document"}},
    {u"EU", {u"mugimendu", u"dokumentu"}},  {u"NL", {u"boeking", u"document"}},
    {u"GA", {u"idirbheart", u"doiciméad"}}, {u"SV", {u"transaktion", u"dokument"}},
    {u"DA", {u"postering", u"dokument"}},   {u"FI", {u"tapahtuma", u"asiakirja"}},
    {u"NB", {u"postering", u"dokument"}},   {u"GB", {u"movement", u"document"}},
    {u"FR", {u"mouvement", u"document"}},   {u"DE", {u"Buchung", u"Beleg"}},
    {u"IT", {u"movimento", u"documento"}},
};

// (statement, debt), for any other count. Finnish counts take the partitive; Basque numerals the bare noun.
constexpr Pair plurals[] = {
    {u"PT", {u"movimentos", u"documentos"}},  {u"BR", {u"movimentos", u"documentos"}},
    {u"ES", {u"movimientos", u"documentos"}}, {u"GL", {u"movementos", u"documentos"}},
    {u"CA", {u"moviments", u"documents"}},    {u"EU", {u"mugimendu", u"dokumentu"}},
    {u"NL", {u"boekingen", u"documenten"}},   {u"GA", {u"idirbhearta", u"doiciméid"}},
    {u"SV", {u"transaktioner", u"dokument"}}, {u"DA", {u"posteringer", u"dokumenter"}},
    {u"FI", {u"tapahtumaa", u"asiakirjaa"}},  {u"NB", {u"posteringer", u"dokumenter"}},
    {u"GB", {u"movements", u"documents"}},    {u"US", {u"movements", u"documents"}},
    {u"FR", {u"mouvements", u"documents"}},   {u"DE", {u"Buchungen", u"Belege"}},
    {u"IT", {u"movimenti", u"documenti"}},
};

constexpr Single runnings[] = {
    {u"PT", {u"Saldo acumulado"}}, {u"BR", {u"Saldo acumulado"}},   {u"NL", {u"Lopend saldo"}},
    {u"GA", {u"Iarmhéid reatha"}}, {u"SV", {u"Löpande saldo"}},     {u"DA", {u"Løbende saldo"}},
    {u"FI", {u"Kertynyt saldo"}},  {u"NB", {u"Løpende saldo"}},     {u"GB", {u"Running balance"}},
    {u"US", {u"Running balance"}}, {u"ES", {u"Saldo acumulado"}},   {u"GL", {u"Saldo acumulado"}},
    {u"CA", {u"Saldo acumulat"}},  {u"EU", {u"Saldo metatua"}},     {u"FR", {u"Solde cumulé"}},
    {u"DE", {u"Laufender Saldo"}}, {u"IT", {u"Saldo progressivo"}},
};

} // namespace

const std::array<const char16_t *, FinanceTexts::size> &FinanceTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<FinanceTexts::size>> FinanceTexts::table()
{
    return keyTexts;
}

std::span<const TextTable::Entry<2>> FinanceTexts::balanceTable()
{
    return balances;
}

std::span<const TextTable::Entry<2>> FinanceTexts::singularTable()
{
    return singulars;
}

std::span<const TextTable::Entry<2>> FinanceTexts::pluralTable()
{
    return plurals;
}

std::span<const TextTable::Entry<1>> FinanceTexts::runningTable()
{
    return runnings;
}

QString FinanceTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QString FinanceTexts::code() const
{
    return languageCode(m_language);
}

QLocale FinanceTexts::locale() const
{
    return Languages::locale(code());
}

QString FinanceTexts::balance(bool previous) const
{
    const auto &pair = TextTable::select(balanceTable(), m_language, false);
    return QString::fromUtf16(pair.texts[previous ? 0 : 1]);
}

QString FinanceTexts::recordCount(bool debt, qint64 count) const
{
    const QString c = TextTable::lookupCode(m_language, true);
    const QString n = QString::number(count);
    if (c == u"FI" && count != 1)
        return n + (debt ? QStringLiteral(" asiakirjaa") : QStringLiteral(" tapahtumaa"));
    if (c == u"GA" && count != 1)
        return (debt ? QStringLiteral("Doiciméid: ") : QStringLiteral("Idirbhearta: ")) + n;
    // French takes the singular for zero as well as for one ("0 document").
    if (count == 1 || (count == 0 && c == u"FR")) {
        const auto &pair = TextTable::select(singularTable(), m_language, true);
        return n + u' ' + QString::fromUtf16(pair.texts[debt ? 1 : 0]);
    }
    return n + u' ' + records(debt);
}

QString FinanceTexts::records(bool debt) const
{
    return QString::fromUtf16(TextTable::select(pluralTable(), m_language, false).texts[debt ? 1 : 0]);
}

QString FinanceTexts::running() const
{
    return QString::fromUtf16(TextTable::select(runningTable(), m_language, false).texts[0]);
}
