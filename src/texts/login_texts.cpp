#include "texts/login_texts.h"

namespace {

using Entry = TextTable::Entry<LoginTexts::size>;

constexpr std::array<Entry, 15> entries {{
    {u"PT",
     {u"Transportes", u"Entre com os seus dados de acesso", u"Utilizador", u"Senha", u"Mostrar senha",
      u"Ocultar senha", u"Entrar", u"Entrar com biometria", u"Identifique-se para entrar nos Transportes",
      u"Não foi possível usar a biometria.", u"Indique o utilizador e a senha.",
      u"Não foi possível entrar. Verifique os dados de acesso e a API.", u"Teste",
      u"A senha não foi guardada: nenhuma senha fica guardada para entrar com biometria."}},
    {u"ES",
     {u"Transportes", u"Inicie sesión con sus datos de acceso", u"Usuario", u"Contraseña",
      u"Mostrar contraseña", u"Ocultar contraseña", u"Iniciar sesión", u"Iniciar sesión con biometría",
      u"Identifíquese para iniciar sesión", u"No se ha podido usar la biometría.",
      u"Indique el usuario y la contraseña.",
      u"No se ha podido iniciar sesión. Compruebe sus datos de acceso y la dirección de la API.", u"Prueba",
      u"La contraseña no se ha guardado: no queda ninguna contraseña guardada para iniciar sesión con "
      u"biometría."}},
    {u"GL",
     {u"Transportes", u"Inicie sesión cos seus datos de acceso", u"Usuario", u"Contrasinal",
      u"Amosar contrasinal", u"Ocultar contrasinal", u"Iniciar sesión", u"Iniciar sesión con biometría",
      u"Identifíquese para iniciar sesión", u"Non foi posible usar a biometría.",
      u"Indique o usuario e o contrasinal.",
      u"Non foi posible iniciar sesión. Comprobe os datos de acceso e o enderezo da API.", u"Proba",
      u"O contrasinal non se gardou: non queda ningún contrasinal gardado para iniciar sesión con "
      u"biometría."}},
    {u"EU",
     {u"Garraioak", u"Hasi saioa zure sarbide-datuekin", u"Erabiltzailea", u"Pasahitza",
      u"Erakutsi pasahitza", u"Ezkutatu pasahitza", u"Hasi saioa", u"Hasi saioa biometriarekin",
      u"Egiaztatu zure identitatea saioa hasteko", u"Ezin izan da biometria erabili.",
      u"Idatzi erabiltzailea eta pasahitza.",
      u"Ezin izan da saioa hasi. Egiaztatu sarbide-datuak eta APIaren helbidea.", u"Proba",
      u"Pasahitza ez da gorde: ez da pasahitzik gordetzen biometriarekin saioa hasteko."}},
    {u"CA",
     {u"Transports", u"Inicieu la sessió amb les vostres dades d'accés", u"Usuari", u"Contrasenya",
      u"Mostra la contrasenya", u"Amaga la contrasenya", u"Inicia la sessió",
      u"Inicia la sessió amb biometria", u"Verifiqueu la vostra identitat per iniciar la sessió",
      u"No s'ha pogut utilitzar la biometria.", u"Indiqueu l'usuari i la contrasenya.",
      u"No s'ha pogut iniciar la sessió. Comproveu les dades d'accés i l'adreça de l'API.", u"Prova",
      u"La contrasenya no s'ha desat: no es conserva cap contrasenya per iniciar la sessió amb biometria."}},
    {u"GB",
     {u"Transport", u"Sign in with your access details", u"User name", u"Password", u"Show password",
      u"Hide password", u"Sign in", u"Sign in with biometrics", u"Verify your identity to sign in",
      u"Biometric authentication is unavailable.", u"Enter your user name and password.",
      u"Unable to sign in. Check your credentials and API address.", u"Test",
      u"The password was not saved: no password is kept for signing in with biometrics."}},
    {u"FR",
     {u"Transport", u"Connectez-vous avec vos identifiants", u"Nom d'utilisateur", u"Mot de passe",
      u"Afficher le mot de passe", u"Masquer le mot de passe", u"Se connecter", u"Se connecter par biométrie",
      u"Vérifiez votre identité pour vous connecter", u"L'authentification biométrique n'est pas disponible.",
      u"Saisissez votre nom d'utilisateur et votre mot de passe.",
      u"Connexion impossible. Vérifiez vos identifiants et l'adresse de l'API.", u"Test",
      u"Le mot de passe n'a pas été enregistré\u00A0: aucun mot de passe n'est conservé pour la "
      u"connexion par biométrie."}},
    {u"DE",
     {u"Transporte", u"Melden Sie sich mit Ihren Zugangsdaten an", u"Benutzername", u"Passwort",
      u"Passwort anzeigen", u"Passwort verbergen", u"Anmelden", u"Mit Biometrie anmelden",
      u"Bestätigen Sie Ihre Identität, um sich anzumelden",
      u"Die biometrische Anmeldung ist nicht verfügbar.", u"Geben Sie Benutzername und Passwort ein.",
      u"Anmeldung nicht möglich. Prüfen Sie Ihre Zugangsdaten und die API-Adresse.", u"Test",
      u"Das Passwort wurde nicht gespeichert: Für die Anmeldung mit Biometrie ist kein Passwort "
      u"hinterlegt."}},
    {u"IT",
     {u"Trasporti", u"Accedi con i tuoi dati di accesso", u"Nome utente", u"Password", u"Mostra password",
      u"Nascondi password", u"Accedi", u"Accedi con la biometria", u"Verifica la tua identità per accedere",
      u"Autenticazione biometrica non disponibile.", u"Inserisci nome utente e password.",
      u"Impossibile accedere. Verifica le credenziali e l'indirizzo dell'API.", u"Prova",
      u"La password non è stata salvata: nessuna password è conservata per l'accesso con la biometria."}},
    {u"NL",
     {u"Transport", u"Log in met uw toegangsgegevens", u"Gebruikersnaam", u"Wachtwoord", u"Wachtwoord tonen",
      u"Wachtwoord verbergen", u"Inloggen", u"Inloggen met biometrie",
      u"Bevestig uw identiteit om in te loggen", u"Biometrische verificatie is niet beschikbaar.",
      u"Vul uw gebruikersnaam en wachtwoord in.",
      u"Inloggen is niet gelukt. Controleer uw inloggegevens en het API-adres.", u"Test",
      u"Het wachtwoord is niet opgeslagen: er is geen wachtwoord bewaard om met biometrie in te loggen."}},
    {u"GA",
     {u"Iompar", u"Sínigh isteach le do shonraí rochtana", u"Ainm úsáideora", u"Pasfhocal",
      u"Taispeáin an pasfhocal", u"Folaigh an pasfhocal", u"Sínigh isteach",
      u"Sínigh isteach le bithmhéadracht", u"Deimhnigh d'aitheantas chun síniú isteach",
      u"Níl fíordheimhniú bithmhéadrach ar fáil.", u"Cuir isteach d'ainm úsáideora agus do phasfhocal.",
      u"Níorbh fhéidir síniú isteach. Seiceáil do dhintiúir agus seoladh an API.", u"Tástáil",
      u"Níor sábháladh an pasfhocal: níl aon phasfhocal coinnithe le síniú isteach le bithmhéadracht."}},
    {u"SV",
     {u"Transporter", u"Logga in med dina inloggningsuppgifter", u"Användarnamn", u"Lösenord",
      u"Visa lösenord", u"Dölj lösenord", u"Logga in", u"Logga in med biometri",
      u"Verifiera din identitet för att logga in", u"Biometrisk autentisering är inte tillgänglig.",
      u"Ange användarnamn och lösenord.",
      u"Det gick inte att logga in. Kontrollera dina inloggningsuppgifter och API-adressen.", u"Test",
      u"Lösenordet sparades inte: inget lösenord finns sparat för inloggning med biometri."}},
    {u"DA",
     {u"Transport", u"Log ind med dine adgangsoplysninger", u"Brugernavn", u"Adgangskode", u"Vis adgangskode",
      u"Skjul adgangskode", u"Log ind", u"Log ind med biometri", u"Bekræft din identitet for at logge ind",
      u"Biometrisk godkendelse er ikke tilgængelig.", u"Angiv brugernavn og adgangskode.",
      u"Det var ikke muligt at logge ind. Kontrollér dine adgangsoplysninger og API-adressen.", u"Test",
      u"Adgangskoden blev ikke gemt: der er ingen adgangskode gemt til login med biometri."}},
    {u"FI",
     {u"Kuljetukset", u"Kirjaudu sisään käyttäjätunnuksillasi", u"Käyttäjätunnus", u"Salasana",
      u"Näytä salasana", u"Piilota salasana", u"Kirjaudu sisään", u"Kirjaudu biometrisesti",
      u"Vahvista henkilöllisyytesi kirjautuaksesi sisään", u"Biometrinen tunnistus ei ole käytettävissä.",
      u"Anna käyttäjätunnus ja salasana.",
      u"Kirjautuminen epäonnistui. Tarkista käyttäjätunnuksesi ja API-osoite.", u"Testi",
      u"Salasanaa ei tallennettu: biometriseen kirjautumiseen ei ole tallennettu salasanaa."}},
    {u"NB",
     {u"Transport", u"Logg inn med tilgangsopplysningene dine", u"Brukernavn", u"Passord", u"Vis passord",
      u"Skjul passord", u"Logg inn", u"Logg inn med biometri", u"Bekreft identiteten din for å logge inn",
      u"Biometrisk autentisering er ikke tilgjengelig.", u"Skriv inn brukernavn og passord.",
      u"Kunne ikke logge inn. Kontroller påloggingsopplysningene og API-adressen.", u"Test",
      u"Passordet ble ikke lagret: ingen passord er lagret for innlogging med biometri."}},
}};
static_assert(TextTable::complete(entries));

// `failed` and `test` read the code as it is: without the alias, US has no entry and takes the fixed text.
QString extra(QStringView language, std::size_t index, const char16_t *fallback)
{
    const auto *e = TextTable::find(std::span<const Entry>(entries), TextTable::lookupCode(language, false));
    return QString::fromUtf16(e ? e->texts[index] : fallback);
}

} // namespace

LoginTexts::LoginTexts(QString language)
    : m_language(std::move(language))
{
}

QString LoginTexts::text(int index) const
{
    if (index < 0 || std::size_t(index) >= count)
        return {};
    return TextTable::textAt(table(), m_language, true, std::size_t(index));
}

QString LoginTexts::failed() const
{
    return extra(m_language, count, u"Unable to sign in.");
}

QString LoginTexts::test() const
{
    return extra(m_language, count + 1, u"Test");
}

QString LoginTexts::passwordNotSaved() const
{
    return TextTable::textAt(table(), m_language, true, count + 2);
}

std::span<const TextTable::Entry<LoginTexts::size>> LoginTexts::table()
{
    return entries;
}
