#include "texts/partner_texts.h"

namespace {

constexpr std::array<const char16_t *, PartnerTexts::size> keyList {
    u"assigned", u"new",     u"requests", u"scheduled", u"country", u"state",
    u"city",     u"address", u"arrival",  u"notes",     u"offer",   u"eligibility",
};

constexpr std::array<TextTable::Entry<PartnerTexts::size>, 15> entries {{
    {u"PT",
     {u"Fretes para realizar", u"Pedir frete", u"Meus pedidos", u"Agendados", u"País", u"Distrito/Comunidade",
      u"Localidade", u"Morada", u"Data de descarga", u"Observações", u"Valor a pagar à transportadora",
      u"Acesso reservado a parceiros com viaturas registadas."}},
    {u"ES",
     {u"Portes asignados", u"Solicitar porte", u"Mis solicitudes", u"Programados", u"País",
      u"Provincia/Comunidad", u"Localidad", u"Dirección", u"Fecha de descarga", u"Observaciones",
      u"Importe a pagar al transportista", u"Acceso reservado a colaboradores con vehículos registrados."}},
    {u"GL",
     {u"Portes asignados", u"Solicitar porte", u"As miñas solicitudes", u"Programados", u"País",
      u"Provincia/Comunidade", u"Localidade", u"Enderezo", u"Data de descarga", u"Observacións",
      u"Importe que se debe pagar ao transportista",
      u"Acceso reservado a colaboradores con vehículos rexistrados."}},
    {u"EU",
     {u"Esleitutako zamak", u"Eskatu zama", u"Nire eskaerak", u"Programatuak", u"Herrialdea",
      u"Probintzia/Erkidegoa", u"Herria", u"Helbidea", u"Deskargatze-data", u"Oharrak",
      u"Garraiolariari ordaindu beharreko zenbatekoa",
      u"Sarbidea ibilgailu erregistratuak dituzten kolaboratzaileentzat soilik da."}},
    {u"CA",
     {u"Càrregues assignades", u"Sol·licita una càrrega", u"Les meves sol·licituds", u"Programats", u"País",
      u"Província/Comunitat", u"Localitat", u"Adreça", u"Data de descàrrega", u"Observacions",
      u"Import a pagar al transportista", u"Accés reservat a col·laboradors amb vehicles registrats."}},
    {u"GB",
     {u"Assigned freight", u"Request freight", u"My requests", u"Scheduled", u"Country", u"District/Region",
      u"Town/City", u"Address", u"Delivery date", u"Notes", u"Amount payable to the carrier",
      u"Access is restricted to partners with registered vehicles."}},
    {u"FR",
     {u"Frets attribués", u"Demander un fret", u"Mes demandes", u"Planifiés", u"Pays", u"Département/Région",
      u"Localité", u"Adresse", u"Date de livraison", u"Remarques", u"Montant à payer au transporteur",
      u"Accès réservé aux partenaires disposant de véhicules immatriculés."}},
    {u"DE",
     {u"Zugewiesene Frachten", u"Fracht anfordern", u"Meine Aufträge", u"Geplant", u"Land", u"Bezirk/Region",
      u"Ort", u"Adresse", u"Lieferdatum", u"Bemerkungen", u"An den Frachtführer zu zahlender Betrag",
      u"Zugang nur für Partner mit registrierten Fahrzeugen."}},
    {u"IT",
     {u"Carichi assegnati", u"Richiedi carico", u"Le mie richieste", u"Programmati", u"Paese",
      u"Provincia/Regione", u"Località", u"Indirizzo", u"Data di consegna", u"Note",
      u"Importo da pagare al vettore", u"Accesso riservato ai partner con veicoli registrati."}},
    {u"NL",
     {u"Toegewezen vrachten", u"Vracht aanvragen", u"Mijn aanvragen", u"Gepland", u"Land", u"Provincie/Regio",
      u"Plaats", u"Adres", u"Leverdatum", u"Opmerkingen", u"Bedrag te betalen aan de vervoerder",
      u"Toegang alleen voor partners met geregistreerde voertuigen."}},
    {u"GA",
     {u"Lastaí sannta", u"Iarr lasta", u"Mo chuid iarratas", u"Sceidealaithe", u"Tír", u"Contae/Réigiún",
      u"Baile", u"Seoladh", u"Dáta seachadta", u"Nótaí", u"Méid le híoc leis an iompróir",
      u"Tá rochtain teoranta do chomhpháirtithe a bhfuil feithiclí cláraithe acu."}},
    {u"SV",
     {u"Tilldelade frakter", u"Beställ frakt", u"Mina beställningar", u"Schemalagda", u"Land", u"Län/Region",
      u"Ort", u"Adress", u"Leveransdatum", u"Anteckningar", u"Belopp att betala till transportören",
      u"Åtkomst endast för partner med registrerade fordon."}},
    {u"DA",
     {u"Tildelt fragt", u"Bestil fragt", u"Mine bestillinger", u"Planlagte", u"Land", u"Region/Område", u"By",
      u"Adresse", u"Leveringsdato", u"Bemærkninger", u"Beløb, der skal betales til transportøren",
      u"Adgang kun for partnere med registrerede køretøjer."}},
    {u"FI",
     {u"Osoitetut rahdit", u"Tilaa rahti", u"Omat tilaukset", u"Aikataulutetut", u"Maa", u"Piiri/Alue",
      u"Paikkakunta", u"Osoite", u"Toimituspäivä", u"Huomautukset", u"Kuljetusliikkeelle maksettava summa",
      u"Pääsy vain kumppaneille, joilla on rekisteröityjä ajoneuvoja."}},
    {u"NB",
     {u"Tildelte frakter", u"Bestill frakt", u"Mine bestillinger", u"Planlagte", u"Land", u"Fylke/Region",
      u"Sted", u"Adresse", u"Leveringsdato", u"Merknader", u"Beløp som skal betales til transportøren",
      u"Tilgang kun for partnere med registrerte kjøretøy."}},
}};
static_assert(TextTable::complete(entries));

} // namespace

PartnerTexts::PartnerTexts(QString language)
    : m_language(std::move(language))
{
}

QString PartnerTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, false, key);
}

const std::array<const char16_t *, PartnerTexts::size> &PartnerTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<PartnerTexts::size>> PartnerTexts::table()
{
    return entries;
}
