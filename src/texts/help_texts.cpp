#include "texts/help_texts.h"

namespace {

using Labels = TextTable::Entry<HelpTexts::labelCount>;
using Steps = TextTable::Entry<HelpTexts::stepCount>;

// Title, next, previous, finish.
constexpr Labels labelTexts[] = {
    {u"PT", {u"Como utilizar", u"Seguinte", u"Anterior", u"Concluir"}},
    {u"GB", {u"How to use", u"Next", u"Previous", u"Finish"}},
    {u"ES", {u"Cómo se usa", u"Siguiente", u"Anterior", u"Finalizar"}},
    {u"GL", {u"Como se usa", u"Seguinte", u"Anterior", u"Finalizar"}},
    {u"CA", {u"Com s'utilitza", u"Següent", u"Anterior", u"Finalitza"}},
    {u"EU", {u"Nola erabili", u"Hurrengoa", u"Aurrekoa", u"Amaitu"}},
    {u"FR", {u"Mode d'emploi", u"Suivant", u"Précédent", u"Terminer"}},
    {u"DE", {u"Anleitung", u"Weiter", u"Voriger Schritt", u"Fertig"}},
    {u"IT", {u"Come si usa", u"Avanti", u"Precedente", u"Fine"}},
    {u"NL", {u"Zo werkt het", u"Volgende", u"Vorige", u"Voltooien"}},
    {u"GA", {u"Conas é a úsáid", u"Ar aghaidh", u"Roimhe seo", u"Críochnaigh"}},
    {u"SV", {u"Så fungerar det", u"Nästa", u"Föregående", u"Slutför"}},
    {u"DA", {u"Sådan bruges appen", u"Næste", u"Forrige", u"Afslut"}},
    {u"FI", {u"Käyttöohje", u"Seuraava", u"Edellinen", u"Valmis"}},
    {u"NB", {u"Slik bruker du appen", u"Neste", u"Forrige", u"Fullfør"}},
};

constexpr Steps stepTexts[] = {
    {u"PT",
     {
         // step 0
         u"Acesso e tarefas\n"
         u"A área Parceiro é reservada a entidades com viaturas registadas. Confirme a entidade do "
         u"login. Test é demonstração e não envia pedidos reais.\n"
         u"\n"
         u"Fretes para realizar mostra trabalhos atribuídos à sua transportadora. Agendados mostra o "
         u"planeamento. Abra um registo para conferir origem, destino, carga e datas. Não confunda estes "
         u"fretes com os pedidos que enviou à Calvora.\n"
         u"\n"
         u"Os custos internos dos combinados da Calvora não são apresentados ao parceiro.",
         // step 1
         u"Pedir frete à Calvora\n"
         u"Use esta opção quando tem uma carga e precisa que a Calvora a transporte. Não é necessário "
         u"selecionar um preço combinado.\n"
         u"\n"
         u"Preencha origem e destino, nomes e telefones de contacto, moradas e localidades, tipo de "
         u"carga, quantidade, número de fretes e guia. Indique as datas e o valor que propõe pagar à "
         u"transportadora Calvora. Quantidade não é número de fretes.\n"
         u"\n"
         u"A data sugerida é o próximo dia de segunda a sexta; não verifica feriados. Reveja os dados "
         u"antes de guardar rascunho ou enviar. O envio fica sujeito à aceitação do valor e do frete; "
         u"não regista diretamente na agenda.",
         // step 2
         u"Rascunhos, envio e histórico\n"
         u"Na pesquisa de rascunhos, abra uma linha para continuar, corrigir, anular ou enviar. Rascunho "
         u"é editável; Requerido está enviado e aguarda análise; Registado foi aceite e associado à "
         u"agenda; Recusado não foi aceite. Registado não significa transporte concluído.\n"
         u"\n"
         u"Pedidos enviados e registados não podem ser alterados. Antes de repetir uma operação após "
         u"erro, atualize e procure o pedido para evitar duplicados.\n"
         u"\n"
         u"No histórico de fretes, escolha Como cliente para pesquisar pela entidade do frete, ou Como "
         u"fornecedor pela transportadora. Pedidos enviados é uma lista separada dos fretes. Ajuste "
         u"datas, estado e pesquisa para localizar um registo.",
         // step 3
         u"Conta Corrente e Documentos em Dívida\n"
         u"Só estão disponíveis para nível 7. Mostram apenas os movimentos e documentos da entidade do "
         u"login, tanto como cliente como fornecedora. Não permitem consultar outras entidades.\n"
         u"\n"
         u"Escolha o período e os filtros. Na Conta Corrente confira movimentos e saldos. Em Dívida, o "
         u"saldo acumulado soma progressivamente as linhas apresentadas. O ícone do documento abre a "
         u"segunda via quando disponível e autorizada.\n"
         u"\n"
         u"Se não abrir, confira a ligação e as permissões. Uma página vazia não comprova ausência de "
         u"dívida.",
         // step 4
         u"Definições e apoio\n"
         u"Escolha a língua; a alteração aplica-se imediatamente aos menus e às telas. Na app, biometria "
         u"e avisos de atualização dependem do dispositivo e das permissões. Na web use as opções "
         u"disponíveis.\n"
         u"\n"
         u"Use Voltar para regressar e Sair para terminar o acesso. O modo Test não substitui o seu "
         u"login real.\n"
         u"\n"
         u"Se precisar de apoio, indique a opção, o número do pedido ou frete e a mensagem de erro. "
         u"Nunca partilhe a senha. Este guia só informa: não envia, altera nem aceita pedidos.",
     }},
    {u"GB",
     {
         // step 0
         u"Access and tasks\n"
         u"Partner access requires an entity with registered vehicles. Check your login entity. Test is "
         u"a demonstration and sends no real requests.\n"
         u"\n"
         u"Assigned freight shows jobs assigned to your carrier. Scheduled shows planning. Open a record "
         u"to check origin, destination, cargo and dates. These jobs are not the requests you have sent "
         u"to Calvora.\n"
         u"\n"
         u"Calvora’s internal agreed costs are not shown to partners.",
         // step 1
         u"Request freight from Calvora\n"
         u"Use this when you have a load and need Calvora to carry it. You do not select an agreed "
         u"price.\n"
         u"\n"
         u"Enter origin and destination, contact names and telephone numbers, addresses and towns, "
         u"cargo, quantity, number of transports and transport document. Enter dates and the amount you "
         u"propose paying to carrier Calvora. Quantity is not the number of transports.\n"
         u"\n"
         u"The suggested date is the next Monday-to-Friday day; public holidays are not checked. Review "
         u"everything before saving a draft or sending. Submission requires acceptance of the amount and "
         u"transport; it does not register directly in the schedule.",
         // step 2
         u"Drafts, submission and history\n"
         u"In draft search, open a row to continue, correct, cancel or send. Draft is editable; "
         u"Requested is submitted and awaiting review; Registered is accepted and linked to the "
         u"schedule; Rejected is not accepted. Registered does not mean the transport is completed.\n"
         u"\n"
         u"Submitted and registered requests cannot be edited. After an error, refresh and look for the "
         u"request before repeating to avoid duplicates.\n"
         u"\n"
         u"In freight history, choose As customer to search by the freight entity, or As supplier by the "
         u"carrier. Submitted requests are a separate list from freight. Adjust dates, status and search "
         u"to find a record.",
         // step 3
         u"Current account and outstanding documents\n"
         u"Available only at level 7. They show only your login entity’s transactions and documents, as "
         u"both customer and supplier, never other entities.\n"
         u"\n"
         u"Choose the period and filters. Check transactions and balances in Current account. In "
         u"outstanding documents, the running balance progressively adds the displayed rows. The "
         u"document icon opens a copy when available and authorised.\n"
         u"\n"
         u"If it will not open, check connectivity and permissions. A blank page does not prove there is "
         u"no debt.",
         // step 4
         u"Settings and support\n"
         u"Choose the language; changes apply immediately to menus and screens. App biometrics and "
         u"update notifications depend on the device and permissions. On the website, use the available "
         u"options.\n"
         u"\n"
         u"Use Back to return and Sign out to end access. Test does not replace your real login.\n"
         u"\n"
         u"For support, give the menu option, request or freight number and error message. Never share "
         u"your password. This guide only informs: it does not submit, change or accept requests.",
     }},
    {u"ES",
     {
         // step 0
         u"Acceso y tareas\n"
         u"El acceso de colaborador requiere una entidad con vehículos registrados. Compruebe la entidad "
         u"con la que ha iniciado sesión. Prueba es una demostración y no envía solicitudes reales.\n"
         u"\n"
         u"Portes asignados muestra los trabajos asignados a su empresa de transporte. Agenda "
         u"muestra la planificación. Abra un registro para comprobar origen, destino, carga y fechas. "
         u"Estos trabajos no son las solicitudes que ha enviado a Calvora.\n"
         u"\n"
         u"Los costes internos acordados de Calvora no se muestran a los colaboradores.",
         // step 1
         u"Solicitar porte a Calvora\n"
         u"Utilice esta opción cuando tenga una carga y necesite que Calvora la transporte. No tiene que "
         u"seleccionar un precio acordado.\n"
         u"\n"
         u"Indique origen y destino, nombres y teléfonos de contacto, direcciones y localidades, tipo de "
         u"carga, cantidad, número de portes y albarán de transporte. Indique las fechas y el "
         u"importe que propone pagar al transportista Calvora. La cantidad no es el número de "
         u"portes.\n"
         u"\n"
         u"La fecha sugerida es el siguiente día de lunes a viernes; no se tienen en cuenta los "
         u"festivos. Revíselo todo antes de guardar un borrador o enviar. El envío requiere la "
         u"aceptación del importe y del transporte; no se registra directamente en la agenda.",
         // step 2
         u"Borradores, envío e historial\n"
         u"En la búsqueda de borradores, abra una fila para continuar, corregir, cancelar o enviar. "
         u"Borrador se puede editar; Solicitada está enviada y pendiente de revisión; Registrada está "
         u"aceptada y vinculada a la agenda; Rechazada no se ha aceptado. Registrada no significa que el "
         u"transporte haya finalizado.\n"
         u"\n"
         u"Las solicitudes enviadas y registradas no se pueden modificar. Tras un error, actualice y "
         u"busque la solicitud antes de repetir para evitar duplicados.\n"
         u"\n"
         u"En el historial de portes, elija Como cliente para buscar por la entidad del porte, o Como "
         u"proveedor por el transportista. Las solicitudes enviadas son una lista separada de los "
         u"portes. Ajuste fechas, estado y búsqueda para encontrar un registro.",
         // step 3
         u"Cuenta corriente y documentos pendientes\n"
         u"Solo disponibles para el nivel 7. Muestran únicamente los movimientos y documentos de la "
         u"entidad con la que ha iniciado sesión, como cliente y como proveedor, nunca de otras "
         u"entidades.\n"
         u"\n"
         u"Elija el período y los filtros. Compruebe movimientos y saldos en Cuenta corriente. En "
         u"documentos pendientes, el saldo acumulado suma progresivamente las filas mostradas. El icono "
         u"del documento abre un duplicado cuando está disponible y autorizado.\n"
         u"\n"
         u"Si no se abre, compruebe la conexión y los permisos. Una página en blanco no demuestra que no "
         u"haya deuda.",
         // step 4
         u"Ajustes y asistencia\n"
         u"Elija el idioma; los cambios se aplican de inmediato a menús y pantallas. En la app, la "
         u"biometría y los avisos de actualización dependen del dispositivo y de los permisos. En la "
         u"web, utilice las opciones disponibles.\n"
         u"\n"
         u"Utilice Volver para regresar y Cerrar sesión para terminar el acceso. Prueba no sustituye su "
         u"inicio de sesión real.\n"
         u"\n"
         u"Para solicitar asistencia, indique la opción del menú, el número de solicitud o de porte y el "
         u"mensaje de error. No comparta nunca su contraseña. Esta guía solo informa: no envía, modifica "
         u"ni acepta solicitudes.",
     }},
    {u"GL",
     {
         // step 0
         u"Acceso e tarefas\n"
         u"O acceso de colaborador require unha entidade con vehículos rexistrados. Comprobe a entidade "
         u"coa que iniciou sesión. Proba é unha demostración e non envía solicitudes reais.\n"
         u"\n"
         u"Portes asignados mostra os traballos asignados á súa empresa de transporte. Axenda "
         u"mostra a planificación. Abra un rexistro para comprobar orixe, destino, carga e datas. Estes "
         u"traballos non son as solicitudes que enviou a Calvora.\n"
         u"\n"
         u"Os custos internos acordados de Calvora non se mostran aos colaboradores.",
         // step 1
         u"Solicitar porte a Calvora\n"
         u"Use esta opción cando teña unha carga e precise que Calvora a transporte. Non ten que "
         u"seleccionar un prezo acordado.\n"
         u"\n"
         u"Indique orixe e destino, nomes e teléfonos de contacto, enderezos e localidades, tipo de "
         u"carga, cantidade, número de portes e albará de transporte. Indique as datas e o importe "
         u"que propón pagar ao transportista Calvora. A cantidade non é o número de portes.\n"
         u"\n"
         u"A data suxerida é o seguinte día de luns a venres; non se teñen en conta os festivos. Revíseo "
         u"todo antes de gardar un borrador ou enviar. O envío require a aceptación do importe e do "
         u"transporte; non se rexistra directamente na axenda.",
         // step 2
         u"Borradores, envío e historial\n"
         u"Na busca de borradores, abra unha fila para continuar, corrixir, cancelar ou enviar. Borrador "
         u"pódese editar; Solicitada está enviada e pendente de revisión; Rexistrada está aceptada e "
         u"vinculada á axenda; Rexeitada non foi aceptada. Rexistrada non significa que o transporte "
         u"estea finalizado.\n"
         u"\n"
         u"As solicitudes enviadas e rexistradas non se poden modificar. Despois dun erro, actualice e "
         u"busque a solicitude antes de repetir para evitar duplicados.\n"
         u"\n"
         u"No historial de portes, escolla Como cliente para buscar pola entidade do porte, ou Como "
         u"provedor polo transportista. As solicitudes enviadas son unha lista separada dos portes. "
         u"Axuste datas, estado e busca para atopar un rexistro.",
         // step 3
         u"Conta corrente e documentos pendentes\n"
         u"Só dispoñibles para o nivel 7. Mostran unicamente os movementos e documentos da entidade coa "
         u"que iniciou sesión, como cliente e como provedor, nunca doutras entidades.\n"
         u"\n"
         u"Escolla o período e os filtros. Comprobe movementos e saldos en Conta corrente. En documentos "
         u"pendentes, o saldo acumulado suma progresivamente as filas mostradas. A icona do documento "
         u"abre un duplicado cando está dispoñible e autorizado.\n"
         u"\n"
         u"Se non se abre, comprobe a conexión e os permisos. Unha páxina en branco non demostra que non "
         u"haxa débeda.",
         // step 4
         u"Axustes e asistencia\n"
         u"Escolla o idioma; os cambios aplícanse de inmediato aos menús e ás pantallas. Na app, a "
         u"biometría e os avisos de actualización dependen do dispositivo e dos permisos. Na web, use as "
         u"opcións dispoñibles.\n"
         u"\n"
         u"Use Volver para regresar e Pechar sesión para rematar o acceso. Proba non substitúe o seu "
         u"inicio de sesión real.\n"
         u"\n"
         u"Para solicitar asistencia, indique a opción do menú, o número de solicitude ou de porte e a "
         u"mensaxe de erro. Nunca comparta o seu contrasinal. Esta guía só informa: non envía, modifica "
         u"nin acepta solicitudes.",
     }},
    {u"CA",
     {
         // step 0
         u"Accés i tasques\n"
         u"L'accés de col·laborador requereix una entitat amb vehicles registrats. Comproveu l'entitat "
         u"amb què heu iniciat la sessió. Prova és una demostració i no envia sol·licituds reals.\n"
         u"\n"
         u"Càrregues assignades mostra els treballs assignats a la vostra empresa de transport. "
         u"Agenda mostra la planificació. Obriu un registre per comprovar l'origen, la destinació, "
         u"la càrrega i les dates. Aquests treballs no són les sol·licituds que heu enviat a Calvora.\n"
         u"\n"
         u"Els costos interns acordats de Calvora no es mostren als col·laboradors.",
         // step 1
         u"Sol·licitar càrrega a Calvora\n"
         u"Utilitzeu aquesta opció quan tingueu una càrrega i necessiteu que Calvora la transporti. No "
         u"cal seleccionar cap preu acordat.\n"
         u"\n"
         u"Indiqueu l'origen i la destinació, els noms i telèfons de contacte, les adreces i localitats, "
         u"el tipus de càrrega, la quantitat, el nombre de càrregues i l'albarà de transport. Indiqueu "
         u"les dates i l'import que proposeu pagar al transportista Calvora. La quantitat no és el "
         u"nombre de càrregues.\n"
         u"\n"
         u"La data suggerida és el dia següent de dilluns a divendres; no es tenen en compte els "
         u"festius. Reviseu-ho tot abans de desar un esborrany o d'enviar. L'enviament requereix "
         u"l'acceptació de l'import i del transport; no es registra directament a l'agenda.",
         // step 2
         u"Esborranys, enviament i historial\n"
         u"A la cerca d'esborranys, obriu una fila per continuar, corregir, cancel·lar o enviar. "
         u"Esborrany es pot editar; Sol·licitada està enviada i pendent de revisió; Registrada està "
         u"acceptada i vinculada a l'agenda; Rebutjada no s'ha acceptat. Registrada no vol dir que el "
         u"transport s'hagi completat.\n"
         u"\n"
         u"Les sol·licituds enviades i registrades no es poden modificar. Després d'un error, "
         u"actualitzeu i cerqueu la sol·licitud abans de repetir l'operació per evitar duplicats.\n"
         u"\n"
         u"A l'historial de càrregues, trieu Com a client per cercar per l'entitat de la càrrega, o Com "
         u"a proveïdor pel transportista. Les sol·licituds enviades són una llista separada de les "
         u"càrregues. Ajusteu les dates, l'estat i la cerca per trobar un registre.",
         // step 3
         u"Compte corrent i documents pendents\n"
         u"Només disponibles per al nivell 7. Mostren només els moviments i documents de l'entitat amb "
         u"què heu iniciat la sessió, com a client i com a proveïdor, mai d'altres entitats.\n"
         u"\n"
         u"Trieu el període i els filtres. Comproveu moviments i saldos a Compte corrent. A documents "
         u"pendents, el saldo acumulat suma progressivament les files mostrades. La icona del document "
         u"obre un duplicat quan està disponible i autoritzat.\n"
         u"\n"
         u"Si no s'obre, comproveu la connexió i els permisos. Una pàgina en blanc no demostra que no hi "
         u"hagi deute.",
         // step 4
         u"Preferències i assistència\n"
         u"Trieu l'idioma; els canvis s'apliquen immediatament als menús i a les pantalles. A l'app, la "
         u"biometria i els avisos d'actualització depenen del dispositiu i dels permisos. Al web, "
         u"utilitzeu les opcions disponibles.\n"
         u"\n"
         u"Utilitzeu Torna per tornar enrere i Tanca la sessió per acabar l'accés. Prova no substitueix "
         u"el vostre inici de sessió real.\n"
         u"\n"
         u"Per demanar assistència, indiqueu l'opció del menú, el número de sol·licitud o de càrrega i "
         u"el missatge d'error. No compartiu mai la contrasenya. Aquesta guia només informa: no envia, "
         u"modifica ni accepta sol·licituds.",
     }},
    {u"EU",
     {
         // step 0
         u"Sarbidea eta zereginak\n"
         u"Kolaboratzaileen sarbiderako, ibilgailu erregistratuak dituen entitate bat behar da. "
         u"Egiaztatu saioa hasteko erabilitako entitatea. Proba erakustaldi bat da, eta ez du benetako "
         u"eskaerarik bidaltzen.\n"
         u"\n"
         u"Esleitutako zamak atalean zure garraio-enpresari esleitutako lanak ageri dira. Agenda "
         u"atalean plangintza ageri da. Ireki erregistro bat jatorria, helmuga, zama eta datak "
         u"egiaztatzeko. Lan hauek ez dira Calvorari bidali dizkiozun eskaerak.\n"
         u"\n"
         u"Calvoraren barne-kostu adostuak ez zaizkie kolaboratzaileei erakusten.",
         // step 1
         u"Eskatu zama Calvorari\n"
         u"Erabili aukera hau zama bat duzunean eta Calvorak garraia dezan behar duzunean. Ez duzu prezio "
         u"adosturik hautatu behar.\n"
         u"\n"
         u"Adierazi jatorria eta helmuga, harremanetarako izenak eta telefonoak, helbideak eta herriak, "
         u"zama mota, kantitatea, zama kopurua eta garraio-albarana. Adierazi datak eta Calvora "
         u"garraiolariari ordaintzea proposatzen duzun zenbatekoa. Kantitatea ez da zama kopurua.\n"
         u"\n"
         u"Iradokitako data astelehenetik ostiralera arteko hurrengo eguna da; jaiegunak ez dira "
         u"egiaztatzen. Berrikusi dena zirriborroa gorde edo bidali aurretik. Bidalketak zenbatekoa eta "
         u"garraioa onartzea eskatzen du; ez da zuzenean agendan erregistratzen.",
         // step 2
         u"Zirriborroak, bidalketa eta historia\n"
         u"Zirriborroen bilaketan, ireki errenkada bat jarraitzeko, zuzentzeko, ezeztatzeko edo "
         u"bidaltzeko. Zirriborroa editagarria da; Eskatuta bidalita dago eta berrikusteko zain; "
         u"Erregistratuta onartuta dago eta agendari lotuta; Baztertuta ez da onartu. Erregistratuta "
         u"egoerak ez du esan nahi garraioa amaitu denik.\n"
         u"\n"
         u"Bidalitako eta erregistratutako eskaerak ezin dira aldatu. Errore baten ondoren, eguneratu "
         u"eta bilatu eskaera errepikatu aurretik, bikoiztuak saihesteko.\n"
         u"\n"
         u"Zamen historian, aukeratu Bezero gisa zamaren entitatearen arabera bilatzeko, edo Hornitzaile "
         u"gisa garraiolariaren arabera. Bidalitako eskaerak zametatik bereizitako zerrenda bat dira. "
         u"Doitu datak, egoera eta bilaketa erregistro bat aurkitzeko.",
         // step 3
         u"Kontu korrontea eta ordaintzekoak\n"
         u"7. mailan soilik daude erabilgarri. Saioa hasteko erabilitako entitatearen mugimenduak eta "
         u"dokumentuak soilik erakusten dituzte, bezero zein hornitzaile gisa, inoiz ez beste "
         u"entitateenak.\n"
         u"\n"
         u"Aukeratu aldia eta iragazkiak. Egiaztatu mugimenduak eta saldoak Kontu korrontea atalean. "
         u"Ordaintzekoetan, saldo metatuak erakutsitako errenkadak batzen ditu pixkanaka. "
         u"Dokumentuaren ikonoak kopia bat irekitzen du, eskuragarri eta baimenduta dagoenean.\n"
         u"\n"
         u"Irekitzen ez bada, egiaztatu konexioa eta baimenak. Orri huts batek ez du frogatzen zorrik ez "
         u"dagoenik.",
         // step 4
         u"Ezarpenak eta laguntza\n"
         u"Aukeratu hizkuntza; aldaketak berehala aplikatzen zaizkie menuei eta pantailei. Aplikazioan, "
         u"biometria eta eguneratze-jakinarazpenak gailuaren eta baimenen araberakoak dira. Webgunean, "
         u"erabili eskuragarri dauden aukerak.\n"
         u"\n"
         u"Erabili Itzuli atzera egiteko eta Amaitu saioa sarbidea amaitzeko. Proba moduak ez du zure "
         u"benetako saio-hasiera ordezten.\n"
         u"\n"
         u"Laguntza behar baduzu, adierazi menuko aukera, eskaeraren edo zamaren zenbakia eta "
         u"errore-mezua. Ez partekatu inoiz pasahitza. Gida honek informatu baino ez du egiten: ez du "
         u"eskaerarik bidaltzen, aldatzen edo onartzen.",
     }},
    {u"FR",
     {
         // step 0
         u"Accès et tâches\n"
         u"L'accès partenaire nécessite une entité disposant de véhicules immatriculés. Vérifiez "
         u"l'entité de votre connexion. Test est une démonstration et n'envoie aucune demande réelle.\n"
         u"\n"
         u"Frets attribués affiche les missions confiées à votre entreprise de transport. Planning "
         u"affiche la planification. Ouvrez un enregistrement pour vérifier l'origine, la destination, la "
         u"marchandise et les dates. Ces missions ne sont pas les demandes que vous avez envoyées à "
         u"Calvora.\n"
         u"\n"
         u"Les coûts internes convenus de Calvora ne sont pas présentés aux partenaires.",
         // step 1
         u"Demander un fret à Calvora\n"
         u"Utilisez cette option lorsque vous avez un chargement que Calvora doit transporter. Vous ne "
         u"sélectionnez pas de prix convenu.\n"
         u"\n"
         u"Saisissez l'origine et la destination, les noms et numéros de téléphone des contacts, les "
         u"adresses et localités, le type de marchandise, la quantité, le nombre de frets et la "
         u"lettre de voiture. Indiquez les dates et le montant que vous proposez de payer au "
         u"transporteur Calvora. La quantité n'est pas le nombre de frets.\n"
         u"\n"
         u"La date proposée est le prochain jour du lundi au vendredi\u00A0; les jours fériés ne sont "
         u"pas vérifiés. Vérifiez tout avant d'enregistrer un brouillon ou d'envoyer. L'envoi est soumis "
         u"à l'acceptation du montant et du transport\u00A0; il n'est pas inscrit directement au "
         u"planning.",
         // step 2
         u"Brouillons, envoi et historique\n"
         u"Dans la recherche de brouillons, ouvrez une ligne pour continuer, corriger, annuler ou "
         u"envoyer. Brouillon est modifiable\u00A0; Demandée est envoyée et en attente d'examen\u00A0; "
         u"Enregistrée est acceptée et liée au planning\u00A0; Refusée n'a pas été acceptée. Enregistrée "
         u"ne signifie pas que le transport est terminé.\n"
         u"\n"
         u"Les demandes envoyées et enregistrées ne peuvent pas être modifiées. Après une erreur, "
         u"actualisez et recherchez la demande avant de recommencer, pour éviter les doublons.\n"
         u"\n"
         u"Dans l'historique des frets, choisissez En tant que client pour rechercher par l'entité du "
         u"fret, ou En tant que fournisseur par le transporteur. Les demandes envoyées forment une liste "
         u"distincte des frets. Ajustez les dates, le statut et la recherche pour trouver un "
         u"enregistrement.",
         // step 3
         u"Compte courant et documents impayés\n"
         u"Disponibles uniquement au niveau 7. Ils affichent uniquement les mouvements et documents de "
         u"l'entité de votre connexion, en tant que client comme en tant que fournisseur, jamais ceux "
         u"d'autres entités.\n"
         u"\n"
         u"Choisissez la période et les filtres. Vérifiez les mouvements et les soldes dans Compte "
         u"courant. Dans les documents impayés, le solde cumulé additionne progressivement les lignes "
         u"affichées. L'icône du document ouvre un duplicata lorsqu'il est disponible et autorisé.\n"
         u"\n"
         u"S'il ne s'ouvre pas, vérifiez la connexion et les autorisations. Une page vide ne prouve pas "
         u"l'absence de dette.",
         // step 4
         u"Paramètres et assistance\n"
         u"Choisissez la langue\u00A0; les changements s'appliquent immédiatement aux menus et aux "
         u"écrans. Dans l'app, la biométrie et les notifications de mise à jour dépendent de l'appareil "
         u"et des autorisations. Sur le site web, utilisez les options disponibles.\n"
         u"\n"
         u"Utilisez Retour pour revenir en arrière et Se déconnecter pour mettre fin à l'accès. Test ne "
         u"remplace pas votre connexion réelle.\n"
         u"\n"
         u"Pour obtenir de l'aide, indiquez l'option du menu, le numéro de demande ou de fret et le "
         u"message d'erreur. Ne partagez jamais votre mot de passe. Ce guide sert uniquement à "
         u"informer\u00A0: il n'envoie, ne modifie ni n'accepte aucune demande.",
     }},
    {u"DE",
     {
         // step 0
         u"Zugang und Aufgaben\n"
         u"Der Partnerzugang setzt ein Unternehmen mit registrierten Fahrzeugen voraus. Prüfen Sie das "
         u"Unternehmen Ihrer Anmeldung. Test ist eine Demonstration und sendet keine echten Aufträge.\n"
         u"\n"
         u"Zugewiesene Frachten zeigt die Fahrten, die Ihrem Transportunternehmen zugewiesen sind. "
         u"Terminplan zeigt die Planung. Öffnen Sie einen Eintrag, um Ladeort, Entladeort, Ladung und "
         u"Termine zu prüfen. Diese Fahrten sind nicht die Aufträge, die Sie an Calvora gesendet haben.\n"
         u"\n"
         u"Die internen vereinbarten Kosten von Calvora werden Partnern nicht angezeigt.",
         // step 1
         u"Fracht bei Calvora anfordern\n"
         u"Nutzen Sie diese Option, wenn Sie eine Ladung haben, die Calvora befördern soll. Sie wählen "
         u"keinen vereinbarten Preis aus.\n"
         u"\n"
         u"Geben Sie Ladeort und Entladeort, Namen und Telefonnummern der Ansprechpartner, Adressen und "
         u"Orte, Ladungsart, Menge, Anzahl der Ladungen und Frachtbrief ein. Geben Sie die Termine und den "
         u"Betrag an, den Sie dem Frachtführer Calvora zahlen möchten. Die Menge ist nicht die Anzahl "
         u"der Ladungen.\n"
         u"\n"
         u"Das vorgeschlagene Datum ist der nächste Tag von Montag bis Freitag; Feiertage werden nicht "
         u"geprüft. Prüfen Sie alles, bevor Sie einen Entwurf speichern oder senden. Das Senden setzt "
         u"die Annahme des Betrags und des Transports voraus; es wird nicht direkt im Terminplan erfasst.",
         // step 2
         u"Entwürfe, Senden und Verlauf\n"
         u"Öffnen Sie in der Entwurfssuche eine Zeile, um fortzufahren, zu korrigieren, zu verwerfen "
         u"oder zu senden. Entwurf ist bearbeitbar; Angefordert ist gesendet und wartet auf Prüfung; "
         u"Erfasst ist angenommen und mit dem Terminplan verknüpft; Abgelehnt wurde nicht angenommen. "
         u"Erfasst bedeutet nicht, dass der Transport abgeschlossen ist.\n"
         u"\n"
         u"Gesendete und erfasste Aufträge können nicht geändert werden. Aktualisieren Sie nach einem "
         u"Fehler und suchen Sie den Auftrag, bevor Sie den Vorgang wiederholen, um Duplikate zu "
         u"vermeiden.\n"
         u"\n"
         u"Wählen Sie im Frachtverlauf Als Kunde, um nach dem Unternehmen der Fracht zu suchen, oder Als "
         u"Lieferant, um nach dem Frachtführer zu suchen. Gesendete Aufträge sind eine von den Frachten "
         u"getrennte Liste. Passen Sie Datum, Status und Suche an, um einen Eintrag zu finden.",
         // step 3
         u"Kontokorrent und offene Posten\n"
         u"Nur für Stufe 7 verfügbar. Sie zeigen nur die Buchungen und Belege des angemeldeten "
         u"Unternehmens, als Kunde wie als Lieferant, niemals die anderer Unternehmen.\n"
         u"\n"
         u"Wählen Sie den Zeitraum und die Filter. Prüfen Sie Buchungen und Salden unter Kontokorrent. "
         u"In den offenen Posten addiert der laufende Saldo die angezeigten Zeilen fortlaufend. Das "
         u"Belegsymbol öffnet ein Duplikat, wenn es verfügbar und freigegeben ist.\n"
         u"\n"
         u"Wenn es sich nicht öffnet, prüfen Sie die Verbindung und die Berechtigungen. Eine leere Seite "
         u"beweist nicht, dass keine Schulden bestehen.",
         // step 4
         u"Einstellungen und Support\n"
         u"Wählen Sie die Sprache; Änderungen gelten sofort für Menüs und Bildschirme. In der App hängen "
         u"Biometrie und Update-Benachrichtigungen vom Gerät und den Berechtigungen ab. Nutzen Sie im "
         u"Web die verfügbaren Optionen.\n"
         u"\n"
         u"Mit Zurück kehren Sie zurück, mit Abmelden beenden Sie den Zugang. Test ersetzt nicht Ihre "
         u"echte Anmeldung.\n"
         u"\n"
         u"Geben Sie für Support die Menüoption, die Auftrags- oder Frachtnummer und die Fehlermeldung "
         u"an. Geben Sie Ihr Passwort niemals weiter. Diese Anleitung dient nur der Information und "
         u"sendet, ändert oder akzeptiert keine Aufträge.",
     }},
    {u"IT",
     {
         // step 0
         u"Accesso e attività\n"
         u"L'accesso partner richiede un'azienda con veicoli registrati. Verifica l'azienda con cui hai "
         u"effettuato l'accesso. Prova è una dimostrazione e non invia richieste reali.\n"
         u"\n"
         u"Carichi assegnati mostra i lavori assegnati alla tua impresa di trasporto. Agenda mostra "
         u"la pianificazione. Apri un record per verificare origine, destinazione, carico e date. Questi "
         u"lavori non sono le richieste che hai inviato a Calvora.\n"
         u"\n"
         u"I costi interni concordati di Calvora non vengono mostrati ai partner.",
         // step 1
         u"Richiedi un carico a Calvora\n"
         u"Usa questa opzione quando hai un carico e hai bisogno che Calvora lo trasporti. Non devi "
         u"selezionare un prezzo concordato.\n"
         u"\n"
         u"Inserisci origine e destinazione, nomi e numeri di telefono dei contatti, indirizzi e "
         u"località, tipo di carico, quantità, numero di carichi e documento di trasporto. Indica le "
         u"date e l'importo che proponi di pagare al vettore Calvora. La quantità non è il numero di "
         u"carichi.\n"
         u"\n"
         u"La data suggerita è il giorno successivo dal lunedì al venerdì; i giorni festivi non vengono "
         u"verificati. Controlla tutto prima di salvare una bozza o inviare. L'invio richiede "
         u"l'accettazione dell'importo e del trasporto; non viene registrato direttamente in agenda.",
         // step 2
         u"Bozze, invio e storico\n"
         u"Nella ricerca delle bozze, apri una riga per continuare, correggere, annullare o inviare. "
         u"Bozza è modificabile; Inoltrata è inviata e in attesa di verifica; Registrata è accettata e "
         u"collegata all'agenda; Rifiutata non è stata accettata. Registrata non significa che il "
         u"trasporto sia concluso.\n"
         u"\n"
         u"Le richieste inviate e registrate non possono essere modificate. Dopo un errore, aggiorna e "
         u"cerca la richiesta prima di ripetere l'operazione, per evitare duplicati.\n"
         u"\n"
         u"Nello storico dei carichi, scegli Come cliente per cercare in base all'azienda del "
         u"carico, oppure Come fornitore per cercare in base al vettore. Le richieste inviate sono un elenco "
         u"separato dai carichi. "
         u"Modifica date, stato e ricerca per trovare un record.",
         // step 3
         u"Conto corrente e documenti insoluti\n"
         u"Disponibili solo per il livello 7. Mostrano solo i movimenti e i documenti dell'azienda con "
         u"cui hai effettuato l'accesso, sia come cliente sia come fornitore, mai di altre aziende.\n"
         u"\n"
         u"Scegli il periodo e i filtri. Verifica movimenti e saldi in Conto corrente. Nei documenti "
         u"insoluti, il saldo progressivo somma via via le righe visualizzate. L'icona del documento "
         u"apre una copia quando è disponibile e autorizzata.\n"
         u"\n"
         u"Se non si apre, verifica la connessione e le autorizzazioni. Una pagina vuota non dimostra "
         u"l'assenza di debiti.",
         // step 4
         u"Impostazioni e assistenza\n"
         u"Scegli la lingua; le modifiche si applicano subito a menu e schermate. Nell'app, biometria e "
         u"notifiche di aggiornamento dipendono dal dispositivo e dalle autorizzazioni. Sul sito web, "
         u"usa le opzioni disponibili.\n"
         u"\n"
         u"Usa Indietro per tornare indietro ed Esci per terminare l'accesso. Prova non sostituisce il tuo "
         u"accesso reale.\n"
         u"\n"
         u"Per ricevere assistenza, indica l'opzione del menu, il numero di richiesta o di carico e il "
         u"messaggio di errore. Non condividere mai la password. Questa guida serve solo a informare: "
         u"non invia, modifica né accetta richieste.",
     }},
    {u"NL",
     {
         // step 0
         u"Toegang en taken\n"
         u"Partnertoegang vereist een bedrijf met geregistreerde voertuigen. Controleer het bedrijf "
         u"waarmee u bent ingelogd. Test is een demonstratie en verstuurt geen echte aanvragen.\n"
         u"\n"
         u"Toegewezen vrachten toont de opdrachten die aan uw vervoersbedrijf zijn toegewezen. Planning "
         u"toont de geplande ritten. Open een record om herkomst, bestemming, lading en datums te "
         u"controleren. "
         u"Deze opdrachten zijn niet de aanvragen die u naar Calvora hebt gestuurd.\n"
         u"\n"
         u"De interne afgesproken kosten van Calvora worden niet aan partners getoond.",
         // step 1
         u"Vracht aanvragen bij Calvora\n"
         u"Gebruik deze optie wanneer u een lading hebt die Calvora moet vervoeren. U selecteert geen "
         u"afgesproken prijs.\n"
         u"\n"
         u"Vul herkomst en bestemming in, namen en telefoonnummers van contactpersonen, adressen en "
         u"plaatsen, soort lading, hoeveelheid, aantal vrachten en vrachtbrief. Geef de datums op en "
         u"het bedrag dat u voorstelt te betalen aan vervoerder Calvora. Hoeveelheid is niet het aantal "
         u"vrachten.\n"
         u"\n"
         u"De voorgestelde datum is de eerstvolgende dag van maandag tot en met vrijdag; feestdagen "
         u"worden niet gecontroleerd. Controleer alles voordat u een concept opslaat of verstuurt. "
         u"Verzending vereist acceptatie van het bedrag en het transport; het wordt niet rechtstreeks in "
         u"de planning geregistreerd.",
         // step 2
         u"Concepten, verzending en geschiedenis\n"
         u"Open bij het zoeken naar concepten een regel om verder te gaan, te corrigeren, te annuleren "
         u"of te versturen. Concept kan worden bewerkt; Aangevraagd is verstuurd en wacht op "
         u"beoordeling; Geregistreerd is geaccepteerd en gekoppeld aan de planning; Afgewezen is niet "
         u"geaccepteerd. Geregistreerd betekent niet dat het transport is voltooid.\n"
         u"\n"
         u"Verstuurde en geregistreerde aanvragen kunnen niet worden gewijzigd. Vernieuw na een fout en "
         u"zoek de aanvraag op voordat u het opnieuw probeert, om dubbele aanvragen te voorkomen.\n"
         u"\n"
         u"Kies in de vrachtgeschiedenis Als klant om te zoeken op het bedrijf van de vracht, of Als "
         u"leverancier op de vervoerder. Verstuurde aanvragen staan in een aparte lijst, los van de "
         u"vrachten. Pas datums, status en zoekopdracht aan om een record te vinden.",
         // step 3
         u"Rekening-courant en openstaande posten\n"
         u"Alleen beschikbaar op niveau 7. Ze tonen alleen de boekingen en documenten van het bedrijf "
         u"waarmee u bent ingelogd, zowel als klant als als leverancier, nooit die van andere "
         u"bedrijven.\n"
         u"\n"
         u"Kies de periode en de filters. Controleer boekingen en saldi in Rekening-courant. Bij "
         u"openstaande posten telt het lopende saldo de getoonde regels stap voor stap op. Het "
         u"documentpictogram opent een kopie wanneer die beschikbaar en toegestaan is.\n"
         u"\n"
         u"Als deze niet opent, controleer dan de verbinding en de machtigingen. Een lege pagina bewijst "
         u"niet dat er geen schuld is.",
         // step 4
         u"Instellingen en ondersteuning\n"
         u"Kies de taal; wijzigingen gelden direct voor menu's en schermen. In de app hangen biometrie "
         u"en updatemeldingen af van het apparaat en de machtigingen. Gebruik op de website de "
         u"beschikbare opties.\n"
         u"\n"
         u"Gebruik Terug om terug te gaan en Uitloggen om de toegang te beëindigen. Test vervangt uw "
         u"echte login niet.\n"
         u"\n"
         u"Vermeld voor ondersteuning de menuoptie, het aanvraag- of vrachtnummer en de foutmelding. "
         u"Deel nooit uw wachtwoord. Deze handleiding is alleen informatief: ze verstuurt, wijzigt of "
         u"accepteert geen aanvragen.",
     }},
    {u"GA",
     {
         // step 0
         u"Rochtain agus tascanna\n"
         u"Teastaíonn aonán a bhfuil feithiclí cláraithe aige le haghaidh rochtana comhpháirtí. Seiceáil an "
         u"t-aonán lenar shínigh tú isteach. Is taispeántas é Tástáil agus ní sheolann sé fíor-iarratais.\n"
         u"\n"
         u"Taispeánann Lastaí sannta na tascanna a sannadh do d'iompróir. Taispeánann Sceideal an "
         u"phleanáil. Oscail taifead chun an bunphointe, an ceann scríbe, an lasta agus na dátaí a "
         u"sheiceáil. Ní hiad na tascanna seo na hiarratais a sheol tú chuig Calvora.\n"
         u"\n"
         u"Ní thaispeántar costais chomhaontaithe inmheánacha Calvora do chomhpháirtithe.",
         // step 1
         u"Iarr lasta ar Calvora\n"
         u"Úsáid an rogha seo nuair atá lasta agat agus gur gá duit go n-iompróidh Calvora é. Ní "
         u"roghnaíonn tú praghas comhaontaithe.\n"
         u"\n"
         u"Iontráil an bunphointe agus an ceann scríbe, ainmneacha agus uimhreacha teileafóin teagmhála, "
         u"seoltaí agus bailte, cineál lasta, cainníocht, líon lastaí agus an doiciméad iompair. "
         u"Iontráil na dátaí agus an méid a mholann tú a íoc leis an iompróir Calvora. Ní hionann an "
         u"chainníocht agus líon lastaí.\n"
         u"\n"
         u"Is é an dáta a mholtar an chéad lá eile ó Luan go hAoine; ní sheiceáiltear laethanta saoire "
         u"poiblí. Athbhreithnigh gach rud sula sábhálann tú dréacht nó sula seolann tú an t-iarratas. "
         u"Braitheann an seoladh ar ghlacadh leis an méid agus leis an iompar; ní chláraítear go díreach sa "
         u"sceideal é.",
         // step 2
         u"Dréachtaí, seoladh agus stair\n"
         u"I gcuardach na ndréachtaí, oscail ró chun leanúint ar aghaidh, ceartú, cealú nó seoladh. Is "
         u"féidir Dréacht a chur in eagar; tá Iarrtha seolta agus ag fanacht le hathbhreithniú; glacadh "
         u"le Cláraithe agus tá sé nasctha leis an sceideal; níor glacadh le Diúltaithe. Ní chiallaíonn "
         u"Cláraithe go bhfuil an t-iompar críochnaithe.\n"
         u"\n"
         u"Ní féidir iarratais a seoladh ná a cláraíodh a athrú. Tar éis earráide, athnuaigh agus "
         u"cuardaigh an t-iarratas sula ndéanann tú arís é, chun dúbailt a sheachaint.\n"
         u"\n"
         u"I stair na lastaí, roghnaigh Mar chustaiméir chun cuardach de réir aonán an lasta, nó Mar "
         u"sholáthraí de réir an iompróra. Is liosta ar leith ó na lastaí iad na hiarratais a seoladh. "
         u"Coigeartaigh na dátaí, an stádas agus an cuardach chun taifead a aimsiú.",
         // step 3
         u"Cuntas reatha agus doiciméid gan íoc\n"
         u"Ar fáil ag leibhéal 7 amháin. Ní thaispeánann siad ach idirbhearta agus doiciméid an aonáin lenar "
         u"shínigh tú isteach, mar chustaiméir agus mar sholáthraí araon, agus ní thaispeánann siad aonáin "
         u"eile riamh.\n"
         u"\n"
         u"Roghnaigh an tréimhse agus na scagairí. Seiceáil idirbhearta agus iarmhéideanna ar an "
         u"leathanach Cuntas reatha. I ndoiciméid gan íoc, suimíonn an t-iarmhéid reatha na rónna a "
         u"thaispeántar de réir a chéile. Osclaíonn deilbhín an doiciméid cóip nuair atá sí ar fáil agus "
         u"údaraithe.\n\n"
         u"Mura n-osclaíonn sí, seiceáil an nascacht agus na ceadanna. Ní chruthaíonn leathanach bán "
         u"nach bhfuil fiach ann.",
         // step 4
         u"Socruithe agus tacaíocht\n"
         u"Roghnaigh an teanga; cuirtear athruithe i bhfeidhm láithreach ar roghchláir agus ar "
         u"scáileáin. San aip, braitheann bithmhéadracht agus fógraí nuashonraithe ar an ngléas agus ar "
         u"na ceadanna. Ar an suíomh gréasáin, úsáid na roghanna atá ar fáil.\n"
         u"\n"
         u"Úsáid Siar chun filleadh agus Sínigh amach chun deireadh a chur leis an rochtain. Ní thagann "
         u"Tástáil in áit do ghnáthshínithe isteach.\n"
         u"\n"
         u"Le haghaidh tacaíochta, tabhair rogha an roghchláir, uimhir an iarratais nó an lasta agus an "
         u"teachtaireacht earráide. Ná roinn do phasfhocal choíche. Ní dhéanann an treoir seo ach eolas "
         u"a thabhairt: ní sheolann sí iarratais, ní athraíonn sí iad agus ní "
         u"ghlacann sí leo.",
     }},
    {u"SV",
     {
         // step 0
         u"Åtkomst och uppgifter\n"
         u"Partneråtkomst kräver ett företag med registrerade fordon. Kontrollera företaget du är "
         u"inloggad som. Test är en demonstration och skickar inga verkliga beställningar.\n"
         u"\n"
         u"Tilldelade frakter visar uppdrag som har tilldelats ditt åkeri. Schema visar "
         u"planeringen. Öppna en post för att kontrollera ursprung, destination, gods och datum. Dessa "
         u"uppdrag är inte de beställningar du har skickat till Calvora.\n"
         u"\n"
         u"Calvoras interna avtalade kostnader visas inte för partner.",
         // step 1
         u"Beställ frakt från Calvora\n"
         u"Använd detta när du har gods som Calvora ska transportera. Du väljer inget avtalat pris.\n"
         u"\n"
         u"Ange ursprung och destination, kontaktnamn och telefonnummer, adresser och orter, godstyp, "
         u"kvantitet, antal frakter och fraktsedel. Ange datum och det belopp du föreslår att betala "
         u"till transportören Calvora. Kvantitet är inte antalet frakter.\n"
         u"\n"
         u"Det föreslagna datumet är nästa dag måndag till fredag; helgdagar kontrolleras inte. Granska "
         u"allt innan du sparar ett utkast eller skickar. Inskickningen kräver att beloppet och "
         u"transporten godkänns; den registreras inte direkt i schemat.",
         // step 2
         u"Utkast, inskickning och historik\n"
         u"I sökningen efter utkast öppnar du en rad för att fortsätta, rätta, annullera eller skicka. "
         u"Utkast kan redigeras; Beställd är skickad och väntar på granskning; Registrerad är godkänd "
         u"och kopplad till schemat; Avvisad har inte godkänts. Registrerad betyder inte att transporten "
         u"är slutförd.\n"
         u"\n"
         u"Skickade och registrerade beställningar kan inte ändras. Efter ett fel uppdaterar du och "
         u"letar efter beställningen innan du försöker igen, för att undvika dubbletter.\n"
         u"\n"
         u"I frakthistoriken väljer du Som kund för att söka på fraktens företag, eller Som leverantör "
         u"för att söka på transportören. Skickade beställningar är en separat lista, skild från "
         u"frakterna. Justera datum, status och sökning för att hitta en post.",
         // step 3
         u"Kontoutdrag och obetalda dokument\n"
         u"Endast tillgängliga på nivå 7. De visar bara transaktioner och dokument för företaget du är "
         u"inloggad som, både som kund och som leverantör, aldrig andra företags.\n"
         u"\n"
         u"Välj period och filter. Kontrollera transaktioner och saldon i Kontoutdrag. I obetalda "
         u"dokument summerar det löpande saldot de visade raderna successivt. Dokumentikonen öppnar en "
         u"kopia när den är tillgänglig och godkänd.\n"
         u"\n"
         u"Om den inte öppnas kontrollerar du anslutningen och behörigheterna. En tom sida bevisar inte "
         u"att det inte finns någon skuld.",
         // step 4
         u"Inställningar och support\n"
         u"Välj språk; ändringar gäller direkt i menyer och skärmar. I appen beror biometri och "
         u"uppdateringsaviseringar på enheten och behörigheterna. På webbplatsen använder du de "
         u"tillgängliga alternativen.\n"
         u"\n"
         u"Använd Tillbaka för att gå tillbaka och Logga ut för att avsluta åtkomsten. Test ersätter "
         u"inte din riktiga inloggning.\n"
         u"\n"
         u"Ange menyalternativ, beställnings- eller fraktnummer och felmeddelande när du behöver "
         u"support. Dela aldrig ditt lösenord. Den här guiden informerar bara: den skickar, ändrar eller "
         u"godkänner inga beställningar.",
     }},
    {u"DA",
     {
         // step 0
         u"Adgang og opgaver\n"
         u"Partneradgang kræver en virksomhed med registrerede køretøjer. Kontrollér den virksomhed, du "
         u"er logget ind som. Test er en demonstration og sender ingen rigtige bestillinger.\n"
         u"\n"
         u"Tildelt fragt viser opgaver, der er tildelt din vognmandsvirksomhed. Kalender viser "
         u"planlægningen. Åbn en post for at kontrollere afsendelsessted, destination, gods og datoer. "
         u"Disse opgaver er ikke de bestillinger, du har sendt til Calvora.\n"
         u"\n"
         u"Calvoras interne aftalte omkostninger vises ikke for partnere.",
         // step 1
         u"Bestil fragt hos Calvora\n"
         u"Brug denne mulighed, når du har gods, som Calvora skal transportere. Du vælger ikke en aftalt "
         u"pris.\n"
         u"\n"
         u"Angiv afsendelsessted og destination, kontaktnavne og telefonnumre, adresser og byer, "
         u"godstype, mængde, antal fragter og fragtbrev. Angiv datoerne og det beløb, du foreslår at "
         u"betale til transportøren Calvora. Mængde er ikke antallet af fragter.\n"
         u"\n"
         u"Den foreslåede dato er den næste dag fra mandag til fredag; helligdage kontrolleres ikke. "
         u"Gennemgå alt, før du gemmer en kladde eller sender. Afsendelse kræver accept af beløbet og "
         u"transporten; den registreres ikke direkte i kalenderen.",
         // step 2
         u"Kladder, afsendelse og historik\n"
         u"I kladdesøgningen åbner du en række for at fortsætte, rette, annullere eller sende. Kladde "
         u"kan redigeres; Bestilt er sendt og afventer gennemgang; Registreret er accepteret og knyttet "
         u"til kalenderen; Afvist er ikke accepteret. Registreret betyder ikke, at transporten er "
         u"afsluttet.\n"
         u"\n"
         u"Sendte og registrerede bestillinger kan ikke ændres. Efter en fejl skal du opdatere og søge "
         u"efter bestillingen, før du gentager, for at undgå dubletter.\n"
         u"\n"
         u"I fragthistorikken vælger du Som kunde for at søge efter fragtens virksomhed eller Som "
         u"leverandør for at søge efter transportøren. Sendte bestillinger er en separat liste adskilt "
         u"fra fragten. Justér datoer, status og søgning for at finde en post.",
         // step 3
         u"Kontoudtog og ubetalte dokumenter\n"
         u"Kun tilgængelige på niveau 7. De viser kun posteringer og dokumenter for den virksomhed, du "
         u"er logget ind som, både som kunde og som leverandør, aldrig andre virksomheders.\n"
         u"\n"
         u"Vælg periode og filtre. Kontrollér posteringer og saldi i Kontoudtog. I ubetalte dokumenter "
         u"lægger den løbende saldo de viste rækker sammen efterhånden. Dokumentikonet åbner en kopi, "
         u"når den er tilgængelig og godkendt.\n"
         u"\n"
         u"Hvis den ikke åbner, skal du kontrollere forbindelsen og tilladelserne. En tom side beviser "
         u"ikke, at der ikke er nogen gæld.",
         // step 4
         u"Indstillinger og support\n"
         u"Vælg sproget; ændringer gælder straks for menuer og skærme. I appen afhænger biometri og "
         u"opdateringsmeddelelser af enheden og tilladelserne. På webstedet bruger du de tilgængelige "
         u"muligheder.\n"
         u"\n"
         u"Brug Tilbage for at gå tilbage og Log ud for at afslutte adgangen. Test erstatter ikke dit "
         u"rigtige login.\n"
         u"\n"
         u"Angiv menupunktet, bestillings- eller fragtnummeret og fejlmeddelelsen, når du beder om "
         u"support. Del aldrig din adgangskode. Denne vejledning informerer kun: den sender, ændrer "
         u"eller accepterer ikke bestillinger.",
     }},
    {u"FI",
     {
         // step 0
         u"Käyttö ja tehtävät\n"
         u"Kumppanikäyttö edellyttää yritystä, jolla on rekisteröityjä ajoneuvoja. Tarkista yritys, "
         u"jolla olet kirjautunut. Testi on esittely eikä lähetä oikeita tilauksia.\n"
         u"\n"
         u"Osoitetut rahdit näyttää kuljetusliikkeellesi osoitetut tehtävät. Aikataulu näyttää "
         u"suunnitelman. Avaa tietue tarkistaaksesi lähtöpaikan, määränpään, tavaran ja päivämäärät. "
         u"Nämä tehtävät eivät ole tilauksia, jotka olet lähettänyt Calvoralle.\n"
         u"\n"
         u"Calvoran sovittuja sisäisiä kustannuksia ei näytetä kumppaneille.",
         // step 1
         u"Tilaa rahti Calvoralta\n"
         u"Käytä tätä, kun sinulla on kuorma, jonka Calvoran pitää kuljettaa. Sovittua hintaa ei "
         u"valita.\n"
         u"\n"
         u"Anna lähtöpaikka ja määränpää, yhteyshenkilöiden nimet ja puhelinnumerot, osoitteet ja "
         u"paikkakunnat, tavaralaji, määrä, rahtien määrä ja rahtikirja. Anna päivämäärät ja "
         u"summa, jonka ehdotat maksettavaksi kuljetusliike Calvoralle. Määrä ei ole rahtien "
         u"määrä.\n"
         u"\n"
         u"Ehdotettu päivä on seuraava päivä maanantaista perjantaihin; pyhäpäiviä ei tarkisteta. "
         u"Tarkista kaikki ennen kuin tallennat luonnoksen tai lähetät. Lähettäminen edellyttää summan "
         u"ja kuljetuksen hyväksymistä; sitä ei kirjata suoraan aikatauluun.",
         // step 2
         u"Luonnokset, lähettäminen ja historia\n"
         u"Avaa luonnoshaussa rivi jatkaaksesi, korjataksesi, peruaksesi tai lähettääksesi. Luonnos on "
         u"muokattavissa; Tilattu on lähetetty ja odottaa käsittelyä; Rekisteröity on hyväksytty ja "
         u"liitetty aikatauluun; Hylätty ei ole hyväksytty. Rekisteröity ei tarkoita, että kuljetus on "
         u"valmis.\n"
         u"\n"
         u"Lähetettyjä ja rekisteröityjä tilauksia ei voi muuttaa. Päivitä virheen jälkeen ja etsi "
         u"tilaus ennen kuin toistat toiminnon, jotta vältät kaksoiskappaleet.\n"
         u"\n"
         u"Valitse rahtihistoriassa Asiakkaana hakeaksesi rahdin yrityksen mukaan tai Toimittajana "
         u"kuljetusliikkeen mukaan. Lähetetyt tilaukset ovat rahdeista erillinen luettelo. Säädä "
         u"päivämääriä, tilaa ja hakua löytääksesi tietueen.",
         // step 3
         u"Tiliote ja avoimet erät\n"
         u"Käytettävissä vain tasolla 7. Ne näyttävät vain sen yrityksen tapahtumat ja asiakirjat, jolla "
         u"olet kirjautunut, sekä asiakkaana että toimittajana, eivät koskaan muiden yritysten.\n"
         u"\n"
         u"Valitse jakso ja suodattimet. Tarkista tapahtumat ja saldot kohdassa Tiliote. Avoimissa "
         u"erissä kertynyt saldo laskee näytetyt rivit yhteen vähitellen. Asiakirjakuvake avaa "
         u"kopion, kun se on saatavilla ja sallittu.\n"
         u"\n"
         u"Jos se ei avaudu, tarkista yhteys ja käyttöoikeudet. Tyhjä sivu ei todista, ettei velkaa ole.",
         // step 4
         u"Asetukset ja tuki\n"
         u"Valitse kieli; muutokset tulevat heti voimaan valikoissa ja näytöissä. Sovelluksessa "
         u"biometriikka ja päivitysilmoitukset riippuvat laitteesta ja käyttöoikeuksista. Käytä "
         u"verkkosivustolla käytettävissä olevia vaihtoehtoja.\n"
         u"\n"
         u"Palaa valinnalla Takaisin ja lopeta käyttö valinnalla Kirjaudu ulos. Testi ei korvaa "
         u"todellista kirjautumistasi.\n"
         u"\n"
         u"Kun pyydät tukea, kerro valikon vaihtoehto, tilaus- tai rahtinumero ja virheilmoitus. Älä "
         u"koskaan jaa salasanaasi. Tämä opas vain tiedottaa: se ei lähetä, muuta eikä hyväksy tilauksia.",
     }},
    {u"NB",
     {
         // step 0
         u"Tilgang og oppgaver\n"
         u"Partnertilgang krever et foretak med registrerte kjøretøy. Kontroller foretaket du er logget "
         u"inn som. Test er en demonstrasjon og sender ingen ekte bestillinger.\n"
         u"\n"
         u"Tildelte frakter viser oppdrag som er tildelt transportfirmaet ditt. Kalender viser "
         u"planleggingen. Åpne en post for å kontrollere avgangssted, bestemmelsessted, gods og datoer. "
         u"Disse oppdragene er ikke bestillingene du har sendt til Calvora.\n"
         u"\n"
         u"Calvoras interne avtalte kostnader vises ikke for partnere.",
         // step 1
         u"Bestill frakt fra Calvora\n"
         u"Bruk dette når du har gods som Calvora skal transportere. Du velger ikke en avtalt pris.\n"
         u"\n"
         u"Fyll inn avgangssted og bestemmelsessted, kontaktnavn og telefonnumre, adresser og steder, "
         u"godstype, mengde, antall frakter og fraktbrev. Angi datoene og beløpet du foreslår å "
         u"betale til transportøren Calvora. Mengde er ikke antall frakter.\n"
         u"\n"
         u"Den foreslåtte datoen er neste dag fra mandag til fredag; helligdager kontrolleres ikke. Se "
         u"over alt før du lagrer et utkast eller sender. Innsendingen krever at beløpet og transporten "
         u"godtas; den registreres ikke direkte i kalenderen.",
         // step 2
         u"Utkast, innsending og historikk\n"
         u"I utkastsøket åpner du en rad for å fortsette, rette, kansellere eller sende. Utkast kan "
         u"redigeres; Bestilt er sendt og venter på behandling; Registrert er godtatt og knyttet til "
         u"kalenderen; Avvist er ikke godtatt. Registrert betyr ikke at transporten er fullført.\n"
         u"\n"
         u"Sendte og registrerte bestillinger kan ikke endres. Etter en feil må du oppdatere og søke "
         u"etter bestillingen før du gjentar, for å unngå duplikater.\n"
         u"\n"
         u"I frakthistorikken velger du Som kunde for å søke etter fraktens foretak, eller Som "
         u"leverandør for å søke etter transportøren. Sendte bestillinger er en egen liste, atskilt fra "
         u"frakten. Juster datoer, status og søk for å finne en post.",
         // step 3
         u"Kontoutskrift og ubetalte dokumenter\n"
         u"Bare tilgjengelige på nivå 7. De viser bare posteringer og dokumenter for foretaket du er "
         u"logget inn som, både som kunde og som leverandør, aldri andre foretaks.\n"
         u"\n"
         u"Velg periode og filtre. Kontroller posteringer og saldoer i Kontoutskrift. I ubetalte "
         u"dokumenter legger den løpende saldoen sammen de viste radene fortløpende. Dokumentikonet "
         u"åpner en kopi når den er tilgjengelig og godkjent.\n"
         u"\n"
         u"Hvis den ikke åpnes, kontroller tilkoblingen og tillatelsene. En tom side beviser ikke at det "
         u"ikke finnes gjeld.",
         // step 4
         u"Innstillinger og støtte\n"
         u"Velg språk; endringer gjelder umiddelbart for menyer og skjermbilder. I appen avhenger "
         u"biometri og oppdateringsvarsler av enheten og tillatelsene. På nettstedet bruker du de "
         u"tilgjengelige alternativene.\n"
         u"\n"
         u"Bruk Tilbake for å gå tilbake og Logg ut for å avslutte tilgangen. Test erstatter ikke din "
         u"ekte pålogging.\n"
         u"\n"
         u"Oppgi menyvalget, bestillings- eller fraktnummeret og feilmeldingen når du ber om støtte. Del "
         u"aldri passordet ditt. Denne veiledningen informerer bare: den sender, endrer eller godtar "
         u"ingen bestillinger.",
     }},
};

} // namespace

std::span<const TextTable::Entry<HelpTexts::labelCount>> HelpTexts::labelTable()
{
    return labelTexts;
}

std::span<const TextTable::Entry<HelpTexts::stepCount>> HelpTexts::stepTable()
{
    return stepTexts;
}

QString HelpTexts::label(Label which) const
{
    return QString::fromUtf16(TextTable::select(labelTable(), m_language, true).texts[which]);
}

QString HelpTexts::body(int step) const
{
    return step < 0 ? QString() : TextTable::textAt(stepTable(), m_language, true, std::size_t(step));
}
