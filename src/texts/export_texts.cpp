#include "texts/export_texts.h"

#include <QStringList>

namespace {

constexpr std::array<const char16_t *, ExportTexts::size> keyList {
    u"export", // the toolbar button (its tooltip adds the key)
    u"title", // the save dialog's title
    u"csv", // the dialog's file types
    u"xlsx",
    u"done", // notifications: the file's name
    u"failed",
    u"keyExport", // the help's list of keys
    u"originCountry", // headings of the columns an export adds
    u"originCompany",
    u"destinationCountry",
    u"destinationCompany",
    u"assigned", // the words files are named with
    u"scheduled",
    u"history",
    u"freight",
    u"drafts",
    u"requests",
    u"statement",
    u"debt",
};

constexpr std::array<TextTable::Entry<ExportTexts::size>, 15> entries {{
    {u"PT",
     {u"Exportar", u"Exportar lista", u"Texto CSV", u"Livro do Excel", u"Lista exportada: %1",
      u"Não foi possível gravar o ficheiro %1.", u"Exportar a lista para uma folha de cálculo",
      u"País de origem", u"Empresa de origem", u"País de destino", u"Empresa de destino", u"atribuidos",
      u"agendados", u"historico", u"fretes", u"rascunhos", u"pedidos", u"extrato", u"pendentes"}},
    {u"ES",
     {u"Exportar", u"Exportar lista", u"Texto CSV", u"Libro de Excel", u"Lista exportada: %1",
      u"No se ha podido guardar el archivo %1.", u"Exportar la lista a una hoja de cálculo",
      u"País de origen", u"Empresa de origen", u"País de destino", u"Empresa de destino", u"asignados",
      u"programados", u"historial", u"portes", u"borradores", u"solicitudes", u"extracto", u"pendientes"}},
    {u"GL",
     {u"Exportar", u"Exportar lista", u"Texto CSV", u"Libro de Excel", u"Lista exportada: %1",
      u"Non se puido gardar o ficheiro %1.", u"Exportar a lista a unha folla de cálculo", u"País de orixe",
      u"Empresa de orixe", u"País de destino", u"Empresa de destino", u"asignados", u"programados",
      u"historial", u"portes", u"borradores", u"solicitudes", u"extracto", u"pendentes"}},
    {u"EU",
     {u"Esportatu", u"Esportatu zerrenda", u"CSV testua", u"Excel liburua", u"Zerrenda esportatuta: %1",
      u"Ezin izan da %1 fitxategia gorde.", u"Esportatu zerrenda kalkulu-orri batera",
      u"Jatorriko herrialdea", u"Jatorriko enpresa", u"Helmugako herrialdea", u"Helmugako enpresa",
      u"esleituak", u"programatuak", u"historia", u"garraioak", u"zirriborroak", u"eskaerak", u"laburpena",
      u"zorrak"}},
    {u"CA",
     {u"Exporta", u"Exporta la llista", u"Text CSV", u"Llibre de l'Excel", u"Llista exportada: %1",
      u"No s'ha pogut desar el fitxer %1.", u"Exporta la llista a un full de càlcul", u"País d'origen",
      u"Empresa d'origen", u"País de destinació", u"Empresa de destinació", u"assignats", u"programats",
      u"historial", u"ports", u"esborranys", u"sollicituds", u"extracte", u"pendents"}},
    {u"GB",
     {u"Export", u"Export list", u"CSV text", u"Excel workbook", u"List exported: %1",
      u"Could not save the file %1.", u"Export the list to a spreadsheet", u"Origin country",
      u"Origin company", u"Destination country", u"Destination company", u"assigned", u"scheduled",
      u"history", u"freight", u"drafts", u"requests", u"statement", u"outstanding"}},
    {u"FR",
     {u"Exporter", u"Exporter la liste", u"Texte CSV", u"Classeur Excel", u"Liste exportée : %1",
      u"Impossible d'enregistrer le fichier %1.", u"Exporter la liste vers un tableur", u"Pays d'origine",
      u"Entreprise d'origine", u"Pays de destination", u"Entreprise de destination", u"attribues",
      u"planifies", u"historique", u"frets", u"brouillons", u"demandes", u"releve", u"impayes"}},
    {u"DE",
     {u"Exportieren", u"Liste exportieren", u"CSV-Text", u"Excel-Arbeitsmappe", u"Liste exportiert: %1",
      u"Die Datei %1 konnte nicht gespeichert werden.", u"Die Liste in eine Tabellenkalkulation exportieren",
      u"Land des Ladeorts", u"Firma am Ladeort", u"Land des Entladeorts", u"Firma am Entladeort",
      u"zugewiesen", u"geplant", u"verlauf", u"frachten", u"entwuerfe", u"anfragen", u"kontoauszug",
      u"offeneposten"}},
    {u"IT",
     {u"Esporta", u"Esporta elenco", u"Testo CSV", u"Cartella di lavoro Excel", u"Elenco esportato: %1",
      u"Impossibile salvare il file %1.", u"Esporta l'elenco in un foglio di calcolo", u"Paese di origine",
      u"Azienda di origine", u"Paese di destinazione", u"Azienda di destinazione", u"assegnati",
      u"programmati", u"storico", u"trasporti", u"bozze", u"richieste", u"estratto", u"insoluti"}},
    {u"NL",
     {u"Exporteren", u"Lijst exporteren", u"CSV-tekst", u"Excel-werkmap", u"Lijst geëxporteerd: %1",
      u"Het bestand %1 kon niet worden opgeslagen.", u"De lijst naar een spreadsheet exporteren",
      u"Land van herkomst", u"Bedrijf van herkomst", u"Land van bestemming", u"Bedrijf van bestemming",
      u"toegewezen", u"gepland", u"geschiedenis", u"vrachten", u"concepten", u"aanvragen", u"afschrift",
      u"openstaand"}},
    {u"GA",
     {u"Easpórtáil", u"Easpórtáil an liosta", u"Téacs CSV", u"Leabhar oibre Excel",
      u"Liosta easpórtáilte: %1", u"Níorbh fhéidir an comhad %1 a shábháil.",
      u"Easpórtáil an liosta chuig scarbhileog", u"Tír an bhunphointe", u"Comhlacht an bhunphointe",
      u"Tír an chinn scríbe", u"Comhlacht an chinn scríbe", u"sannta", u"sceidealta", u"stair", u"lastai",
      u"dreachtai", u"iarratais", u"raiteas", u"neamhioctha"}},
    {u"SV",
     {u"Exportera", u"Exportera listan", u"CSV-text", u"Excel-arbetsbok", u"Listan exporterad: %1",
      u"Det gick inte att spara filen %1.", u"Exportera listan till ett kalkylblad", u"Ursprungsland",
      u"Företag vid ursprung", u"Destinationsland", u"Företag vid destination", u"tilldelade", u"planerade",
      u"historik", u"frakter", u"utkast", u"forfragningar", u"kontoutdrag", u"obetalda"}},
    {u"DA",
     {u"Eksportér", u"Eksportér listen", u"CSV-tekst", u"Excel-projektmappe", u"Listen er eksporteret: %1",
      u"Filen %1 kunne ikke gemmes.", u"Eksportér listen til et regneark", u"Afsendelsesland",
      u"Virksomhed på afsendelsesstedet", u"Destinationsland", u"Virksomhed på destinationen", u"tildelte",
      u"planlagte", u"historik", u"fragt", u"kladder", u"anmodninger", u"kontoudtog", u"udestaaende"}},
    {u"FI",
     {u"Vie tiedostoon", u"Vie luettelo tiedostoon", u"CSV-teksti", u"Excel-työkirja", u"Luettelo viety: %1",
      u"Tiedostoa %1 ei voitu tallentaa.", u"Vie luettelo taulukkolaskentaan", u"Lähtömaa",
      u"Lähtöpaikan yritys", u"Määränpään maa", u"Määränpään yritys", u"osoitetut", u"aikataulutetut",
      u"historia", u"rahdit", u"luonnokset", u"pyynnot", u"tiliote", u"avoimet"}},
    {u"NB",
     {u"Eksporter", u"Eksporter listen", u"CSV-tekst", u"Excel-arbeidsbok", u"Listen er eksportert: %1",
      u"Kunne ikke lagre filen %1.", u"Eksporter listen til et regneark", u"Avgangsland",
      u"Firma på avgangsstedet", u"Bestemmelsesland", u"Firma på bestemmelsesstedet", u"tildelte",
      u"planlagte", u"historikk", u"frakt", u"utkast", u"foresporsler", u"kontoutskrift", u"utestaende"}},
}};
static_assert(TextTable::complete(entries));

} // namespace

ExportTexts::ExportTexts(QString language)
    : m_language(std::move(language))
{
}

QString ExportTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QVariantMap ExportTexts::all() const
{
    QVariantMap texts;
    for (const char16_t *key : {u"export", u"title", u"csv", u"xlsx"})
        texts.insert(QString::fromUtf16(key), text(key));
    return texts;
}

const QStringList &ExportTexts::fileWords()
{
    static const QStringList words {QStringLiteral("assigned"),  QStringLiteral("scheduled"),
                                    QStringLiteral("history"),   QStringLiteral("freight"),
                                    QStringLiteral("drafts"),    QStringLiteral("requests"),
                                    QStringLiteral("statement"), QStringLiteral("debt")};
    return words;
}

const std::array<const char16_t *, ExportTexts::size> &ExportTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<ExportTexts::size>> ExportTexts::table()
{
    return entries;
}
