#include "texts/client_settings_texts.h"

namespace {

constexpr std::array<TextTable::Entry<ClientSettingsTexts::size>, 15> entries {{
    {u"PT",
     {u"Guardar", u"Idioma", u"Entrada com biometria", u"Face ID, Touch ID ou impressão digital",
      u"Pedir ao abrir", u"Iniciar a autenticação automaticamente", u"Atualizações",
      u"Avisar quando existir uma nova versão"}},
    {u"ES",
     {u"Guardar", u"Idioma", u"Inicio de sesión biométrico", u"Face ID, Touch ID o huella digital",
      u"Solicitar al abrir", u"Iniciar la autenticación automáticamente", u"Actualizaciones",
      u"Avisar cuando haya una nueva versión"}},
    {u"GL",
     {u"Gardar", u"Idioma", u"Inicio de sesión biométrico", u"Face ID, Touch ID ou pegada dixital",
      u"Solicitar ao abrir", u"Iniciar a autenticación automaticamente", u"Actualizacións",
      u"Avisar cando exista unha nova versión"}},
    {u"EU",
     {u"Gorde", u"Hizkuntza", u"Saio-hasiera biometrikoa", u"Face ID, Touch ID edo hatz-marka",
      u"Eskatu irekitzean", u"Hasi autentifikazioa automatikoki", u"Eguneratzeak",
      u"Jakinarazi bertsio berri bat dagoenean"}},
    {u"CA",
     {u"Desa", u"Idioma", u"Inici de sessió biomètric", u"Face ID, Touch ID o empremta digital",
      u"Demana-ho en obrir", u"Inicia l'autenticació automàticament", u"Actualitzacions",
      u"Avisa quan hi hagi una versió nova"}},
    {u"GB",
     {u"Save", u"Language", u"Biometric login", u"Face ID, Touch ID or fingerprint", u"Ask on opening",
      u"Start authentication automatically", u"Updates", u"Notify when a new version is available"}},
    {u"FR",
     {u"Enregistrer", u"Langue", u"Connexion biométrique", u"Face ID, Touch ID ou empreinte digitale",
      u"Demander à l'ouverture", u"Lancer l'authentification automatiquement", u"Mises à jour",
      u"Prévenir lorsqu'une nouvelle version est disponible"}},
    {u"DE",
     {u"Speichern", u"Sprache", u"Biometrische Anmeldung", u"Face ID, Touch ID oder Fingerabdruck",
      u"Beim Öffnen fragen", u"Authentifizierung automatisch starten", u"Updates",
      u"Benachrichtigen, wenn eine neue Version verfügbar ist"}},
    {u"IT",
     {u"Salva", u"Lingua", u"Accesso biometrico", u"Face ID, Touch ID o impronta digitale",
      u"Chiedi all'apertura", u"Avvia l'autenticazione automaticamente", u"Aggiornamenti",
      u"Avvisa quando è disponibile una nuova versione"}},
    {u"NL",
     {u"Opslaan", u"Taal", u"Biometrisch inloggen", u"Face ID, Touch ID of vingerafdruk",
      u"Vragen bij openen", u"Verificatie automatisch starten", u"Updates",
      u"Melden wanneer er een nieuwe versie beschikbaar is"}},
    {u"GA",
     {u"Sábháil", u"Teanga", u"Síniú isteach bithmhéadrach", u"Face ID, Touch ID nó méarlorg",
      u"Iarr nuair a osclaítear an aip", u"Tosaigh an fíordheimhniú go huathoibríoch", u"Nuashonruithe",
      u"Cuir in iúl nuair a bhíonn leagan nua ar fáil"}},
    {u"SV",
     {u"Spara", u"Språk", u"Biometrisk inloggning", u"Face ID, Touch ID eller fingeravtryck",
      u"Fråga vid start", u"Starta autentiseringen automatiskt", u"Uppdateringar",
      u"Meddela när en ny version finns"}},
    {u"DA",
     {u"Gem", u"Sprog", u"Biometrisk login", u"Face ID, Touch ID eller fingeraftryk", u"Spørg ved åbning",
      u"Start godkendelse automatisk", u"Opdateringer", u"Giv besked, når der er en ny version"}},
    {u"FI",
     {u"Tallenna", u"Kieli", u"Biometrinen kirjautuminen", u"Face ID, Touch ID tai sormenjälki",
      u"Kysy avattaessa", u"Aloita tunnistus automaattisesti", u"Päivitykset",
      u"Ilmoita, kun uusi versio on saatavilla"}},
    {u"NB",
     {u"Lagre", u"Språk", u"Biometrisk pålogging", u"Face ID, Touch ID eller fingeravtrykk",
      u"Spør ved åpning", u"Start autentisering automatisk", u"Oppdateringer",
      u"Varsle når en ny versjon er tilgjengelig"}},
}};
static_assert(TextTable::complete(entries));

} // namespace

ClientSettingsTexts::ClientSettingsTexts(QString language)
    : m_language(std::move(language))
{
}

QString ClientSettingsTexts::text(int index) const
{
    if (index < 0)
        return {};
    return TextTable::textAt(table(), m_language, true, std::size_t(index));
}

std::span<const TextTable::Entry<ClientSettingsTexts::size>> ClientSettingsTexts::table()
{
    return entries;
}
