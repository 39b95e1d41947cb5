// The actions of the local service: what each one checks, reads, changes and answers.
#include "platform/deployment_settings.h"
#include "sim_server.h"
#include "sim_world_data.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <initializer_list>

using SimWire::Refusal;
using SimWire::ReplyWriter;
using SimWire::Request;

namespace {

// Turns a parsed request into the bytes of a reply: a handler checks its parameters with expect()
// and the typed readers, runs SQL through prepared(), and writes the result with a ReplyWriter.
// There are two ways to say no. refuse() throws a Refusal out of the handler, for malformed
// requests and failing SQL; errorReply() returns an ordinary reply with a non-zero "Error", for
// answers a user can meet, such as a wrong password. The two sign-in handlers open a session,
// while the others are given an Account and limit their queries on its data to that account's
// entity.
[[noreturn]] void refuse(const QString &message)
{
    throw Refusal {message};
}

// One entry of the list given to expect(). A bare {"Language"} is required; {"Agenda", true} may
// be left out.
struct Param
{
    const char *name;
    bool optional = false;
};

// Checks that the parameters are exactly these, in this order (optional ones may be left out).
void expect(const Request &r, std::initializer_list<Param> expected)
{
    const QStringList received = r.parameters.keys();
    // Index of the first received parameter not yet matched. It moves only on a match, so both
    // lists are walked once, side by side, and the order of the names is checked along with their
    // presence.
    qsizetype at = 0;
    for (const Param &p : expected) {
        const QString name = QString::fromLatin1(p.name);
        if (at < received.size() && received[at] == name) {
            ++at;
            continue;
        }
        // A skipped optional parameter leaves the index where it was. If it was sent later than
        // its place, it remains as a leftover and is reported after the loop.
        if (p.optional)
            continue;
        if (received.contains(name))
            refuse(QStringLiteral("%1: parameter %2 out of order").arg(r.action, name));
        refuse(QStringLiteral("%1: missing parameter %2").arg(r.action, name));
    }
    // Leftovers are either misplaced or unknown. With Language, Tipo, Pais (optional), Estado
    // (optional) expected and Language, Tipo, Estado, Pais received, Pais is skipped, Estado
    // matches, and the leftover Pais is known, so the message says out of order rather than
    // unexpected.
    if (at < received.size()) {
        const QString extra = received[at];
        bool known = false;
        for (const Param &p : expected)
            known = known || extra == QLatin1String(p.name);
        refuse(known ? QStringLiteral("%1: parameter %2 out of order").arg(r.action, extra)
                     : QStringLiteral("%1: unexpected parameter %2").arg(r.action, extra));
    }
}

// Does no trimming or checking of its own. Callers that accept outer spaces trim the value
// themselves, as login() does for Email, and callers for which presence matters ask
// r.parameters.contains() first.
QString param(const Request &r, const char *name)
{
    return r.parameters.value(QString::fromLatin1(name));
}

// The language of a partner call; also picks the column of localized names (never request text).
QString languageOf(const Request &r)
{
    // Checks the form only: a pair of capitals that names no language, such as "ZZ", passes and
    // later gets the Portuguese names from nameColumn().
    static const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
    const QString language = param(r, "Language");
    if (!code.match(language).hasMatch())
        refuse(QStringLiteral("%1: Language must be a two-letter code").arg(r.action));
    return language;
}

// The result is pasted into SQL text, since a column name cannot be bound as a value. It must
// therefore stay one of the literals below, and a new one needs a column of that name in both
// cargo_types and countries.
QString nameColumn(const QString &language)
{
    if (language == u"ES" || language == u"GL" || language == u"CA" || language == u"EU")
        return QStringLiteral("es");
    if (language == u"GB" || language == u"US" || language == u"GA" || language == u"SV" || language == u"DA"
        || language == u"FI" || language == u"NB")
        return QStringLiteral("gb");
    if (language == u"FR")
        return QStringLiteral("fr");
    if (language == u"DE")
        return QStringLiteral("de");
    if (language == u"IT")
        return QStringLiteral("it");
    if (language == u"NL")
        return QStringLiteral("nl");
    // Fallback for every code not listed above, so an unlisted language still gets names instead
    // of an error.
    return QStringLiteral("pt");
}

// Both tests are needed. "2024-02-30" has the right shape but is no date, while the pattern
// insists on four, two and two digits with hyphens. save() stores the text as it was sent, and
// dates are compared as text in SQL, which gives calendar order only in this zero-padded form.
QDate dateParam(const Request &r, const char *name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString text = param(r, name);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!pattern.match(text).hasMatch() || !date.isValid())
        refuse(QStringLiteral("%1: %2 must be a date YYYY-MM-DD").arg(r.action, QLatin1String(name)));
    return date;
}

// Only these two values go on to the SQL and to the choice of report in invoice(), which can
// therefore treat everything other than C as F.
QString roleParam(const Request &r)
{
    const QString role = param(r, "Tipo_Entidade");
    if (role != u"C" && role != u"F")
        refuse(QStringLiteral("%1: Tipo_Entidade must be C or F").arg(r.action));
    return role;
}

// Empty text, stray characters and values beyond 64 bits are refused. Zero and negative numbers
// pass; a query for them then simply finds whatever rows carry that number.
qint64 numberParam(const Request &r, const char *name)
{
    bool ok = false;
    const qint64 n = param(r, name).toLongLong(&ok);
    if (!ok)
        refuse(QStringLiteral("%1: %2 must be a number").arg(r.action, QLatin1String(name)));
    return n;
}

// Prepares, binds and runs one statement, and returns the query standing before its first row, so
// a caller must call next() before value(). Values are bound by position: their order must follow
// the question marks in the SQL. A failure becomes a Refusal, which is also what makes save() roll
// back.
QSqlQuery prepared(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    // Has to be set before exec(). It spares the driver from keeping rows already read, which
    // counts for long lists, and it means that callers can only step forward through a result.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        refuse(QStringLiteral("Internal error: %1").arg(q.lastError().text()));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        refuse(QStringLiteral("Internal error: %1").arg(q.lastError().text()));
    return q;
}

// The transport a Documents or Invoice request names ("Agenda" in the role "Tipo_Entidade") among the
// account's own: a query positioned on its "documento_entidade", or not positioned when there is none.
QSqlQuery namedTransport(QSqlDatabase &db, const Request &r, qint64 entity)
{
    // Entity and role are part of the condition, so a transport of another account, or one held in
    // the other role, looks exactly like one that does not exist.
    QSqlQuery t
        = prepared(db,
                   QStringLiteral("SELECT documento_entidade FROM transports WHERE agenda = ? AND entity = ?"
                                  " AND role = ?"),
                   {numberParam(r, "Agenda"), entity, roleParam(r)});
    // The outcome is not returned separately; callers test isValid() on the query before reading
    // the column.
    t.next();
    return t;
}

// Money as the service writes it: comma decimals, points between thousands, two decimals unless the
// amount carries four.
QString money(qint64 tenThousandths)
{
    // Amounts are whole ten-thousandths: 12345678 becomes "1.234,5678" and -5000 becomes "-0,50".
    // The sign is put aside first, so that the division, the remainder and the grouping below work
    // on plain digits.
    const bool negative = tenThousandths < 0;
    const quint64 v = negative ? quint64(-tenThousandths) : quint64(tenThousandths);
    QString whole = QString::number(v / 10000);
    // Walks from the right, so an inserted point does not shift the places still to come.
    // "1234567" gets a point at 4, then at 1, giving "1.234.567"; three digits or fewer get none.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    const quint64 fraction = v % 10000;
    // The padding keeps the leading zeros: a fraction of 500 is "0500" and is shortened to "05",
    // whereas 50 is "0050" and keeps all four digits.
    QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QChar(u'0'));
    if (decimals.endsWith(u"00"))
        decimals.chop(2);
    return (negative ? QStringLiteral("-") : QString()) + whole + u',' + decimals;
}

// A new random value per call, written as 32 hexadecimal digits without braces or hyphens. It goes
// out as "Sessao" in the print replies and is not the client's session.
QString printToken()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// The report server without its scheme, as the invoice reply sends it.
QString bareServer(const QString &server)
{
    const qsizetype at = server.indexOf(u"://");
    return at < 0 ? server : server.mid(at + 3);
}

} // namespace

// The reply has the envelope of the requested operation but only these two fields, so a client
// must look at "Error" before reading any other. Success replies write 0 there; codes passed here
// are non-zero.
QByteArray SimServer::errorReply(const Request &r, int code, const QString &message)
{
    ReplyWriter w(r.operation);
    w.leaf("Error", code).leaf("Mensagem", message);
    return w.finish();
}

// ---- Mob: sign-in -------------------------------------------------------------------------------------

QByteArray SimServer::login(const Request &r, bool testService)
{
    expect(r, {{"Services"}, {"Email"}, {"Password"}, {"CelularId"}});
    // Signing in creates a session, so a request that already carries one is refused instead of
    // being answered with an error code.
    if (r.session != u"00000000-0000-0000-0000-000000000000")
        refuse(QStringLiteral("Entity.User.Login must be sent with the nil session"));
    if (param(r, "Services") != u"calvora.partners")
        refuse(QStringLiteral("Entity.User.Login: unknown Services"));
    if (param(r, "CelularId").isEmpty())
        refuse(QStringLiteral("Entity.User.Login: CelularId is required"));

    // Passwords are kept only as salted PBKDF2 digests.
    QSqlQuery q = prepared(m_store.db(),
                           QStringLiteral("SELECT entity, password, salt FROM accounts WHERE email <> ''"
                                          " AND lower(email) = lower(?)"),
                           {param(r, "Email").trimmed()});
    // The order of the tests matters: the columns can be read only once next() has found a row.
    // The password sent is digested with the stored salt and compared with the stored digest. An
    // unknown address and a wrong password get the same reply. The condition on an empty email in
    // the query keeps accounts without an address from matching an empty Email.
    if (!q.next()
        || SimStore::passwordDigest(param(r, "Password"), q.value(2).toString().toLatin1())
            != q.value(1).toString().toLatin1())
        return errorReply(r, 1, QStringLiteral("Utilizador ou senha inválidos."));
    // The first query fetches only what the password check needs; the full account is loaded once
    // that has passed.
    const Account a = account(q.value(0).toInt());
    const QString session = openSession(a.entity, testService);
    ReplyWriter w(r.operation);
    w.leaf("Error", 0)
        .leaf("Session", session)
        .leaf("Entity", a.entity)
        .leaf("user", a.user)
        .leaf("Enterprise", a.enterprise)
        .leaf("Server", QStringLiteral("CALVORA-APP01"))
        .leaf("Name", a.name)
        .leaf("level", a.level)
        .leaf("Country", a.country)
        .leaf("VatNumber", a.vat)
        .leaf("Langue", a.langue);
    return w.finish();
}

// Signs in without a password: the profile name alone selects one fixed account of the seeded
// world. Like login(), it demands the nil session and opens a new one.
QByteArray SimServer::testLogin(const Request &r, bool testService)
{
    expect(r, {{"Profile"}});
    if (r.session != u"00000000-0000-0000-0000-000000000000")
        refuse(QStringLiteral("Trans.Test.Login must be sent with the nil session"));
    if (param(r, "Profile") != u"Partner")
        return errorReply(r, 2, QStringLiteral("Perfil de teste desconhecido."));
    const Account a = account(SimWorldData::testPartnerEntity);
    const QString session = openSession(a.entity, testService);
    ReplyWriter w(r.operation);
    // Close to the reply of login() but not the same: Enterprise is in capitals, and VatNumber and
    // Langue are absent. A client has to cope with both forms.
    w.leaf("Error", 0)
        .leaf("Session", session)
        .leaf("Entity", a.entity)
        .leaf("user", a.user)
        .leaf("Enterprise", a.enterprise.toUpper())
        .leaf("Server", QStringLiteral("CALVORA-TST01"))
        .leaf("Name", a.name)
        .leaf("level", a.level)
        .leaf("Country", a.country);
    return w.finish();
}

// ---- SX: partner operations -----------------------------------------------------------------------------

QByteArray SimServer::check(const Request &r, const Account &a)
{
    expect(r, {{"Language"}});
    // Called only for its refusal of a malformed code; nothing in this reply depends on the
    // language.
    languageOf(r);
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).leaf("Partner", a.partner ? 1 : 0).leaf("Entity", a.entity).leaf("Nome", a.name);
    return w.finish();
}

// Lists the account's requests, highest number first, leaving out those that cancel() has marked
// as removed. Town and cargo names come from left joins, so a request whose code has no match is
// still listed, with an empty name.
QByteArray SimServer::requests(const Request &r, const Account &a)
{
    expect(r, {{"Language"}});
    const QString column = nameColumn(languageOf(r));
    QSqlQuery q = prepared(
        m_store.db(),
        QStringLiteral(
            "SELECT q.pedido, q.agenda, q.marcado, q.validado, q.rejeitado, q.anulado, q.motivo_rejeicao,"
            " q.observacao_rejeicao, o.name, d.name, q.origem, q.destino, q.pais_origem, q.pais_destino,"
            " q.estado_origem, q.estado_destino, q.morada_origem, q.morada_destino, q.nome_origem, "
            "q.nome_destino,"
            " q.telefone_origem, q.telefone_destino, q.tipo_carga, c.%1, q.quantidade, q.quantidade_fretes,"
            " q.data_origem, q.data_destino, q.guia_transporte, q.preco, q.observacoes"
            " FROM requests q"
            " LEFT JOIN towns o ON o.country = q.pais_origem AND o.code = q.origem"
            " LEFT JOIN towns d ON d.country = q.pais_destino AND d.code = q.destino"
            " LEFT JOIN cargo_types c ON c.code = q.tipo_carga"
            " WHERE q.entity = ? AND q.removed = 0 ORDER BY q.pedido DESC")
            .arg(column),
        {a.entity});
    ReplyWriter w(r.operation);
    // There is no element around each request: the fields of all of them follow one another inside
    // "Pedidos", and a new "Pedido" starts the next one. That field must therefore stay the first
    // written in the loop.
    w.leaf("Error", 0).open("Pedidos");
    while (q.next()) {
        // Columns are read by their place in the SELECT above, so a column added in the middle
        // shifts every later index. New ones are best added at the end.
        auto s = [&](int i) { return q.value(i).toString(); };
        // Needed as a number for the remainder test below: request 14 goes without
        // Tipo_Carga_Descricao, request 15 has it. Tipo_Carga carries the same name in both.
        const qint64 pedido = q.value(0).toLongLong();
        w.leaf("Pedido", pedido).leaf("Agenda", s(1)).leaf("Marcado", s(2)).leaf("Validado", s(3));
        w.leaf("Rejeitado", s(4));
        // Sent only when set. Requests dropped through cancel() do not show up here with it, since
        // that also sets removed and the query skips them.
        if (q.value(5).toInt())
            w.leaf("Anulado", s(5));
        // The reason and the remark belong to a rejection; for other requests the fields are
        // absent, not empty.
        if (q.value(4).toInt())
            w.leaf("Motivo_Rejeicao", s(6)).leaf("Observacao_Rejeicao", s(7));
        w.leaf("Origem", s(8))
            .leaf("Destino", s(9))
            .leaf("Origem_Codigo", s(10))
            .leaf("Destino_Codigo", s(11));
        w.leaf("Pais_Origem", s(12)).leaf("Pais_Destino", s(13)).leaf("Estado_Origem", s(14));
        w.leaf("Estado_Destino", s(15)).leaf("Morada_Origem", s(16)).leaf("Morada_Destino", s(17));
        w.leaf("Nome_Origem", s(18)).leaf("Nome_Destino", s(19)).leaf("Telefone_Origem", s(20));
        w.leaf("Telefone_Destino", s(21)).leaf("Tipo_Carga_Codigo", s(22)).leaf("Tipo_Carga", s(23));
        // Older requests come without the description, as the service's archive sends them.
        if (pedido % 7 != 0)
            w.leaf("Tipo_Carga_Descricao", s(23));
        w.leaf("Quantidade", s(24)).leaf("Quantidade_Fretes", s(25)).leaf("Data_Origem", s(26));
        w.leaf("Data_Destino", s(27)).leaf("Guia_Transporte", s(28)).leaf("Valor_Proposto", s(29));
        w.leaf("Observacoes", s(30));
    }
    w.close("Pedidos");
    return w.finish();
}

// Shared by agenda() and history(). The text of where becomes part of the SQL, so it must be built
// from literals, with anything from the request passed through values in the order of its question
// marks. It may end in an ORDER BY, because it is the last piece of the statement.
QByteArray SimServer::transportRows(const Request &r, const QString &where, const QVariantList &values,
                                    bool agendaView)
{
    const QString column = nameColumn(languageOf(r));
    QSqlQuery q = prepared(
        m_store.db(),
        QStringLiteral(
            "SELECT t.agenda, t.estado, t.estado_descricao, t.anulado, t.data_origem, t.data_destino,"
            " t.guia_transporte, t.guia_remessa, t.origem, t.cidade_origem, t.pais_origem, t.nome_origem,"
            " t.morada_origem, t.telefone_origem, t.telemovel_origem, t.destino, t.cidade_destino,"
            " t.pais_destino, t.nome_destino, t.morada_destino, t.telefone_destino, t.telemovel_destino,"
            " t.tipo_carga, c.%1, t.quantidade, t.quantidade_origem, t.quantidade_destino, t.chave,"
            " t.matricula, t.reboque, t.reboque2, t.documento_cliente, t.with_towns"
            " FROM transports t LEFT JOIN cargo_types c ON c.code = t.tipo_carga WHERE %2")
            .arg(column, where),
        values);
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).open("Agendas");
    while (q.next()) {
        auto s = [&](int i) { return q.value(i).toString(); };
        // A flag stored per transport. When it is 0, both town name fields are left out
        // altogether, so clients also meet rows that have only the codes in Origem and Destino.
        const bool withTowns = q.value(32).toInt() != 0;
        w.leaf("Agenda", s(0)).leaf("Estado", s(1)).leaf("Estado_Descricao", s(2)).leaf("Anulado", s(3));
        w.leaf("Data_Origem", s(4)).leaf("Data_Destino", s(5)).leaf("Guia_Transporte", s(6));
        w.leaf("Guia_Remessa", s(7)).leaf("Origem", s(8));
        if (withTowns)
            w.leaf("Cidade_Origem", s(9));
        w.leaf("Pais_Origem", s(10)).leaf("Nome_Origem", s(11)).leaf("Morada_Origem", s(12));
        w.leaf("Telefone_Origem", s(13)).leaf("Telemovel_Origem", s(14)).leaf("Destino", s(15));
        if (withTowns)
            w.leaf("Cidade_Destino", s(16));
        w.leaf("Pais_Destino", s(17)).leaf("Nome_Destino", s(18)).leaf("Morada_Destino", s(19));
        w.leaf("Telefone_Destino", s(20)).leaf("Telemovel_Destino", s(21)).leaf("Tipo_Carga", s(22));
        w.leaf("Tipo_Carga_Descricao", s(23)).leaf("Quantidade", s(24)).leaf("Quantidade_Origem", s(25));
        w.leaf("Quantidade_Destino", s(26));
        // A null key leaves the field out, while a stored empty text would still be sent as an
        // empty field.
        if (!q.value(27).isNull())
            w.leaf("Chave", s(27));
        w.leaf("Matricula", s(28)).leaf("Reboque", s(29)).leaf("Reboque2", s(30));
        // The only difference in the fields between the two callers: agenda() passes true,
        // history() false.
        if (agendaView)
            w.leaf("Documento_Cliente", s(31));
    }
    w.close("Agendas");
    return w.finish();
}

QByteArray SimServer::agenda(const Request &r, const Account &a)
{
    expect(r, {{"Language"}, {"Data_Inicio"}, {"Data_Fim"}, {"Vista"}});
    // A period that ends before it starts is not refused: BETWEEN then matches nothing, and the
    // reply is an empty list with Error 0.
    const QDate start = dateParam(r, "Data_Inicio");
    const QDate end = dateParam(r, "Data_Fim");
    const QString view = param(r, "Vista");
    // "pedidos": freight assigned to the partner's vehicles and still to be done; "agendados": every
    // transport scheduled for them in the period, done or not.
    QString where;
    // The view only chooses between two fixed conditions and never enters the SQL itself. For the
    // same period, a transport in a state other than A, C, P, E or T appears under "agendados" but
    // not under "pedidos".
    if (view == u"pedidos")
        where = QStringLiteral("t.estado IN ('C', 'P', 'E', 'T')");
    else if (view == u"agendados")
        where = QStringLiteral("t.estado <> 'A'");
    else
        refuse(QStringLiteral("Trans.Partner.Agenda: Vista must be pedidos or agendados"));
    // The role is fixed to F, so this action takes no Tipo_Entidade. Rows come earliest loading
    // day first, with the number settling ties.
    return transportRows(
        r,
        QStringLiteral("t.entity = ? AND t.role = 'F' AND t.data_origem BETWEEN ? AND ? AND ") + where
            + QStringLiteral(" ORDER BY t.data_origem, t.agenda"),
        {a.entity, start.toString(Qt::ISODate), end.toString(Qt::ISODate)}, true);
}

QByteArray SimServer::history(const Request &r, const Account &a)
{
    expect(r, {{"Language"}, {"Data_Inicio"}, {"Data_Fim"}, {"Tipo_Entidade"}, {"Agenda", true}});
    const QDate start = dateParam(r, "Data_Inicio");
    const QDate end = dateParam(r, "Data_Fim");
    const QString role = roleParam(r);
    // Tests for presence, not for content: an Agenda that was sent empty reaches numberParam() and
    // is refused, instead of quietly returning the whole list.
    if (r.parameters.contains(u"Agenda")) {
        // One transport by its number, found only when its loading day lies in the period, as the list.
        const qint64 id = numberParam(r, "Agenda");
        return transportRows(r,
                             QStringLiteral("t.entity = ? AND t.role = ? AND t.agenda = ?"
                                            " AND t.data_origem BETWEEN ? AND ?"),
                             {a.entity, role, id, start.toString(Qt::ISODate), end.toString(Qt::ISODate)},
                             false);
    }
    // Latest loading day first, the reverse of agenda().
    return transportRows(r,
                         QStringLiteral("t.entity = ? AND t.role = ? AND t.data_origem BETWEEN ? AND ?"
                                        " ORDER BY t.data_origem DESC, t.agenda DESC"),
                         {a.entity, role, start.toString(Qt::ISODate), end.toString(Qt::ISODate)}, false);
}

QByteArray SimServer::documents(const Request &r, const Account &a)
{
    expect(r, {{"Language"}, {"Agenda"}, {"Tipo_Entidade"}});
    languageOf(r);
    const qint64 id = numberParam(r, "Agenda");
    QSqlQuery t = namedTransport(m_store.db(), r, a.entity);
    // Checked before the attachments are read, since that query filters by number alone and relies
    // on this lookup to prove that the transport belongs to the account.
    if (!t.isValid())
        return errorReply(r, 20, QStringLiteral("Transporte inexistente."));
    const QString document = t.value(0).toString();
    QSqlQuery f = prepared(m_store.db(),
                           QStringLiteral("SELECT ficheiro, nome, url FROM attachments WHERE agenda = ?"
                                          " ORDER BY position"),
                           {id});
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).leaf("Documento_Entidade", document).open("Ficheiros");
    // Stored addresses hold a placeholder for the host, filled in at each reply. The file server
    // may get a different port at each start, so an address stored complete would go stale in a
    // database file that is kept.
    const QString fileHost = fileAuthority();
    while (f.next())
        w.leaf("Ficheiro", f.value(0).toString())
            .leaf("Nome_Ficheiro", f.value(1).toString())
            .leaf("URL",
                  f.value(2).toString().replace(QLatin1String(SimStore::fileHostPlaceholder), fileHost));
    w.close("Ficheiros");
    return w.finish();
}

QByteArray SimServer::invoice(const Request &r, const Account &a)
{
    expect(r, {{"Language"}, {"Agenda"}, {"Tipo_Entidade"}});
    languageOf(r);
    QSqlQuery t = namedTransport(m_store.db(), r, a.entity);
    if (!t.isValid())
        return errorReply(r, 20, QStringLiteral("Transporte inexistente."));
    // A null or non-numeric value converts to 0, so a transport without a document falls under the
    // next test and gets error 21, while an unknown transport gets 20.
    const qint64 document = t.value(0).toLongLong();
    if (document <= 0)
        return errorReply(r, 21, QStringLiteral("O transporte ainda não foi faturado."));
    ReplyWriter w(r.operation);
    // Nothing is rendered here: the reply only carries what is needed to ask the report server for
    // the invoice, with the report's name chosen by the role.
    w.leaf("Error", 0)
        .leaf("Servidor", bareServer(SimStore::reportServer()))
        .leaf("Relatorio",
              roleParam(r) == u"C" ? QStringLiteral("Fatura_Cliente") : QStringLiteral("Fatura_Fornecedor"))
        .leaf("Empresa", a.enterprise)
        .leaf("Documento", document)
        .leaf("Tipo_Documento", QStringLiteral("FT"))
        .leaf("Pais", a.country)
        .leaf("Sessao", printToken());
    return w.finish();
}

QByteArray SimServer::save(const Request &r, const Account &a)
{
    // One action both creates and changes. Without Pedido a new request is inserted; with it, an
    // existing draft of the account is overwritten in full, so a client must send all fields again
    // and not just the changed ones.
    expect(r, {{"Language"},        {"Pedido_Id"},        {"Pedido", true},
               {"Tipo_Carga"},      {"Quantidade"},       {"Quantidade_Fretes"},
               {"Preco"},           {"Data_Origem"},      {"Data_Destino"},
               {"Guia_Transporte"}, {"Observacoes"},      {"Marcar"},
               {"Pais_Origem"},     {"Estado_Origem"},    {"Origem"},
               {"Nome_Origem"},     {"Telefone_Origem"},  {"Morada_Origem"},
               {"Pais_Destino"},    {"Estado_Destino"},   {"Destino"},
               {"Nome_Destino"},    {"Telefone_Destino"}, {"Morada_Destino"}});
    languageOf(r);
    QSqlDatabase &db = m_store.db();
    // For values a user could have typed wrong: the reply names the field. Wrongly formed dates
    // and a bad Marcar are refused by exception instead.
    auto invalid = [&](const QString &field) {
        return errorReply(r, 10, QStringLiteral("Campo inválido: %1").arg(field));
    };

    // A version 4 UUID in lower case only: the third group starts with 4 and the fourth with 8, 9,
    // a or b. The same key in capitals is rejected, so one key has one spelling in request_keys.
    static const QRegularExpression uuidPattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString key = param(r, "Pedido_Id");
    if (!uuidPattern.match(key).hasMatch())
        return invalid(QStringLiteral("Pedido_Id"));
    // Guards against sending twice. If a reply is lost and the client repeats the call, it gets
    // error 11 and no second request is made. The key is stored only together with a successful
    // save, so a call turned down for a bad field can be repeated with the same key.
    if (prepared(db, QStringLiteral("SELECT 1 FROM request_keys WHERE pedido_id = ?"), {key}).next())
        return errorReply(r, 11, QStringLiteral("Pedido_Id já utilizado: o pedido já foi recebido."));

    // 0 stands for a new request and later decides between INSERT and UPDATE. A Pedido sent as 0
    // cannot slip through as new unless a row with that number exists, because the lookup below
    // must succeed.
    qint64 existing = 0;
    if (r.parameters.contains(u"Pedido")) {
        bool ok = false;
        existing = param(r, "Pedido").toLongLong(&ok);
        QSqlQuery q
            = prepared(db,
                       QStringLiteral("SELECT marcado, validado, rejeitado, agenda, removed FROM requests"
                                      " WHERE pedido = ? AND entity = ?"),
                       {existing, a.entity});
        // The columns may be read only after next() has succeeded, hence the order. An unparsable
        // number, a request of another account and a removed one all give the same answer.
        if (!ok || !q.next() || q.value(4).toInt())
            return errorReply(r, 12, QStringLiteral("Pedido inexistente."));
        // Only a draft can change: once it is marked, validated, rejected or tied to a transport,
        // any one of the four closes it. cancel() applies the same rule.
        if (q.value(0).toInt() || q.value(1).toInt() || q.value(2).toInt() || q.value(3).toLongLong())
            return errorReply(r, 13, QStringLiteral("O pedido já foi enviado e não pode ser alterado."));
    }

    if (!prepared(db, QStringLiteral("SELECT 1 FROM cargo_types WHERE code = ?"), {param(r, "Tipo_Carga")})
             .next())
        return invalid(QStringLiteral("Tipo_Carga"));
    auto positive = [&](const char *name, int limit) {
        const QString text = param(r, name);
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok && text.size() <= limit && qIsFinite(v) && v > 0;
    };
    if (!positive("Quantidade", 14))
        return invalid(QStringLiteral("Quantidade"));
    if (!positive("Preco", 30))
        return invalid(QStringLiteral("Preco"));
    bool ok = false;
    const int freights = param(r, "Quantidade_Fretes").toInt(&ok);
    if (!ok || freights < 1 || freights > 99)
        return invalid(QStringLiteral("Quantidade_Fretes"));
    const QDate loading = dateParam(r, "Data_Origem");
    const QDate delivery = dateParam(r, "Data_Destino");
    // Loading and delivery on the same day is allowed; only an earlier delivery is invalid.
    if (delivery < loading)
        return invalid(QStringLiteral("Data_Destino"));
    const QString mark = param(r, "Marcar");
    if (mark != u"0" && mark != u"1")
        refuse(QStringLiteral("Trans.Partner.Save: Marcar must be 0 or 1"));
    // Lengths are counted on the text as sent, outer spaces included, while a required field must
    // hold something besides spaces. The first field to fail, in table order, is the one reported.
    struct Limit
    {
        const char *name;
        int limit;
        bool required;
    };
    static const Limit limits[]
        = {{"Guia_Transporte", 25, false}, {"Observacoes", 4000, false},  {"Nome_Origem", 50, true},
           {"Telefone_Origem", 50, true},  {"Morada_Origem", 100, false}, {"Nome_Destino", 50, true},
           {"Telefone_Destino", 50, true}, {"Morada_Destino", 100, false}};
    for (const Limit &l : limits) {
        const QString v = param(r, l.name);
        if (v.size() > l.limit || (l.required && v.trimmed().isEmpty()))
            return invalid(QString::fromLatin1(l.name));
    }
    // Town, state and country are looked up together, so a town code that exists in another state
    // is invalid. Any mismatch is reported under the town's field, "Origem" or "Destino".
    for (const char *side : {"Origem", "Destino"}) {
        const QString country = param(r, QByteArray("Pais_").append(side).constData());
        const QString state = param(r, QByteArray("Estado_").append(side).constData());
        const QString town = param(r, side);
        if (!prepared(db, QStringLiteral("SELECT 1 FROM towns WHERE country = ? AND state = ? AND code = ?"),
                      {country, state, town})
                 .next())
            return invalid(QString::fromLatin1(side));
    }

    // The order is shared by the two statements below: it has to match both the SET list of the
    // UPDATE and the columns that follow entity in the INSERT. A new field must go in at the same
    // place in all three.
    const QVariantList fields = {param(r, "Tipo_Carga"),
                                 param(r, "Quantidade"),
                                 param(r, "Quantidade_Fretes"),
                                 param(r, "Preco"),
                                 param(r, "Data_Origem"),
                                 param(r, "Data_Destino"),
                                 param(r, "Guia_Transporte"),
                                 param(r, "Observacoes"),
                                 param(r, "Pais_Origem"),
                                 param(r, "Estado_Origem"),
                                 param(r, "Origem"),
                                 param(r, "Nome_Origem"),
                                 param(r, "Telefone_Origem"),
                                 param(r, "Morada_Origem"),
                                 param(r, "Pais_Destino"),
                                 param(r, "Estado_Destino"),
                                 param(r, "Destino"),
                                 param(r, "Nome_Destino"),
                                 param(r, "Telefone_Destino"),
                                 param(r, "Morada_Destino"),
                                 mark.toInt()};
    // Groups the request and its key, so that neither is stored without the other. All checks that
    // return early come before this line; a return from inside would leave the transaction open.
    db.transaction();
    qint64 pedido = existing;
    try {
        if (existing) {
            QVariantList values = fields;
            // The two values of the WHERE clause come after the fields, as their question marks
            // do.
            values << existing << a.entity;
            prepared(
                db,
                QStringLiteral(
                    "UPDATE requests SET tipo_carga = ?, quantidade = ?, quantidade_fretes = ?, preco = ?,"
                    " data_origem = ?, data_destino = ?, guia_transporte = ?, observacoes = ?,"
                    " pais_origem = ?, estado_origem = ?, origem = ?, nome_origem = ?, telefone_origem = ?,"
                    " morada_origem = ?, pais_destino = ?, estado_destino = ?, destino = ?,"
                    " nome_destino = ?, telefone_destino = ?, morada_destino = ?, marcado = ?,"
                    " seeded = 0 WHERE pedido = ? AND entity = ?"),
                values);
        } else {
            // entity is the first column of the INSERT, so it goes before the shared fields. The
            // remaining columns are literal zeros in the SQL: a new request starts with no
            // transport and not validated, rejected, cancelled or removed.
            QVariantList values = {a.entity};
            values << fields;
            QSqlQuery q = prepared(
                db,
                QStringLiteral("INSERT INTO requests (entity, tipo_carga, quantidade, quantidade_fretes,"
                               " preco, data_origem, data_destino, guia_transporte, observacoes,"
                               " pais_origem, estado_origem, origem, nome_origem, telefone_origem,"
                               " morada_origem, pais_destino, estado_destino, destino, nome_destino,"
                               " telefone_destino, morada_destino, marcado, agenda, validado,"
                               " rejeitado, anulado, removed, seeded)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                               " 0, 0, 0, 0, 0, 0)"),
                values);
            // Must be read before the next INSERT. This number goes into the key's row and back to
            // the client.
            pedido = q.lastInsertId().toLongLong();
        }
        prepared(db, QStringLiteral("INSERT INTO request_keys (pedido_id, pedido) VALUES (?, ?)"),
                 {key, pedido});
    } catch (const Refusal &) {
        // prepared() reports failing SQL by throwing, so this is where a half-done save is undone.
        // Without the rollback the transaction would stay open on the connection, which later
        // requests use too. The refusal then travels on as usual.
        db.rollback();
        throw;
    }
    db.commit();

    ReplyWriter w(r.operation);
    w.leaf("Error", 0).leaf("Pedido", pedido).leaf("Marcado", mark);
    return w.finish();
}

QByteArray SimServer::cancel(const Request &r, const Account &a)
{
    expect(r, {{"Language"}, {"Pedido"}});
    languageOf(r);
    const QString sent = param(r, "Pedido");
    bool ok = false;
    // A text that is no number is looked up as -1 and in any case fails on ok, so it is answered
    // as an unknown request and not refused as malformed.
    const qint64 pedido = sent.toLongLong(&ok);
    QSqlQuery q = prepared(m_store.db(),
                           QStringLiteral("SELECT marcado, validado, rejeitado, agenda, removed FROM requests"
                                          " WHERE pedido = ? AND entity = ?"),
                           {ok ? pedido : -1, a.entity});
    if (!ok || !q.next() || q.value(4).toInt())
        return errorReply(r, 12, QStringLiteral("Pedido inexistente."));
    // The same four marks as in save(): a draft has none of them set.
    if (q.value(0).toInt() || q.value(1).toInt() || q.value(2).toInt() || q.value(3).toLongLong())
        return errorReply(r, 13, QStringLiteral("Só os rascunhos podem ser anulados."));
    // The row is kept and only flagged. requests() no longer lists it, and a further save or
    // cancel with its number gets error 12.
    prepared(m_store.db(),
             QStringLiteral("UPDATE requests SET removed = 1, anulado = 1 WHERE pedido = ? AND entity = ?"),
             {pedido, a.entity});
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).leaf("Pedido", sent);
    return w.finish();
}

QByteArray SimServer::combos(const Request &r, const Account &)
{
    expect(r, {{"Language"}, {"Tipo"}, {"Pais", true}, {"Estado", true}});
    const QString column = nameColumn(languageOf(r));
    const QString type = param(r, "Tipo");
    // Whether Pais and Estado were sent is tested apart from their content. Each list accepts only
    // its own combination, so a superfluous filter is refused rather than ignored.
    const bool hasCountry = r.parameters.contains(u"Pais");
    const bool hasState = r.parameters.contains(u"Estado");
    QSqlQuery q;
    if (type == u"pais") {
        if (hasCountry || hasState)
            refuse(QStringLiteral("Trans.Partner.Combos: pais takes no Pais or Estado"));
        // The names come from the language's column. States and towns have a single name, so for
        // them the language is checked but changes nothing.
        q = prepared(m_store.db(),
                     QStringLiteral("SELECT code, %1 FROM countries ORDER BY position").arg(column), {});
    } else if (type == u"carga") {
        if (hasCountry || hasState)
            refuse(QStringLiteral("Trans.Partner.Combos: carga takes no Pais or Estado"));
        q = prepared(m_store.db(),
                     QStringLiteral("SELECT code, %1 FROM cargo_types ORDER BY position").arg(column), {});
    } else if (type == u"estado") {
        if (!hasCountry || hasState)
            refuse(QStringLiteral("Trans.Partner.Combos: estado takes Pais only"));
        // An unknown country is no error: the list is empty and Error is 0.
        q = prepared(m_store.db(),
                     QStringLiteral("SELECT code, name FROM states WHERE country = ? ORDER BY position"),
                     {param(r, "Pais")});
    } else if (type == u"cidade") {
        if (!hasCountry || !hasState)
            refuse(QStringLiteral("Trans.Partner.Combos: cidade takes Pais and Estado"));
        // Towns are sorted by name, unlike the other three lists, which keep their stored
        // position.
        q = prepared(
            m_store.db(),
            QStringLiteral("SELECT code, name FROM towns WHERE country = ? AND state = ? ORDER BY name"),
            {param(r, "Pais"), param(r, "Estado")});
    } else {
        // refuse() does not return, so beyond this chain q is always a query that has run.
        refuse(QStringLiteral("Trans.Partner.Combos: unknown Tipo %1").arg(type));
    }
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).open("Combos");
    while (q.next())
        w.leaf("Codigo", q.value(0).toString()).leaf("Descricao", q.value(1).toString());
    w.close("Combos");
    return w.finish();
}

// ---- Finance (Mob "Trans.Finance." and SX "Trans.Partner.Finance.") ---------------------------------------

QByteArray SimServer::finance(const Request &r, const Account &a, const QString &action)
{
    // Three parameter lists for the account's actions. A name other than Addresses, Print and Debt
    // is treated as the statement, so a new action needs its own branch here and below.
    if (action == u"Addresses")
        expect(r, {{"Language"}});
    else if (action == u"Print")
        expect(r, {{"Language"}, {"Documento"}});
    else
        expect(r, {{"Language"}, {"Data_Inicio"}, {"Data_Fim"}, {"Morada"}});
    languageOf(r);
    // Comes after the parameter checks, so a malformed call is refused whatever the account's
    // level. It stands before every branch and covers all finance actions.
    if (a.level != 7)
        return errorReply(r, 30, QStringLiteral("Sem acesso à conta corrente."));
    QSqlDatabase &db = m_store.db();

    if (action == u"Addresses") {
        QSqlQuery q = prepared(
            db, QStringLiteral("SELECT codigo, morada FROM addresses WHERE entity = ? ORDER BY position"),
            {a.entity});
        ReplyWriter w(r.operation);
        w.leaf("Error", 0).open("Moradas");
        while (q.next())
            w.leaf("Codigo_Morada", q.value(0).toString()).leaf("Morada", q.value(1).toString());
        w.close("Moradas");
        return w.finish();
    }

    if (action == u"Print") {
        bool ok = false;
        const qint64 document = param(r, "Documento").trimmed().toLongLong(&ok);
        QSqlQuery q = prepared(
            db,
            QStringLiteral(
                "SELECT tipo_documento, empresa FROM movements WHERE entity = ? AND documento = ?"),
            {a.entity, ok ? document : -1});
        // Positive numbers only. The balance rows of the lists below carry -1 and 0 as their
        // document, and those cannot be printed.
        if (!ok || document <= 0 || !q.next())
            return errorReply(r, 31, QStringLiteral("Documento inexistente."));
        ReplyWriter w(r.operation);
        // The company comes from the movement itself, not from the account, and the server keeps
        // its scheme, unlike in the invoice reply.
        w.leaf("Error", 0)
            .leaf("Servidor", SimStore::reportServer())
            .leaf("Relatorio", QStringLiteral("Documento_Conta_Corrente"))
            .leaf("Empresa", q.value(1).toString())
            .leaf("Documento", document)
            .leaf("Tipo_Documento", q.value(0).toString())
            .leaf("Pais", a.country)
            .leaf("Sessao", printToken());
        return w.finish();
    }

    const QDate start = dateParam(r, "Data_Inicio");
    const QDate end = dateParam(r, "Data_Fim");
    const QString morada = param(r, "Morada");
    const QString from = start.toString(Qt::ISODate), to = end.toString(Qt::ISODate);
    // A Morada of "%" stands for all addresses. It is compared as plain text and is no LIKE
    // pattern, so "A%" matches only an address with that very code. The value fills two question
    // marks, which is why morada is bound twice in each query.
    const QString addressFilter = QStringLiteral(" AND (? = '%' OR morada = ?)");
    const bool debt = action == u"Debt";

    // Writes one line of either list. Amounts are in ten-thousandths, and the total is always
    // debit minus credit. Sistema, which marks the balance lines, is written as true or false for
    // the debt list and as 1 or 0 for the statement, so clients must read both forms.
    auto row = [&](ReplyWriter &w, const QString &empresa, qint64 documento, const QString &descricao,
                   bool system, bool annulled, const QString &date, const QString &due, qint64 debit,
                   qint64 credit, qint64 owed) {
        w.leaf("Empresa", empresa)
            .leaf("Entidade", a.entity)
            .leaf("Documento", documento)
            .leaf("Descricao", descricao)
            .leaf("Sistema",
                  system ? (debt ? QStringLiteral("true") : QStringLiteral("1"))
                         : (debt ? QStringLiteral("false") : QStringLiteral("0")))
            .leaf("Anulado", annulled ? QStringLiteral("1") : QStringLiteral("0"))
            .leaf("Tipo_Entidade", QStringLiteral("C"))
            .leaf("Data_Movimento", date + QStringLiteral("T00:00:00"))
            .leaf("Data_Documento", date + QStringLiteral("T00:00:00"))
            .leaf("Data_Vencimento", due.isEmpty() ? QString() : due + QStringLiteral("T00:00:00"))
            .leaf("Moeda", QStringLiteral("EUR"))
            .leaf("Valor_Debito", money(debit))
            .leaf("Valor_Credito", money(credit))
            .leaf("Valor_Total", money(debit - credit))
            .leaf("Valor_Divida", money(owed));
    };

    // Begun before the queries run. Should one of them fail, the exception discards the writer,
    // and no partial list is returned.
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).open("Movimentos");
    if (!debt) {
        // Sums everything before the period, so the statement can start from a carried balance. A
        // movement dated on the first day belongs to the list instead. COALESCE turns an empty sum
        // into 0.
        QSqlQuery before = prepared(db,
                                    QStringLiteral("SELECT COALESCE(SUM(debito - credito), 0) FROM movements"
                                                   " WHERE entity = ? AND anulado = 0 AND data_documento < ?")
                                        + addressFilter,
                                    {a.entity, from, morada, morada});
        before.next();
        const qint64 opening = before.value(0).toLongLong();
        // The opening balance is split by sign so that neither column is negative: -25000 is
        // written as debit "0,00" and credit "2,50", and the total comes out as "-2,50".
        row(w, a.enterprise, -1, QStringLiteral("Saldo anterior"), true, false, from, {},
            qMax<qint64>(opening, 0), qMax<qint64>(-opening, 0), 0);
        qint64 balance = opening;
        QSqlQuery q = prepared(db,
                               QStringLiteral("SELECT empresa, documento, descricao, anulado, data_documento,"
                                              " data_vencimento, debito, credito, divida FROM movements"
                                              " WHERE entity = ? AND data_documento BETWEEN ? AND ?")
                                   + addressFilter + QStringLiteral(" ORDER BY data_documento, id"),
                               {a.entity, from, to, morada, morada});
        while (q.next()) {
            const bool annulled = q.value(3).toInt() != 0;
            const qint64 debit = q.value(6).toLongLong();
            // A cancelled document shows its own reversal on the same line.
            const qint64 credit = annulled ? debit + q.value(7).toLongLong() : q.value(7).toLongLong();
            // The running balance starts from the opening amount and appears only in the closing
            // line; single lines show just their own total.
            balance += debit - credit;
            row(w, q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(), false, annulled,
                q.value(4).toString(), q.value(5).toString(), debit, credit,
                annulled ? 0 : q.value(8).toLongLong());
        }
        // Written out by hand because row() derives the total from debit and credit. Here both are
        // zero while the total carries the balance. Anulado and Data_Vencimento are absent from
        // this line.
        w.leaf("Empresa", a.enterprise)
            .leaf("Entidade", a.entity)
            .leaf("Documento", 0)
            .leaf("Descricao", QStringLiteral("Saldo final"))
            .leaf("Sistema", QStringLiteral("1"))
            .leaf("Tipo_Entidade", QStringLiteral("C"))
            .leaf("Data_Movimento", to + QStringLiteral("T00:00:00"))
            .leaf("Data_Documento", to + QStringLiteral("T00:00:00"))
            .leaf("Moeda", QStringLiteral("EUR"))
            .leaf("Valor_Debito", money(0))
            .leaf("Valor_Credito", money(0))
            .leaf("Valor_Total", money(balance))
            .leaf("Valor_Divida", money(0));
    } else {
        // The debt list counts only movements that still have an amount open and are not
        // cancelled. An open amount may be negative and then lowers the sum.
        QSqlQuery before
            = prepared(db,
                       QStringLiteral("SELECT COALESCE(SUM(divida), 0) FROM movements WHERE entity = ?"
                                      " AND anulado = 0 AND divida <> 0 AND data_documento < ?")
                           + addressFilter,
                       {a.entity, from, morada, morada});
        before.next();
        qint64 owed = before.value(0).toLongLong();
        row(w, a.enterprise, -1, QStringLiteral("Saldo anterior"), true, false, from, {}, 0, 0, owed);
        QSqlQuery q
            = prepared(db,
                       QStringLiteral("SELECT empresa, documento, descricao, data_documento, data_vencimento,"
                                      " debito, credito, divida FROM movements WHERE entity = ?"
                                      " AND anulado = 0 AND divida <> 0 AND data_documento BETWEEN ? AND ?")
                           + addressFilter + QStringLiteral(" ORDER BY data_documento, id"),
                       {a.entity, from, to, morada, morada});
        while (q.next()) {
            // With 300000 carried over and lines of 500000 and -200000, the closing line shows
            // "60,00". Each line reports its own open amount, not the sum so far.
            owed += q.value(7).toLongLong();
            row(w, q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(), false, false,
                q.value(3).toString(), q.value(4).toString(), q.value(5).toLongLong(),
                q.value(6).toLongLong(), q.value(7).toLongLong());
        }
        // Document 0 marks the closing line and -1 the opening one, as in the statement. The sum
        // stands in Valor_Divida, while debit, credit and total are zero.
        row(w, a.enterprise, 0, QStringLiteral("Saldo em dívida"), true, false, to, {}, 0, 0, owed);
    }
    w.close("Movimentos");
    return w.finish();
}
