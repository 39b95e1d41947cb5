#include "sim_server.h"

#include "platform/deployment_settings.h"
#include "sim_world_data.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace {

const QString productionPath = QStringLiteral("/service.asmx");
const QString testPath = QStringLiteral("/test/service.asmx");
const QString adminPath = QStringLiteral("/admin/scenario");
const QString sessionsPath = QStringLiteral("/admin/sessions");

QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &h : request.headers()) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

} // namespace

SimServer::SimServer() = default;

SimServer::~SimServer()
{
    m_store.close();
}

bool SimServer::open(const CalvoraSimulator::Options &options, QString *error)
{
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    const SimStore::Size size = options.huge ? SimStore::Size::Huge
        : options.large                      ? SimStore::Size::Large
                                             : SimStore::Size::Normal;
    if (!m_store.open(options.databasePath, size, today, error))
        return false;
    if (!options.scenarioFile.isEmpty()) {
        QFile file(options.scenarioFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the scenario file: %1").arg(file.errorString());
            return false;
        }
        QString why;
        if (!m_scenario.load(file.readAll(), &why)) {
            *error = QStringLiteral("scenario file: %1").arg(why);
            return false;
        }
    }
    m_port = listen(QHostAddress::LocalHost, options.port);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(options.port);
        return false;
    }
    if (options.fileServer) {
        m_files = std::make_unique<SimFileServer>(m_scenario, [this](const QString &path) {
            QSqlQuery q(m_store.db());
            q.prepare(QStringLiteral("SELECT 1 FROM attachments WHERE url = ?"));
            q.addBindValue(QStringLiteral("https://") + QLatin1String(SimStore::fileHostPlaceholder) + path);
            return q.exec() && q.next();
        });
        QString why;
        // Without TLS the service still answers; only the attachments cannot be downloaded.
        if (m_files->start(options.filePort, &why) == 0)
            m_files.reset();
    }
    return true;
}

QString SimServer::fileAuthority() const
{
    const QString host = DeploymentSettings::fileServerHost();
    if (m_files && (host == u"localhost" || host == u"127.0.0.1"))
        return host + u':' + QString::number(m_files->port());
    return host;
}

QByteArray SimServer::response(int status, const QByteArray &contentType, const QByteArray &body)
{
    QByteArray out;
    out.reserve(160);
    out.append("HTTP/1.1 ")
        .append(QByteArray::number(status))
        .append(' ')
        .append(SimWire::reasonPhrase(status))
        .append("\r\n");
    if (!contentType.isEmpty())
        out.append("Content-Type: ").append(contentType).append("\r\n");
    out.append("Content-Length: ").append(QByteArray::number(body.size())).append("\r\n");
    out.append("Cache-Control: private\r\n\r\n");
    out.append(body);
    return out;
}

void SimServer::send(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body)
{
    socket->write(response(status, contentType, body));
}

namespace {

// Writes the bytes a few at a time, one piece every `pauseMs`, for as long as the client listens.
void trickle(QPointer<QTcpSocket> socket, QByteArray bytes, qsizetype offset, int pauseMs)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || offset >= bytes.size())
        return;
    constexpr qsizetype piece = 16;
    socket->write(bytes.constData() + offset, std::min(piece, bytes.size() - offset));
    QTimer::singleShot(pauseMs, socket,
                       [socket, bytes, offset, pauseMs] { trickle(socket, bytes, offset + piece, pauseMs); });
}

} // namespace

void SimServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, 404, "text/plain; charset=utf-8", "Not Found");
}

bool SimServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    if (path == adminPath) {
        handleAdmin(request, socket);
        return true;
    }
    if (path == sessionsPath) {
        handleSessionsAdmin(request, socket);
        return true;
    }
    const bool testService = path == testPath;
    if (path != productionPath && !testService)
        return false; // 404

    static const QByteArray xmlType = "text/xml; charset=utf-8";
    if (request.method() != QHttpServerRequest::Method::Post) {
        send(socket, 405, xmlType, SimWire::fault(QStringLiteral("Only POST is accepted at this address")));
        return true;
    }

    SimWire::Request soap;
    try {
        soap = SimWire::parseRequest(header(request, "SOAPAction"), header(request, "Content-Type"),
                                     request.body());
    } catch (const SimWire::Refusal &refusal) {
        const QByteArray body = SimWire::fault(refusal.message);
        emit served(path, QStringLiteral("refused: ") + refusal.message, 500, body.size());
        send(socket, 500, xmlType, body);
        return true;
    }

    CalvoraSimulator::ReceivedRequest record {path, soap.operation, soap.action, soap.parameters};
    if (record.parameters.contains(u"Password"))
        record.parameters.insert(QStringLiteral("Password"), QString());
    // Kept for tests and journeys; a long-running service keeps only the newest requests.
    if (received.size() >= 5000)
        received.removeFirst();
    received.append(record);

    const std::optional<SimMisbehaviour> rule = m_scenario.take(soap.action);
    Reply reply;
    if (rule && !rule->faultText.isEmpty()) {
        reply = {rule->httpStatus ? rule->httpStatus : 500, SimWire::fault(rule->faultText, false)};
    } else if (rule && !rule->errorCode.isEmpty()) {
        SimWire::ReplyWriter writer(soap.operation);
        writer.leaf("Error", rule->errorCode);
        writer.leaf("Mensagem", QStringLiteral("Erro simulado"));
        reply = {rule->httpStatus ? rule->httpStatus : 200, writer.finish()};
    } else {
        reply = dispatch(soap, testService);
        if (rule && rule->httpStatus)
            reply.status = rule->httpStatus;
    }

    QByteArray contentType = xmlType;
    if (rule) {
        if (rule->malformed)
            reply.body.truncate(reply.body.size() * 2 / 3);
        if (!rule->charset.isEmpty()) {
            QStringEncoder encoder(rule->charset.constData());
            QString text = QString::fromUtf8(reply.body);
            text.replace(QStringLiteral("encoding=\"utf-8\""),
                         QStringLiteral("encoding=\"%1\"").arg(QString::fromLatin1(rule->charset)));
            reply.body = encoder.encode(text);
            contentType = "text/xml; charset=" + rule->charset;
        }
        if (rule->omitCharset)
            contentType = "text/xml";
        if (rule->garbage) {
            static const char noise[] = "\x00\xff\xfe garbage \x01\x02 not a reply at all \x7f";
            reply.body = QByteArray(noise, sizeof noise - 1).repeated(4);
        }
    }

    emit served(path, soap.action, reply.status, rule && rule->drop ? 0 : reply.body.size());
    const bool drop = rule && rule->drop;
    const int trickleMs = rule ? rule->trickleMs : 0;
    auto answer = [reply, contentType, drop, trickleMs](QPointer<QTcpSocket> guarded) {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        if (drop)
            guarded->abort(); // the connection ends with no answer at all
        else if (trickleMs > 0)
            trickle(guarded, response(reply.status, contentType, reply.body), 0, trickleMs);
        else
            send(guarded, reply.status, contentType, reply.body);
    };
    if (rule && rule->delayMs > 0)
        QTimer::singleShot(rule->delayMs, this,
                           [answer, guarded = QPointer<QTcpSocket>(socket)] { answer(guarded); });
    else
        answer(socket);
    return true;
}

void SimServer::handleAdmin(const QHttpServerRequest &request, QTcpSocket *socket)
{
    static const QByteArray jsonType = "application/json";
    if (request.method() == QHttpServerRequest::Method::Delete) {
        m_scenario.clear();
        send(socket, 200, jsonType, R"({"ok":true})");
        return;
    }
    if (request.method() != QHttpServerRequest::Method::Post) {
        send(socket, 405, jsonType, R"({"ok":false,"error":"use POST or DELETE"})");
        return;
    }
    QString error;
    if (!m_scenario.load(request.body(), &error)) {
        QJsonObject answer {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
        send(socket, 400, jsonType, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        return;
    }
    send(socket, 200, jsonType, R"({"ok":true})");
}

void SimServer::handleSessionsAdmin(const QHttpServerRequest &request, QTcpSocket *socket)
{
    static const QByteArray jsonType = "application/json";
    if (request.method() != QHttpServerRequest::Method::Delete) {
        send(socket, 405, jsonType, R"({"ok":false,"error":"use DELETE"})");
        return;
    }
    const int ended = endSessions();
    const QJsonObject answer {{QStringLiteral("ok"), true}, {QStringLiteral("ended"), ended}};
    send(socket, 200, jsonType, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

int SimServer::endSessions()
{
    const int open = int(m_sessions.size());
    m_sessions.clear();
    return open;
}

SimServer::Reply SimServer::dispatch(const SimWire::Request &r, bool testService)
{
    try {
        const QString &action = r.action;
        if (r.operation == u"Mob") {
            if (action == u"Entity.User.Login")
                return {200, login(r, testService)};
            if (action == u"Trans.Test.Login" && testService)
                return {200, testLogin(r, testService)};
            static const QString financePrefix = QStringLiteral("Trans.Finance.");
            if (action.startsWith(financePrefix)) {
                const QString name = action.mid(financePrefix.size());
                if (name == u"Addresses" || name == u"Statement" || name == u"Debt" || name == u"Print")
                    return {200, finance(r, sessionAccount(r, testService, false), name)};
            }
            if (action == u"Trans.Profile.Read")
                return {200, profileRead(r, sessionAccount(r, testService, false))};
            if (action == u"Trans.Profile.Save")
                return {200, profileSave(r, sessionAccount(r, testService, false))};
            throw SimWire::Refusal {QStringLiteral("Unknown action: %1").arg(action)};
        }

        static const QString partnerPrefix = QStringLiteral("Trans.Partner.");
        if (!action.startsWith(partnerPrefix))
            throw SimWire::Refusal {QStringLiteral("Unknown action: %1").arg(action)};
        const QString name = action.mid(partnerPrefix.size());
        using Handler = QByteArray (SimServer::*)(const SimWire::Request &, const Account &);
        static const QHash<QString, Handler> handlers = {
            {QStringLiteral("Requests"), &SimServer::requests},
            {QStringLiteral("Agenda"), &SimServer::agenda},
            {QStringLiteral("History"), &SimServer::history},
            {QStringLiteral("Documents"), &SimServer::documents},
            {QStringLiteral("Invoice"), &SimServer::invoice},
            {QStringLiteral("Save"), &SimServer::save},
            {QStringLiteral("Cancel"), &SimServer::cancel},
            {QStringLiteral("Combos"), &SimServer::combos},
        };
        if (name == u"Check")
            return {200, check(r, sessionAccount(r, testService, false))};
        if (const auto it = handlers.find(name); it != handlers.end())
            return {200, (this->*it.value())(r, sessionAccount(r, testService, true))};
        static const QString financePrefix = QStringLiteral("Finance.");
        if (name.startsWith(financePrefix)) {
            const QString finance = name.mid(financePrefix.size());
            if (finance == u"Addresses" || finance == u"Statement" || finance == u"Debt"
                || finance == u"Print")
                return {200, this->finance(r, sessionAccount(r, testService, true), finance)};
        }
        throw SimWire::Refusal {QStringLiteral("Unknown action: %1").arg(action)};
    } catch (const SimWire::Refusal &refusal) {
        return {500, SimWire::fault(refusal.message)};
    }
}

SimServer::Account SimServer::account(int entity)
{
    QSqlQuery q(m_store.db());
    q.prepare(
        QStringLiteral("SELECT entity, name, user, enterprise, country, vat, langue, email, level, partner"
                       " FROM accounts WHERE entity = ?"));
    q.bindValue(0, entity);
    Account a;
    if (q.exec() && q.next()) {
        a.entity = q.value(0).toInt();
        a.name = q.value(1).toString();
        a.user = q.value(2).toString();
        a.enterprise = q.value(3).toString();
        a.country = q.value(4).toString();
        a.vat = q.value(5).toString();
        a.langue = q.value(6).toString();
        a.email = q.value(7).toString();
        a.level = q.value(8).toInt();
        a.partner = q.value(9).toInt() != 0;
    }
    return a;
}

SimServer::Account SimServer::sessionAccount(const SimWire::Request &r, bool testService,
                                             bool partnerOperation)
{
    const auto it = m_sessions.constFind(r.session);
    const bool known = it != m_sessions.constEnd() && it->testService == testService;
    if (r.operation == u"SX") {
        if (!known)
            throw SimWire::Refusal {QStringLiteral("Sessao_Parceiro_Invalida")};
        Account a = account(it->entity);
        if (partnerOperation && !a.partner)
            throw SimWire::Refusal {QStringLiteral("Sessao_Parceiro_Invalida: a entidade não é parceira")};
        return a;
    }
    if (!known)
        throw SimWire::Refusal {QStringLiteral("Sessão inválida ou expirada.")};
    return account(it->entity);
}

QString SimServer::openSession(int entity, bool testService)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_sessions.insert(id, Session {entity, testService});
    return id;
}

bool SimServer::storeProfileAddressField(int entity, int position, const QString &field, const QString &value)
{
    // The column comes from this list only; the value is bound.
    static const QHash<QString, QString> columns {
        {QStringLiteral("Morada1"), QStringLiteral("morada1")},
        {QStringLiteral("Numero"), QStringLiteral("numero")},
        {QStringLiteral("Morada2"), QStringLiteral("morada2")},
        {QStringLiteral("Localidade"), QStringLiteral("localidade")},
        {QStringLiteral("Codigo_Postal"), QStringLiteral("codigo_postal")},
        {QStringLiteral("Descricao_Postal"), QStringLiteral("descricao_postal")},
    };
    const QString column = columns.value(field);
    if (column.isEmpty())
        return false;
    QSqlQuery q(m_store.db());
    q.prepare(
        QStringLiteral("UPDATE profile_addresses SET %1 = ? WHERE entity = ? AND position = ?").arg(column));
    q.bindValue(0, value);
    q.bindValue(1, entity);
    q.bindValue(2, position);
    return q.exec() && q.numRowsAffected() == 1;
}

bool SimServer::storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                                    const QString &annulled)
{
    QSqlQuery q(m_store.db());
    q.prepare(QStringLiteral(
        "UPDATE transports SET estado = ?, estado_descricao = ?, anulado = ? WHERE agenda = ?"));
    q.bindValue(0, estado);
    q.bindValue(1, description);
    q.bindValue(2, annulled);
    q.bindValue(3, agenda);
    return q.exec() && q.numRowsAffected() == 1;
}

bool SimServer::settleProfileRequest(int entity, bool approve)
{
    QSqlDatabase &db = m_store.db();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pending_request FROM profiles WHERE entity = ? AND pending = 1"));
    q.bindValue(0, entity);
    if (!q.exec() || !q.next())
        return false;
    const QByteArray proposal = q.value(0).toString().toUtf8();
    db.transaction();
    if (approve) {
        pugi::xml_document doc;
        doc.load_buffer(proposal.constData(), size_t(proposal.size()));
        auto newVersion = [] {
            return QStringLiteral("AAAAAAB%1=")
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(4).toUpper());
        };
        auto text = [](const pugi::xml_node &n, const char *name) {
            return QString::fromUtf8(n.child(name).child_value());
        };
        for (pugi::xml_node a : doc.child("Profile").child("Addresses").children("Address")) {
            QSqlQuery u(db);
            u.prepare(QStringLiteral(
                "UPDATE profile_addresses SET version = ?, morada1 = ?, numero = ?, morada2 = ?,"
                " localidade = ?, codigo_postal = ?, descricao_postal = ? WHERE id = ? AND entity = ?"));
            const QVariantList values = {newVersion(),
                                         text(a, "Morada1"),
                                         text(a, "Numero"),
                                         text(a, "Morada2"),
                                         text(a, "Localidade"),
                                         text(a, "Codigo_Postal"),
                                         text(a, "Descricao_Postal"),
                                         text(a, "Id").toInt(),
                                         entity};
            for (int i = 0; i < values.size(); ++i)
                u.bindValue(i, values[i]);
            u.exec();
        }
        for (pugi::xml_node c : doc.child("Profile").child("Contacts").children("Contact")) {
            const int id = text(c, "Id").toInt();
            QSqlQuery u(db);
            u.prepare(QStringLiteral(
                "UPDATE profile_contacts SET version = ?, name = ? WHERE id = ? AND entity = ?"));
            u.bindValue(0, newVersion());
            u.bindValue(1, text(c, "Name"));
            u.bindValue(2, id);
            u.bindValue(3, entity);
            u.exec();
            for (pugi::xml_node n : c.child("Numbers").children("Number")) {
                QSqlQuery un(db);
                un.prepare(QStringLiteral("UPDATE contact_numbers SET version = ?, value = ?, extension = ?"
                                          " WHERE contact = ? AND type = ?"));
                un.bindValue(0, newVersion());
                un.bindValue(1, text(n, "Value"));
                un.bindValue(2, text(n, "Extension"));
                un.bindValue(3, id);
                un.bindValue(4, text(n, "Type"));
                un.exec();
            }
        }
    }
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("UPDATE profiles SET pending = 0, pending_request = NULL WHERE entity = ?"));
    clear.bindValue(0, entity);
    clear.exec();
    return db.commit();
}

// ---------------------------------------------------------------------------------------------------------

CalvoraSimulator::CalvoraSimulator(QObject *parent)
    : QObject(parent)
{
}

CalvoraSimulator::~CalvoraSimulator() = default;

quint16 CalvoraSimulator::start(const Options &options)
{
    stop();
    m_error.clear();
    auto server = std::make_unique<SimServer>();
    if (!server->open(options, &m_error))
        return 0;
    m_server = std::move(server);
    connect(m_server.get(), &SimServer::served, this, &CalvoraSimulator::served);
    return m_server->port();
}

void CalvoraSimulator::stop()
{
    m_server.reset();
}

quint16 CalvoraSimulator::port() const
{
    return m_server ? m_server->port() : 0;
}

quint16 CalvoraSimulator::filePort() const
{
    return m_server && m_server->files() ? m_server->files()->port() : 0;
}

QSslCertificate CalvoraSimulator::fileCertificate() const
{
    return m_server && m_server->files() ? m_server->files()->certificate() : QSslCertificate();
}

QByteArray CalvoraSimulator::fileBytes(const QString &path)
{
    return SimFileServer::bytesOf(path);
}

QString CalvoraSimulator::errorString() const
{
    return m_error;
}

bool CalvoraSimulator::largeWorld() const
{
    return m_server && m_server->largeWorld();
}

QUrl CalvoraSimulator::productionAddress() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/service.asmx").arg(port()));
}

QUrl CalvoraSimulator::testAddress() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/test/service.asmx").arg(port()));
}

QList<CalvoraSimulator::DemoAccount> CalvoraSimulator::demoAccounts()
{
    QList<DemoAccount> list;
    for (const auto &a : SimWorldData::accounts()) {
        if (!*a.email)
            continue;
        const QString description = !a.partner
            ? QStringLiteral("not a partner (signs in, Check answers Partner 0)")
            : QStringLiteral("partner, level %1").arg(a.level);
        list.append({QString::fromUtf8(a.email), QString::fromUtf8(a.password), QString::fromUtf8(a.name),
                     description});
    }
    return list;
}

void CalvoraSimulator::setMisbehaviour(const QString &action, const SimMisbehaviour &rule)
{
    if (m_server)
        m_server->scenario().set(action, rule);
}

int CalvoraSimulator::endSessions()
{
    return m_server ? m_server->endSessions() : 0;
}

void CalvoraSimulator::clearMisbehaviour()
{
    if (m_server)
        m_server->scenario().clear();
}

bool CalvoraSimulator::loadScenario(const QByteArray &json, QString *error)
{
    QString why;
    const bool ok = m_server && m_server->scenario().load(json, &why);
    if (error)
        *error = m_server ? why : QStringLiteral("not started");
    return ok;
}

QList<CalvoraSimulator::ReceivedRequest> CalvoraSimulator::received() const
{
    return m_server ? m_server->received : QList<ReceivedRequest> {};
}

void CalvoraSimulator::clearReceived()
{
    if (m_server)
        m_server->received.clear();
}

bool CalvoraSimulator::settleProfileRequest(int entity, bool approve)
{
    return m_server && m_server->settleProfileRequest(entity, approve);
}

bool CalvoraSimulator::storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                                           const QString &annulled)
{
    return m_server && m_server->storeTransportState(agenda, estado, description, annulled);
}

bool CalvoraSimulator::storeProfileAddressField(int entity, int position, const QString &field,
                                                const QString &value)
{
    return m_server && m_server->storeProfileAddressField(entity, position, field, value);
}
