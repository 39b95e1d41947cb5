#include "texts/file_texts.h"

#include <algorithm>

namespace {

constexpr std::array<const char16_t *, FileTexts::size> keyList {
    u"print", // the toolbar button that makes the printable pages
    u"pdfTitle", // the title of the save dialog of the pages
    u"pdfFiles", // the name filter of that dialog
    u"made", // the line on the pages that says when they were made
    u"period", // the period of a statement on its pages
    u"preparing", // while the pages are being made
    u"writeFailed",
    u"openFailed", // the pages were saved but no viewer took them
    u"saveAs", // an attachment's button in the attachments sheet
    u"downloading", u"saved", u"downloadFailed", u"cancel", u"cancelled",
};

constexpr std::array<TextTable::Entry<FileTexts::size>, 15> entries {{
    {u"PT",
     {u"Imprimir em PDF", u"Guardar o PDF", u"Ficheiros PDF", u"Impresso em {date}",
      u"Período: {start} – {end}", u"A preparar o PDF…", u"Não foi possível gravar o ficheiro.",
      u"O ficheiro foi guardado, mas não foi possível abri-lo.", u"Guardar como…", u"A transferir {name}…",
      u"Guardado: {name}", u"Não foi possível transferir o ficheiro. Nada foi guardado.", u"Cancelar",
      u"Transferência cancelada. Nada foi guardado."}},
    {u"ES",
     {u"Imprimir en PDF", u"Guardar el PDF", u"Archivos PDF", u"Impreso el {date}",
      u"Periodo: {start} – {end}", u"Preparando el PDF…", u"No se ha podido guardar el archivo.",
      u"El archivo se ha guardado, pero no se ha podido abrir.", u"Guardar como…", u"Descargando {name}…",
      u"Guardado: {name}", u"No se ha podido descargar el archivo. No se ha guardado nada.", u"Cancelar",
      u"Descarga cancelada. No se ha guardado nada."}},
    {u"GL",
     {u"Imprimir en PDF", u"Gardar o PDF", u"Ficheiros PDF", u"Impreso o {date}", u"Período: {start} – {end}",
      u"Preparando o PDF…", u"Non foi posible gardar o ficheiro.",
      u"O ficheiro gardouse, pero non foi posible abrilo.", u"Gardar como…", u"Descargando {name}…",
      u"Gardado: {name}", u"Non foi posible descargar o ficheiro. Non se gardou nada.", u"Cancelar",
      u"Descarga cancelada. Non se gardou nada."}},
    {u"EU",
     {u"Inprimatu PDFn", u"Gorde PDFa", u"PDF fitxategiak", u"Inprimatze-data: {date}",
      u"Epea: {start} – {end}", u"PDFa prestatzen…", u"Ezin izan da fitxategia gorde.",
      u"Fitxategia gorde da, baina ezin izan da ireki.", u"Gorde honela…", u"{name} deskargatzen…",
      u"Gordeta: {name}", u"Ezin izan da fitxategia deskargatu. Ez da ezer gorde.", u"Utzi",
      u"Deskarga bertan behera utzi da. Ez da ezer gorde."}},
    {u"CA",
     {u"Imprimeix en PDF", u"Desa el PDF", u"Fitxers PDF", u"Imprès el {date}", u"Període: {start} – {end}",
      u"S'està preparant el PDF…", u"No s'ha pogut desar el fitxer.",
      u"S'ha desat el fitxer, però no s'ha pogut obrir.", u"Desa com a…", u"S'està baixant {name}…",
      u"Desat: {name}", u"No s'ha pogut baixar el fitxer. No s'ha desat res.", u"Cancel·la",
      u"S'ha cancel·lat la baixada. No s'ha desat res."}},
    {u"GB",
     {u"Print to PDF", u"Save the PDF", u"PDF files", u"Printed on {date}", u"Period: {start} – {end}",
      u"Preparing the PDF…", u"The file could not be saved.", u"The file was saved but could not be opened.",
      u"Save as…", u"Downloading {name}…", u"Saved: {name}",
      u"The file could not be downloaded. Nothing was saved.", u"Cancel",
      u"Download cancelled. Nothing was saved."}},
    {u"FR",
     {u"Imprimer en PDF", u"Enregistrer le PDF", u"Fichiers PDF", u"Imprimé le {date}",
      u"Période : {start} – {end}", u"Préparation du PDF…", u"Impossible d'enregistrer le fichier.",
      u"Le fichier a été enregistré, mais n'a pas pu être ouvert.", u"Enregistrer sous…",
      u"Téléchargement de {name}…", u"Enregistré : {name}",
      u"Impossible de télécharger le fichier. Rien n'a été enregistré.", u"Annuler",
      u"Téléchargement annulé. Rien n'a été enregistré."}},
    {u"DE",
     {u"Als PDF drucken", u"PDF speichern", u"PDF-Dateien", u"Gedruckt am {date}",
      u"Zeitraum: {start} – {end}", u"PDF wird erstellt…", u"Die Datei konnte nicht gespeichert werden.",
      u"Die Datei wurde gespeichert, konnte aber nicht geöffnet werden.", u"Speichern unter…",
      u"{name} wird heruntergeladen…", u"Gespeichert: {name}",
      u"Die Datei konnte nicht heruntergeladen werden. Es wurde nichts gespeichert.", u"Abbrechen",
      u"Herunterladen abgebrochen. Es wurde nichts gespeichert."}},
    {u"IT",
     {u"Stampa in PDF", u"Salva il PDF", u"File PDF", u"Stampato il {date}", u"Periodo: {start} – {end}",
      u"Preparazione del PDF…", u"Impossibile salvare il file.",
      u"Il file è stato salvato, ma non è stato possibile aprirlo.", u"Salva con nome…",
      u"Download di {name}…", u"Salvato: {name}",
      u"Impossibile scaricare il file. Non è stato salvato nulla.", u"Annulla",
      u"Download annullato. Non è stato salvato nulla."}},
    {u"NL",
     {u"Afdrukken als PDF", u"PDF opslaan", u"PDF-bestanden", u"Afgedrukt op {date}",
      u"Periode: {start} – {end}", u"PDF voorbereiden…", u"Het bestand kon niet worden opgeslagen.",
      u"Het bestand is opgeslagen, maar kon niet worden geopend.", u"Opslaan als…", u"{name} downloaden…",
      u"Opgeslagen: {name}", u"Het bestand kon niet worden gedownload. Er is niets opgeslagen.", u"Annuleren",
      u"Download geannuleerd. Er is niets opgeslagen."}},
    {u"GA",
     {u"Priontáil go PDF", u"Sábháil an PDF", u"Comhaid PDF", u"Priontáilte ar {date}",
      u"Tréimhse: {start} – {end}", u"An PDF á ullmhú…", u"Níorbh fhéidir an comhad a shábháil.",
      u"Sábháladh an comhad, ach níorbh fhéidir é a oscailt.", u"Sábháil mar…", u"{name} á íoslódáil…",
      u"Sábháilte: {name}", u"Níorbh fhéidir an comhad a íoslódáil. Níor sábháladh aon rud.", u"Cealaigh",
      u"Cealaíodh an íoslódáil. Níor sábháladh aon rud."}},
    {u"SV",
     {u"Skriv ut som PDF", u"Spara PDF-filen", u"PDF-filer", u"Utskriven {date}", u"Period: {start} – {end}",
      u"Förbereder PDF-filen…", u"Filen kunde inte sparas.", u"Filen sparades men kunde inte öppnas.",
      u"Spara som…", u"Hämtar {name}…", u"Sparad: {name}", u"Filen kunde inte hämtas. Inget sparades.",
      u"Avbryt", u"Hämtningen avbröts. Inget sparades."}},
    {u"DA",
     {u"Udskriv som PDF", u"Gem PDF-filen", u"PDF-filer", u"Udskrevet {date}", u"Periode: {start} – {end}",
      u"Forbereder PDF-filen…", u"Filen kunne ikke gemmes.", u"Filen blev gemt, men kunne ikke åbnes.",
      u"Gem som…", u"Henter {name}…", u"Gemt: {name}", u"Filen kunne ikke hentes. Intet blev gemt.",
      u"Annuller", u"Hentningen blev annulleret. Intet blev gemt."}},
    {u"FI",
     {u"Tulosta PDF-tiedostoksi", u"Tallenna PDF", u"PDF-tiedostot", u"Tulostettu {date}",
      u"Ajanjakso: {start} – {end}", u"Valmistellaan PDF-tiedostoa…", u"Tiedostoa ei voitu tallentaa.",
      u"Tiedosto tallennettiin, mutta sitä ei voitu avata.", u"Tallenna nimellä…", u"Ladataan {name}…",
      u"Tallennettu: {name}", u"Tiedostoa ei voitu ladata. Mitään ei tallennettu.", u"Peruuta",
      u"Lataus peruttiin. Mitään ei tallennettu."}},
    {u"NB",
     {u"Skriv ut som PDF", u"Lagre PDF-filen", u"PDF-filer", u"Skrevet ut {date}",
      u"Periode: {start} – {end}", u"Forbereder PDF-filen…", u"Filen kunne ikke lagres.",
      u"Filen ble lagret, men kunne ikke åpnes.", u"Lagre som…", u"Laster ned {name}…", u"Lagret: {name}",
      u"Filen kunne ikke lastes ned. Ingenting ble lagret.", u"Avbryt",
      u"Nedlastingen ble avbrutt. Ingenting ble lagret."}},
}};

static_assert(TextTable::complete(entries), "every language lists every file text");

} // namespace

FileTexts::FileTexts(QString language)
    : m_language(std::move(language))
{
}

QString FileTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QString FileTexts::filled(QStringView key,
                          std::initializer_list<std::pair<QStringView, QString>> values) const
{
    const QString pattern = text(key);
    QString out;
    qsizetype from = 0;
    while (from < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(u'}', open);
        if (close < 0) {
            out += QStringView(pattern).mid(from);
            break;
        }
        out += QStringView(pattern).mid(from, open - from);
        const QStringView name = QStringView(pattern).mid(open + 1, close - open - 1);
        const auto *value
            = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == name; });
        out += value != values.end() ? value->second : pattern.mid(open, close - open + 1);
        from = close + 1;
    }
    return out;
}

QVariantMap FileTexts::all() const
{
    QVariantMap out;
    for (const char16_t *key : keyList)
        out.insert(QString::fromUtf16(key), text(key));
    return out;
}

const std::array<const char16_t *, FileTexts::size> &FileTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<FileTexts::size>> FileTexts::table()
{
    return entries;
}
