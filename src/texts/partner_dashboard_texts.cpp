#include "texts/partner_dashboard_texts.h"

namespace {

constexpr std::array<const char16_t *, PartnerDashboardTexts::size> keyList {
    u"title",       u"supplier",   u"customer", u"pending",   u"completed",    u"requests",
    u"waiting",     u"registered", u"rejected", u"period",    u"allRequests",  u"updated",
    u"unavailable", u"previous",   u"unknown",  u"cancelled", u"viewSupplier", u"viewCustomer",
};

using Texts = TextTable::Entry<PartnerDashboardTexts::size>;

// Keys: title, supplier, customer, pending, completed, requests, waiting, registered, rejected, period,
// allRequests, updated, unavailable, previous, unknown, cancelled, viewSupplier, viewCustomer.
constexpr Texts keyTexts[] = {
    {u"PT",
     {u"Resumo de atividade", u"Como fornecedor", u"Como cliente", u"Por concluir", u"Realizados",
      u"Pedidos na área de cliente", u"Por registar", u"Registados", u"Recusados",
      u"Fretes com data de carga no período", u"Todos os pedidos enviados · sem rascunhos nem anulados",
      u"Atualizado", u"Não foi possível atualizar estes dados.", u"A mostrar a última consulta concluída.",
      u"Estado por identificar", u"Anulados", u"Ver fretes como fornecedor", u"Ver fretes como cliente"}},
    {u"GB",
     {u"Activity overview", u"As supplier", u"As customer", u"Outstanding", u"Completed",
      u"Requests in the customer area", u"Awaiting registration", u"Registered", u"Rejected",
      u"Freight with loading date in this period", u"All submitted requests · no drafts or cancellations",
      u"Updated", u"These data could not be refreshed.", u"Showing the last successful query.",
      u"Unidentified status", u"Cancelled", u"View freight as supplier", u"View freight as customer"}},
    {u"ES",
     {u"Resumen de actividad", u"Como proveedor", u"Como cliente", u"Por concluir", u"Realizados",
      u"Solicitudes en el área de cliente", u"Por registrar", u"Registradas", u"Rechazadas",
      u"Portes con fecha de carga en el período",
      u"Todas las solicitudes enviadas · sin borradores ni anuladas", u"Actualizado",
      u"No se han podido actualizar estos datos.", u"Se muestra la última consulta completada.",
      u"Estado sin identificar", u"Anulados", u"Ver portes como proveedor", u"Ver portes como cliente"}},
    {u"GL",
     {u"Resumo de actividade", u"Como provedor", u"Como cliente", u"Por concluír", u"Realizados",
      u"Solicitudes na área de cliente", u"Por rexistrar", u"Rexistradas", u"Rexeitadas",
      u"Portes con data de carga no período", u"Todas as solicitudes enviadas · sen borradores nin anuladas",
      u"Actualizado", u"Non foi posible actualizar estes datos.", u"Amósase a última consulta completada.",
      u"Estado sen identificar", u"Anulados", u"Ver portes como provedor", u"Ver portes como cliente"}},
    {u"CA",
     {u"Resum d'activitat", u"Com a proveïdor", u"Com a client", u"Per completar", u"Realitzades",
      u"Sol·licituds a l'àrea de client", u"Per registrar", u"Registrades", u"Rebutjades",
      u"Càrregues amb data de càrrega dins del període",
      u"Totes les sol·licituds enviades · sense esborranys ni anul·lades", u"Actualitzat",
      u"No s'han pogut actualitzar aquestes dades.", u"Es mostra l'última consulta completada.",
      u"Estat sense identificar", u"Anul·lades", u"Càrregues com a proveïdor", u"Càrregues com a client"}},
    {u"EU",
     {u"Jardueraren laburpena", u"Hornitzaile gisa", u"Bezero gisa", u"Amaitzeke", u"Eginak",
      u"Bezero-eremuko eskaerak", u"Erregistratzeke", u"Erregistratuak", u"Baztertuak",
      u"Kargatze-data aldi honetan duten zamak",
      u"Bidalitako eskaera guztiak · zirriborrorik eta ezeztaturik gabe", u"Eguneratuta",
      u"Ezin izan dira datu hauek eguneratu.", u"Osatutako azken kontsulta erakusten da.",
      u"Identifikatu gabeko egoera", u"Ezeztatuak", u"Ikusi zamak hornitzaile gisa",
      u"Ikusi zamak bezero gisa"}},
    {u"FR",
     {u"Aperçu de l'activité", u"En tant que fournisseur", u"En tant que client", u"À réaliser", u"Réalisés",
      u"Demandes dans l'espace client", u"À enregistrer", u"Enregistrées", u"Refusées",
      u"Frets avec une date de chargement dans la période",
      u"Toutes les demandes envoyées · hors brouillons et annulations", u"Mis à jour",
      u"Impossible d'actualiser ces données.", u"Affichage de la dernière consultation réussie.",
      u"Statut non identifié", u"Annulés", u"Voir les frets (fournisseur)", u"Voir les frets (client)"}},
    {u"DE",
     {u"Aktivitätsübersicht", u"Als Lieferant", u"Als Kunde", u"Offen", u"Durchgeführt",
      u"Aufträge im Kundenbereich", u"Erfassung ausstehend", u"Erfasst", u"Abgelehnt",
      u"Frachten mit Ladedatum im Zeitraum", u"Alle gesendeten Aufträge · ohne Entwürfe und Stornierungen",
      u"Aktualisiert", u"Diese Daten konnten nicht aktualisiert werden.",
      u"Die letzte erfolgreiche Abfrage wird angezeigt.", u"Status nicht erkannt", u"Storniert",
      u"Frachten als Lieferant anzeigen", u"Frachten als Kunde anzeigen"}},
    {u"IT",
     {u"Riepilogo attività", u"Come fornitore", u"Come cliente", u"Da completare", u"Eseguiti",
      u"Richieste nell'area clienti", u"Da registrare", u"Registrate", u"Rifiutate",
      u"Carichi con data di carico nel periodo", u"Tutte le richieste inviate · senza bozze né annullate",
      u"Aggiornato", u"Impossibile aggiornare questi dati.",
      u"Viene mostrata l'ultima consultazione riuscita.", u"Stato non identificato", u"Annullati",
      u"Carichi come fornitore", u"Carichi come cliente"}},
    {u"NL",
     {u"Activiteitenoverzicht", u"Als leverancier", u"Als klant", u"Nog uit te voeren", u"Uitgevoerd",
      u"Aanvragen in de klantenomgeving", u"Te registreren", u"Geregistreerd", u"Afgewezen",
      u"Vrachten met laaddatum in deze periode",
      u"Alle verzonden aanvragen · zonder concepten of annuleringen", u"Bijgewerkt",
      u"Deze gegevens konden niet worden vernieuwd.", u"De laatste geslaagde opvraging wordt getoond.",
      u"Onbekende status", u"Geannuleerd", u"Vrachten als leverancier bekijken",
      u"Vrachten als klant bekijken"}},
    {u"GA",
     {u"Forbhreathnú ar ghníomhaíocht", u"Mar sholáthraí", u"Mar chustaiméir", u"Le críochnú",
      u"Curtha i gcrích", u"Iarratais i limistéar na gcustaiméirí", u"Le clárú", u"Cláraithe", u"Diúltaithe",
      u"Lastaí a bhfuil a ndáta lódála sa tréimhse seo",
      u"Gach iarratas a seoladh · gan dréachtaí ná iarratais chealaithe", u"Nuashonraithe",
      u"Níorbh fhéidir na sonraí seo a athnuachan.", u"An fiosrúchán rathúil deireanach á thaispeáint.",
      u"Stádas gan aithint", u"Cealaithe", u"Féach ar lastaí mar sholáthraí",
      u"Féach ar lastaí mar chustaiméir"}},
    {u"SV",
     {u"Aktivitetsöversikt", u"Som leverantör", u"Som kund", u"Ej slutförda", u"Utförda",
      u"Beställningar i kundområdet", u"Väntar på registrering", u"Registrerade", u"Avvisade",
      u"Frakter med lastningsdatum i perioden",
      u"Alla skickade beställningar · utan utkast och annulleringar", u"Uppdaterad",
      u"Uppgifterna kunde inte uppdateras.", u"Visar den senaste lyckade hämtningen.",
      u"Oidentifierad status", u"Annullerade", u"Visa frakter som leverantör", u"Visa frakter som kund"}},
    {u"DA",
     {u"Aktivitetsoversigt", u"Som leverandør", u"Som kunde", u"Udestående", u"Udført",
      u"Bestillinger i kundeområdet", u"Afventer registrering", u"Registrerede", u"Afviste",
      u"Fragt med læssedato i perioden", u"Alle sendte bestillinger · uden kladder og annulleringer",
      u"Opdateret", u"Disse data kunne ikke opdateres.", u"Viser den seneste gennemførte forespørgsel.",
      u"Uidentificeret status", u"Annullerede", u"Vis fragt som leverandør", u"Vis fragt som kunde"}},
    {u"FI",
     {u"Toiminnan yhteenveto", u"Toimittajana", u"Asiakkaana", u"Keskeneräiset", u"Toteutetut",
      u"Tilaukset asiakasalueella", u"Odottaa rekisteröintiä", u"Rekisteröidyt", u"Hylätyt",
      u"Rahdit, joiden lastauspäivä on jaksolla",
      u"Kaikki lähetetyt tilaukset · ei luonnoksia eikä peruttuja", u"Päivitetty",
      u"Näitä tietoja ei voitu päivittää.", u"Näytetään viimeisin onnistunut haku.", u"Tunnistamaton tila",
      u"Perutut", u"Näytä rahdit toimittajana", u"Näytä rahdit asiakkaana"}},
    {u"NB",
     {u"Aktivitetsoversikt", u"Som leverandør", u"Som kunde", u"Ikke fullført", u"Utført",
      u"Bestillinger i kundeområdet", u"Venter på registrering", u"Registrerte", u"Avviste",
      u"Frakt med lastedato i perioden", u"Alle sendte bestillinger · uten utkast og kanselleringer",
      u"Oppdatert", u"Disse dataene kunne ikke oppdateres.", u"Viser den siste vellykkede hentingen.",
      u"Uidentifisert status", u"Kansellerte", u"Vis frakt som leverandør", u"Vis frakt som kunde"}},
};

} // namespace

const std::array<const char16_t *, PartnerDashboardTexts::size> &PartnerDashboardTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<PartnerDashboardTexts::size>> PartnerDashboardTexts::table()
{
    return keyTexts;
}

QString PartnerDashboardTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, false, key);
}
