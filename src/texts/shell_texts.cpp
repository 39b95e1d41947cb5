#include "texts/shell_texts.h"

namespace {

constexpr std::array<const char16_t *, ShellTexts::size> keyList {
    u"rows",       u"readAt",    u"test",    u"unreachable", u"sessionEnded", u"signInAgain",
    u"signInText", u"testText",  u"close",   u"shortcuts",   u"keyPages",     u"keyHelp",
    u"keyRefresh", u"keySearch", u"keyQuit", u"keyBack",     u"ctrl",         u"statusLine",
};

using Texts = TextTable::Entry<ShellTexts::size>;

// Keys: rows, readAt, test, unreachable, sessionEnded, signInAgain, signInText, testText, close, shortcuts,
// keyPages, keyHelp, keyRefresh, keySearch, keyQuit, keyBack, ctrl, statusLine.
constexpr std::array<Texts, 15> keyTexts {{
    {u"PT",
     {u"{shown} de {loaded} linhas", u"Última leitura: {time}", u"Sessão de teste", u"Serviço inacessível",
      u"A sessão no serviço terminou.", u"Entrar de novo",
      u"Indique a senha para continuar. A página onde está fica como está.",
      u"Abra uma nova sessão de teste para continuar. A página onde está fica como está.", u"Fechar",
      u"Atalhos de teclado", u"Abrir as páginas do menu, pela ordem", u"Abrir a ajuda",
      u"Ler a página de novo", u"Ir para a pesquisa", u"Fechar o Balimor", u"Fechar um diálogo ou voltar",
      u"Ctrl", u"Linha de estado"}},
    {u"ES",
     {u"{shown} de {loaded} filas", u"Última lectura: {time}", u"Sesión de prueba", u"Servicio inaccesible",
      u"La sesión en el servicio ha terminado.", u"Volver a entrar",
      u"Indique la contraseña para continuar. La página en la que está se queda como está.",
      u"Abra una nueva sesión de prueba para continuar. La página en la que está se queda como está.",
      u"Cerrar", u"Atajos de teclado", u"Abrir las páginas del menú, por orden", u"Abrir la ayuda",
      u"Volver a leer la página", u"Ir a la búsqueda", u"Cerrar Balimor", u"Cerrar un diálogo o volver",
      u"Ctrl", u"Línea de estado"}},
    {u"GL",
     {u"{shown} de {loaded} filas", u"Última lectura: {time}", u"Sesión de proba", u"Servizo inaccesible",
      u"A sesión no servizo rematou.", u"Entrar de novo",
      u"Indique o contrasinal para continuar. A páxina na que está queda como está.",
      u"Abra unha nova sesión de proba para continuar. A páxina na que está queda como está.", u"Pechar",
      u"Atallos de teclado", u"Abrir as páxinas do menú, por orde", u"Abrir a axuda", u"Ler de novo a páxina",
      u"Ir á busca", u"Pechar Balimor", u"Pechar un diálogo ou volver", u"Ctrl", u"Liña de estado"}},
    {u"EU",
     {u"Errenkadak: {shown} / {loaded}", u"Azken irakurketa: {time}", u"Proba-saioa",
      u"Zerbitzua ez dago eskuragarri", u"Zerbitzuko saioa amaitu da.", u"Hasi saioa berriro",
      u"Idatzi pasahitza jarraitzeko. Zauden orria dagoen bezala geratuko da.",
      u"Ireki proba-saio berri bat jarraitzeko. Zauden orria dagoen bezala geratuko da.", u"Itxi",
      u"Laster-teklak", u"Ireki menuko orriak, ordenan", u"Ireki laguntza", u"Irakurri orria berriro",
      u"Joan bilaketara", u"Itxi Balimor", u"Itxi elkarrizketa-koadroa edo itzuli", u"Ctrl",
      u"Egoera-lerroa"}},
    {u"CA",
     {u"{shown} de {loaded} files", u"Última lectura: {time}", u"Sessió de prova", u"Servei inaccessible",
      u"La sessió al servei ha acabat.", u"Torna a entrar",
      u"Indiqueu la contrasenya per continuar. La pàgina on sou es queda com està.",
      u"Obriu una sessió de prova nova per continuar. La pàgina on sou es queda com està.", u"Tanca",
      u"Dreceres de teclat", u"Obre les pàgines del menú, en ordre", u"Obre l'ajuda",
      u"Torna a llegir la pàgina", u"Vés a la cerca", u"Tanca el Balimor", u"Tanca un diàleg o torna enrere",
      u"Ctrl", u"Línia d'estat"}},
    {u"GB",
     {u"{shown} of {loaded} rows", u"Last read: {time}", u"Test session", u"Service unreachable",
      u"The session on the service has ended.", u"Sign in again",
      u"Enter your password to continue. The page you are on stays as it is.",
      u"Open a new test session to continue. The page you are on stays as it is.", u"Close",
      u"Keyboard shortcuts", u"Open the menu's pages, in order", u"Open the help", u"Read the page again",
      u"Go to the search", u"Quit Balimor", u"Close a dialog or go back", u"Ctrl", u"Status line"}},
    {u"FR",
     {u"{shown} sur {loaded} lignes", u"Dernière lecture : {time}", u"Session de test",
      u"Service injoignable", u"La session sur le service a pris fin.", u"Se reconnecter",
      u"Saisissez votre mot de passe pour continuer. La page où vous êtes reste telle quelle.",
      u"Ouvrez une nouvelle session de test pour continuer. La page où vous êtes reste telle quelle.",
      u"Fermer", u"Raccourcis clavier", u"Ouvrir les pages du menu, dans l'ordre", u"Ouvrir l'aide",
      u"Relire la page", u"Aller à la recherche", u"Quitter Balimor",
      u"Fermer une boîte de dialogue ou revenir", u"Ctrl", u"Barre d'état"}},
    {u"DE",
     {u"{shown} von {loaded} Zeilen", u"Zuletzt gelesen: {time}", u"Testsitzung", u"Dienst nicht erreichbar",
      u"Die Sitzung beim Dienst ist abgelaufen.", u"Erneut anmelden",
      u"Geben Sie Ihr Passwort ein, um fortzufahren. Die aktuelle Seite bleibt, wie sie ist.",
      u"Öffnen Sie eine neue Testsitzung, um fortzufahren. Die aktuelle Seite bleibt, wie sie ist.",
      u"Schließen", u"Tastenkürzel", u"Die Seiten des Menüs der Reihe nach öffnen", u"Die Hilfe öffnen",
      u"Die Seite neu lesen", u"Zur Suche springen", u"Balimor beenden",
      u"Einen Dialog schließen oder zurückgehen", u"Strg", u"Statuszeile"}},
    {u"IT",
     {u"{shown} di {loaded} righe", u"Ultima lettura: {time}", u"Sessione di prova",
      u"Servizio non raggiungibile", u"La sessione sul servizio è terminata.", u"Accedi di nuovo",
      u"Inserisci la password per continuare. La pagina in cui ti trovi resta com'è.",
      u"Apri una nuova sessione di prova per continuare. La pagina in cui ti trovi resta com'è.", u"Chiudi",
      u"Scorciatoie da tastiera", u"Aprire le pagine del menu, in ordine", u"Aprire la guida",
      u"Rileggere la pagina", u"Andare alla ricerca", u"Uscire da Balimor",
      u"Chiudere una finestra di dialogo o tornare indietro", u"Ctrl", u"Riga di stato"}},
    {u"NL",
     {u"{shown} van {loaded} rijen", u"Laatst gelezen: {time}", u"Testsessie", u"Dienst onbereikbaar",
      u"De sessie bij de dienst is beëindigd.", u"Opnieuw aanmelden",
      u"Voer uw wachtwoord in om verder te gaan. De pagina waarop u bent blijft zoals ze is.",
      u"Open een nieuwe testsessie om verder te gaan. De pagina waarop u bent blijft zoals ze is.",
      u"Sluiten", u"Sneltoetsen", u"De pagina's van het menu op volgorde openen", u"De help openen",
      u"De pagina opnieuw lezen", u"Naar het zoekveld gaan", u"Balimor afsluiten",
      u"Een dialoog sluiten of teruggaan", u"Ctrl", u"Statusregel"}},
    {u"GA",
     {u"{shown} as {loaded} ró", u"Léite go deireanach: {time}", u"Seisiún tástála",
      u"Níl an tseirbhís ar fáil", u"Tá an seisiún ar an tseirbhís caite.", u"Sínigh isteach arís",
      u"Cuir isteach do phasfhocal chun leanúint ar aghaidh. Fanfaidh an leathanach ina bhfuil tú mar "
      u"atá sé.",
      u"Oscail seisiún tástála nua chun leanúint ar aghaidh. Fanfaidh an leathanach ina bhfuil tú mar "
      u"atá sé.",
      u"Dún", u"Aicearraí méarchláir", u"Leathanaigh an roghchláir a oscailt, in ord",
      u"An chabhair a oscailt", u"An leathanach a léamh arís", u"Dul go dtí an cuardach", u"Scoir de Balimor",
      u"Dialóg a dhúnadh nó dul siar", u"Ctrl", u"Líne stádais"}},
    {u"SV",
     {u"{shown} av {loaded} rader", u"Senast läst: {time}", u"Testsession", u"Tjänsten kan inte nås",
      u"Sessionen hos tjänsten har upphört.", u"Logga in igen",
      u"Ange ditt lösenord för att fortsätta. Sidan du är på förblir som den är.",
      u"Öppna en ny testsession för att fortsätta. Sidan du är på förblir som den är.", u"Stäng",
      u"Kortkommandon", u"Öppna menyns sidor i ordning", u"Öppna hjälpen", u"Läs sidan igen",
      u"Gå till sökningen", u"Avsluta Balimor", u"Stäng en dialog eller gå tillbaka", u"Ctrl", u"Statusrad"}},
    {u"DA",
     {u"{shown} af {loaded} rækker", u"Senest læst: {time}", u"Testsession", u"Tjenesten kan ikke nås",
      u"Sessionen hos tjenesten er udløbet.", u"Log ind igen",
      u"Angiv din adgangskode for at fortsætte. Siden, du er på, forbliver som den er.",
      u"Åbn en ny testsession for at fortsætte. Siden, du er på, forbliver som den er.", u"Luk",
      u"Tastaturgenveje", u"Åbn menuens sider i rækkefølge", u"Åbn hjælpen", u"Læs siden igen",
      u"Gå til søgningen", u"Afslut Balimor", u"Luk en dialog eller gå tilbage", u"Ctrl", u"Statuslinje"}},
    {u"FI",
     {u"{shown} / {loaded} riviä", u"Luettu viimeksi: {time}", u"Testi-istunto",
      u"Palveluun ei saada yhteyttä", u"Istunto palvelussa on päättynyt.", u"Kirjaudu uudelleen",
      u"Anna salasanasi jatkaaksesi. Sivu, jolla olet, säilyy ennallaan.",
      u"Avaa uusi testi-istunto jatkaaksesi. Sivu, jolla olet, säilyy ennallaan.", u"Sulje", u"Pikanäppäimet",
      u"Avaa valikon sivut järjestyksessä", u"Avaa ohje", u"Lue sivu uudelleen", u"Siirry hakuun",
      u"Lopeta Balimor", u"Sulje valintaikkuna tai palaa takaisin", u"Ctrl", u"Tilarivi"}},
    {u"NB",
     {u"{shown} av {loaded} rader", u"Sist lest: {time}", u"Testøkt", u"Tjenesten kan ikke nås",
      u"Økten hos tjenesten er avsluttet.", u"Logg inn igjen",
      u"Skriv inn passordet ditt for å fortsette. Siden du er på, forblir som den er.",
      u"Åpne en ny testøkt for å fortsette. Siden du er på, forblir som den er.", u"Lukk", u"Hurtigtaster",
      u"Åpne menyens sider i rekkefølge", u"Åpne hjelpen", u"Les siden på nytt", u"Gå til søket",
      u"Avslutt Balimor", u"Lukk en dialog eller gå tilbake", u"Ctrl", u"Statuslinje"}},
}};
static_assert(TextTable::complete(keyTexts));

} // namespace

const std::array<const char16_t *, ShellTexts::size> &ShellTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<ShellTexts::size>> ShellTexts::table()
{
    return keyTexts;
}

QString ShellTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QString ShellTexts::keys(QStringView sequence) const
{
    QString out = sequence.toString();
    if (out.startsWith(u"Ctrl+"))
        out.replace(0, 4, text(u"ctrl"));
    return out;
}

QString ShellTexts::withShortcut(const QString &text, QStringView sequence) const
{
    return text + QStringLiteral(" (") + keys(sequence) + u')';
}
