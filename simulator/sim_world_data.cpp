#include "sim_world_data.h"

namespace SimWorldData {

QString Localized::in(const QString &code) const
{
    const char *text = pt;
    if (code == u"ES" || code == u"GL" || code == u"CA" || code == u"EU")
        text = es;
    else if (code == u"GB" || code == u"US" || code == u"GA" || code == u"SV" || code == u"DA"
             || code == u"FI" || code == u"NB")
        text = gb;
    else if (code == u"FR")
        text = fr;
    else if (code == u"DE")
        text = de;
    else if (code == u"IT")
        text = it;
    else if (code == u"NL")
        text = nl;
    return QString::fromUtf8(text ? text : pt);
}

const std::vector<Country> &countries()
{
    static const std::vector<Country> list = {
        {"PT", {"Portugal", "Portugal", "Portugal", "Portugal", "Portugal", "Portogallo", "Portugal"}},
        {"ES", {"Espanha", "España", "Spain", "Espagne", "Spanien", "Spagna", "Spanje"}},
        {"FR", {"França", "Francia", "France", "France", "Frankreich", "Francia", "Frankrijk"}},
        {"DE", {"Alemanha", "Alemania", "Germany", "Allemagne", "Deutschland", "Germania", "Duitsland"}},
        {"IT", {"Itália", "Italia", "Italy", "Italie", "Italien", "Italia", "Italië"}},
        {"NL",
         {"Países Baixos", "Países Bajos", "Netherlands", "Pays-Bas", "Niederlande", "Paesi Bassi",
          "Nederland"}},
        {"BE", {"Bélgica", "Bélgica", "Belgium", "Belgique", "Belgien", "Belgio", "België"}},
    };
    return list;
}

const std::vector<State> &states()
{
    static const std::vector<State> list = {
        {"PT", "01", "Aveiro"},         {"PT", "02", "Beja"},
        {"PT", "03", "Braga"},          {"PT", "04", "Bragança"},
        {"PT", "05", "Castelo Branco"}, {"PT", "06", "Coimbra"},
        {"PT", "07", "Évora"},          {"PT", "08", "Faro"},
        {"PT", "09", "Guarda"},         {"PT", "10", "Leiria"},
        {"PT", "11", "Lisboa"},         {"PT", "12", "Portalegre"},
        {"PT", "13", "Porto"},          {"PT", "14", "Santarém"},
        {"PT", "15", "Setúbal"},        {"PT", "16", "Viana do Castelo"},
        {"PT", "17", "Vila Real"},      {"PT", "18", "Viseu"},
        {"ES", "15", "A Coruña"},       {"ES", "36", "Pontevedra"},
        {"ES", "27", "Lugo"},           {"ES", "32", "Ourense"},
        {"ES", "24", "León"},           {"ES", "37", "Salamanca"},
        {"ES", "47", "Valladolid"},     {"ES", "06", "Badajoz"},
        {"ES", "28", "Madrid"},         {"ES", "08", "Barcelona"},
        {"ES", "46", "Valencia"},       {"ES", "41", "Sevilla"},
        {"ES", "48", "Bizkaia"},        {"ES", "50", "Zaragoza"},
        {"FR", "33", "Gironde"},        {"FR", "64", "Pyrénées-Atlantiques"},
        {"FR", "31", "Haute-Garonne"},  {"FR", "69", "Rhône"},
        {"FR", "75", "Paris"},          {"FR", "13", "Bouches-du-Rhône"},
        {"DE", "BY", "Bayern"},         {"DE", "NW", "Nordrhein-Westfalen"},
        {"DE", "HH", "Hamburg"},        {"IT", "LOM", "Lombardia"},
        {"IT", "PIE", "Piemonte"},      {"NL", "ZH", "Zuid-Holland"},
        {"NL", "NB", "Noord-Brabant"},  {"BE", "VAN", "Antwerpen"},
        {"BE", "WHT", "Hainaut"},
    };
    return list;
}

const std::vector<Town> &towns()
{
    static const std::vector<Town> list = {
        {"PT", "01", "0105", "Aveiro"},
        {"PT", "01", "0108", "Estarreja"},
        {"PT", "01", "0110", "Ílhavo"},
        {"PT", "01", "0116", "Ovar"},
        {"PT", "01", "0109", "Santa Maria da Feira"},
        {"PT", "02", "0205", "Beja"},
        {"PT", "02", "0211", "Moura"},
        {"PT", "02", "0210", "Ourique"},
        {"PT", "03", "0303", "Braga"},
        {"PT", "03", "0308", "Guimarães"},
        {"PT", "03", "0312", "Vila Nova de Famalicão"},
        {"PT", "03", "0302", "Barcelos"},
        {"PT", "04", "0402", "Bragança"},
        {"PT", "04", "0404", "Macedo de Cavaleiros"},
        {"PT", "04", "0406", "Mirandela"},
        {"PT", "05", "0502", "Castelo Branco"},
        {"PT", "05", "0503", "Covilhã"},
        {"PT", "05", "0504", "Fundão"},
        {"PT", "06", "0603", "Coimbra"},
        {"PT", "06", "0605", "Figueira da Foz"},
        {"PT", "06", "0611", "Cantanhede"},
        {"PT", "07", "0705", "Évora"},
        {"PT", "07", "0713", "Vendas Novas"},
        {"PT", "07", "0714", "Estremoz"},
        {"PT", "08", "0805", "Faro"},
        {"PT", "08", "0808", "Loulé"},
        {"PT", "08", "0811", "Portimão"},
        {"PT", "08", "0812", "Olhão"},
        {"PT", "09", "0907", "Guarda"},
        {"PT", "09", "0912", "Vilar Formoso"},
        {"PT", "09", "0911", "Seia"},
        {"PT", "10", "1009", "Leiria"},
        {"PT", "10", "1011", "Marinha Grande"},
        {"PT", "10", "1014", "Pombal"},
        {"PT", "11", "1106", "Lisboa"},
        {"PT", "11", "1114", "Vila Franca de Xira"},
        {"PT", "11", "1107", "Loures"},
        {"PT", "11", "1115", "Amadora"},
        {"PT", "11", "1110", "Sintra"},
        {"PT", "12", "1214", "Portalegre"},
        {"PT", "12", "1207", "Elvas"},
        {"PT", "12", "1206", "Campo Maior"},
        {"PT", "13", "1312", "Porto"},
        {"PT", "13", "1308", "Matosinhos"},
        {"PT", "13", "1317", "Vila Nova de Gaia"},
        {"PT", "13", "1304", "Maia"},
        {"PT", "13", "1310", "Paredes"},
        {"PT", "14", "1416", "Santarém"},
        {"PT", "14", "1402", "Azambuja"},
        {"PT", "14", "1421", "Torres Novas"},
        {"PT", "14", "1409", "Entroncamento"},
        {"PT", "15", "1512", "Setúbal"},
        {"PT", "15", "1510", "Palmela"},
        {"PT", "15", "1502", "Alcochete"},
        {"PT", "15", "1513", "Sines"},
        {"PT", "16", "1609", "Viana do Castelo"},
        {"PT", "16", "1606", "Ponte de Lima"},
        {"PT", "16", "1607", "Valença"},
        {"PT", "17", "1714", "Vila Real"},
        {"PT", "17", "1703", "Chaves"},
        {"PT", "17", "1710", "Peso da Régua"},
        {"PT", "18", "1823", "Viseu"},
        {"PT", "18", "1805", "Lamego"},
        {"PT", "18", "1818", "Tondela"},
        {"ES", "15", "15030", "A Coruña"},
        {"ES", "15", "15078", "Santiago de Compostela"},
        {"ES", "15", "15036", "Ferrol"},
        {"ES", "15", "15005", "Arteixo"},
        {"ES", "36", "36057", "Vigo"},
        {"ES", "36", "36038", "Pontevedra"},
        {"ES", "36", "36055", "Tui"},
        {"ES", "36", "36039", "O Porriño"},
        {"ES", "27", "27028", "Lugo"},
        {"ES", "27", "27066", "Vilalba"},
        {"ES", "27", "27031", "Monforte de Lemos"},
        {"ES", "32", "32054", "Ourense"},
        {"ES", "32", "32085", "Verín"},
        {"ES", "32", "32019", "O Carballiño"},
        {"ES", "24", "24089", "León"},
        {"ES", "24", "24115", "Ponferrada"},
        {"ES", "24", "24010", "Astorga"},
        {"ES", "37", "37274", "Salamanca"},
        {"ES", "37", "37107", "Ciudad Rodrigo"},
        {"ES", "37", "37046", "Béjar"},
        {"ES", "47", "47186", "Valladolid"},
        {"ES", "47", "47085", "Medina del Campo"},
        {"ES", "47", "47076", "Laguna de Duero"},
        {"ES", "06", "06015", "Badajoz"},
        {"ES", "06", "06083", "Mérida"},
        {"ES", "06", "06044", "Don Benito"},
        {"ES", "28", "28079", "Madrid"},
        {"ES", "28", "28065", "Getafe"},
        {"ES", "28", "28005", "Alcalá de Henares"},
        {"ES", "28", "28148", "Torrejón de Ardoz"},
        {"ES", "08", "08019", "Barcelona"},
        {"ES", "08", "08101", "L'Hospitalet de Llobregat"},
        {"ES", "08", "08121", "Mataró"},
        {"ES", "08", "08279", "Terrassa"},
        {"ES", "46", "46250", "Valencia"},
        {"ES", "46", "46190", "Sagunto"},
        {"ES", "46", "46220", "Paterna"},
        {"ES", "41", "41091", "Sevilla"},
        {"ES", "41", "41038", "Dos Hermanas"},
        {"ES", "41", "41004", "Alcalá de Guadaíra"},
        {"ES", "48", "48020", "Bilbao"},
        {"ES", "48", "48013", "Barakaldo"},
        {"ES", "48", "48078", "Portugalete"},
        {"ES", "50", "50297", "Zaragoza"},
        {"ES", "50", "50067", "Calatayud"},
        {"ES", "50", "50298", "Zuera"},
        {"FR", "33", "33063", "Bordeaux"},
        {"FR", "33", "33281", "Mérignac"},
        {"FR", "33", "33318", "Pessac"},
        {"FR", "64", "64102", "Bayonne"},
        {"FR", "64", "64445", "Pau"},
        {"FR", "64", "64300", "Hendaye"},
        {"FR", "31", "31555", "Toulouse"},
        {"FR", "31", "31069", "Blagnac"},
        {"FR", "69", "69123", "Lyon"},
        {"FR", "69", "69266", "Villeurbanne"},
        {"FR", "69", "69259", "Vénissieux"},
        {"FR", "75", "75056", "Paris"},
        {"FR", "13", "13055", "Marseille"},
        {"FR", "13", "13039", "Fos-sur-Mer"},
        {"FR", "13", "13001", "Aix-en-Provence"},
        {"DE", "BY", "09162", "München"},
        {"DE", "BY", "09564", "Nürnberg"},
        {"DE", "BY", "09761", "Augsburg"},
        {"DE", "NW", "05315", "Köln"},
        {"DE", "NW", "05111", "Düsseldorf"},
        {"DE", "NW", "05913", "Dortmund"},
        {"DE", "HH", "02000", "Hamburg"},
        {"IT", "LOM", "015146", "Milano"},
        {"IT", "LOM", "016024", "Bergamo"},
        {"IT", "LOM", "017029", "Brescia"},
        {"IT", "PIE", "001272", "Torino"},
        {"IT", "PIE", "006003", "Alessandria"},
        {"NL", "ZH", "0599", "Rotterdam"},
        {"NL", "ZH", "0518", "Den Haag"},
        {"NL", "ZH", "0505", "Dordrecht"},
        {"NL", "NB", "0772", "Eindhoven"},
        {"NL", "NB", "0855", "Tilburg"},
        {"NL", "NB", "0784", "Venlo"},
        {"BE", "VAN", "11002", "Antwerpen"},
        {"BE", "VAN", "11022", "Kapellen"},
        {"BE", "WHT", "55022", "La Louvière"},
        {"BE", "WHT", "52011", "Charleroi"},
    };
    return list;
}

const std::vector<CargoType> &cargoTypes()
{
    static const std::vector<CargoType> list = {
        {"CG",
         {"Carga geral", "Carga general", "General cargo", "Marchandises diverses", "Stückgut",
          "Carico generale", "Stukgoed"}},
        {"PAL", {"Paletes", "Palés", "Pallets", "Palettes", "Paletten", "Pallet", "Pallets"}},
        {"FRIO",
         {"Carga refrigerada", "Carga refrigerada", "Refrigerated cargo", "Marchandises réfrigérées",
          "Kühlgut", "Merce refrigerata", "Gekoelde lading"}},
        {"GRS",
         {"Granel sólido", "Granel sólido", "Dry bulk", "Vrac solide", "Schüttgut", "Rinfusa solida",
          "Droge bulk"}},
        {"GRL",
         {"Granel líquido", "Granel líquido", "Liquid bulk", "Vrac liquide", "Flüssiggut", "Rinfusa liquida",
          "Natte bulk"}},
        {"C20",
         {"Contentor 20'", "Contenedor 20'", "20' container", "Conteneur 20'", "20'-Container",
          "Container 20'", "20'-container"}},
        {"C40",
         {"Contentor 40'", "Contenedor 40'", "40' container", "Conteneur 40'", "40'-Container",
          "Container 40'", "40'-container"}},
        {"MAD",
         {"Madeira e derivados", "Madera y derivados", "Timber and wood products", "Bois et dérivés",
          "Holz und Holzprodukte", "Legname e derivati", "Hout en houtproducten"}},
        {"CONS",
         {"Materiais de construção", "Materiales de construcción", "Building materials",
          "Matériaux de construction", "Baustoffe", "Materiali edili", "Bouwmaterialen"}},
        {"CER", {"Cereais", "Cereales", "Cereals", "Céréales", "Getreide", "Cereali", "Granen"}},
        {"COR", {"Cortiça", "Corcho", "Cork", "Liège", "Kork", "Sughero", "Kurk"}},
        {"ACO",
         {"Bobinas de aço", "Bobinas de acero", "Steel coils", "Bobines d'acier", "Stahlcoils",
          "Coils d'acciaio", "Staalrollen"}},
        {"ADR",
         {"Mercadorias perigosas (ADR)", "Mercancías peligrosas (ADR)", "Dangerous goods (ADR)",
          "Marchandises dangereuses (ADR)", "Gefahrgut (ADR)", "Merci pericolose (ADR)",
          "Gevaarlijke stoffen (ADR)"}},
        {"MAQ",
         {"Máquinas e equipamentos", "Maquinaria y equipos", "Machinery and equipment",
          "Machines et équipements", "Maschinen und Anlagen", "Macchinari e attrezzature",
          "Machines en apparatuur"}},
        {"VEI", {"Veículos", "Vehículos", "Vehicles", "Véhicules", "Fahrzeuge", "Veicoli", "Voertuigen"}},
    };
    return list;
}

const std::vector<Account> &accounts()
{
    // The demo accounts of the local service. Their e-mail addresses and passwords are the ones the
    // README lists for signing in against it.
    static const std::vector<Account> list = {
        {10417, "ana.ribeiro@transribeiro.example", "Ribeiro#2024", "aribeiro",
         "Transportes Ribeiro & Filhos, Lda.", "01", 7, true, "PT", "PT503912877", "pt-PT", true, 420, 30000,
         48, true},
        {20733, "trafico@cargasdelmino.example", "Mino#2024", "jlopez", "Cargas del Miño, S.L.", "02", 5,
         true, "ES", "ESB36512904", "es-ES", false, 160, 1600, 24, false},
        {30129, "compras@quintadovale.example", "Vale#2024", "mferreira", "Quinta do Vale Vinhos, S.A.", "01",
         7, false, "PT", "PT508331460", "pt-PT", true, 0, 0, 0, true},
        {testPartnerEntity, "", "", "teste", "Parceiro de Teste Calvora", "x", 7, true, "PT", "PT999999990",
         "pt-PT", true, 120, 120, 16, true},
    };
    return list;
}

} // namespace SimWorldData
