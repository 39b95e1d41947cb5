#include "local_service.h"

#include "calvora_simulator.h"

struct LocalService::Private
{
    CalvoraSimulator simulator;
    // Every reply sent: its action (or "refused: <why>") and HTTP status.
    QList<std::pair<QString, int>> served;
    QList<std::pair<QString, qint64>> servedBytes;
};

LocalService::LocalService(bool largeWorld)
    : LocalService(largeWorld ? World::Large : World::Normal)
{
}

LocalService::LocalService(World world, const QString &databasePath)
    : d(std::make_unique<Private>())
{
    QObject::connect(&d->simulator, &CalvoraSimulator::served, &d->simulator,
                     [d = d.get()](const QString &, const QString &action, int status, qint64 bytes) {
                         d->served.append({action, status});
                         d->servedBytes.append({action, bytes});
                     });
    CalvoraSimulator::Options options;
    options.large = world == World::Large;
    options.huge = world == World::Huge;
    options.databasePath = databasePath;
    if (d->simulator.start(options) == 0)
        return;
    const QByteArray production = productionAddress().toUtf8();
    qputenv("BALIMOR_PRODUCTION_ADDRESS", production);
    qputenv("BALIMOR_PRODUCTION_HOST", production); // the stored server text when none is stored
    qputenv("BALIMOR_TEST_ADDRESS", testAddress().toUtf8());
}

LocalService::~LocalService()
{
    d->simulator.stop();
}

bool LocalService::started() const
{
    return d->simulator.port() != 0;
}

QString LocalService::productionAddress() const
{
    return d->simulator.productionAddress().toString();
}

QString LocalService::testAddress() const
{
    return d->simulator.testAddress().toString();
}

namespace {
QString account(int index)
{
    const auto accounts = CalvoraSimulator::demoAccounts();
    return index < accounts.size() ? accounts.at(index).email : QString();
}
} // namespace

QString LocalService::level7User()
{
    return account(0);
}

QString LocalService::level5User()
{
    return account(1);
}

QString LocalService::nonPartnerUser()
{
    return account(2);
}

QString LocalService::password(const QString &user)
{
    for (const auto &a : CalvoraSimulator::demoAccounts()) {
        if (a.email == user)
            return a.password;
    }
    return {};
}

QStringList LocalService::actions() const
{
    QStringList out;
    for (const auto &r : d->simulator.received())
        out.append(r.action);
    return out;
}

QList<TextMap> LocalService::parametersOf(const QString &action) const
{
    QList<TextMap> out;
    for (const auto &r : d->simulator.received()) {
        if (r.action == action)
            out.append(r.parameters);
    }
    return out;
}

QList<int> LocalService::statusesOf(const QString &action) const
{
    QList<int> out;
    for (const auto &[served, status] : d->served) {
        if (served == action)
            out.append(status);
    }
    return out;
}

QList<qint64> LocalService::replyBytesOf(const QString &action) const
{
    QList<qint64> out;
    for (const auto &[served, bytes] : d->servedBytes) {
        if (served == action)
            out.append(bytes);
    }
    return out;
}

QStringList LocalService::refusals() const
{
    QStringList out;
    for (const auto &[served, status] : d->served) {
        if (served.startsWith(u"refused: "))
            out.append(served);
    }
    return out;
}

QStringList LocalService::parameters(const QString &action, const QString &key) const
{
    QStringList out;
    for (const auto &r : d->simulator.received()) {
        if (r.action == action)
            out.append(r.parameters.value(key));
    }
    return out;
}

void LocalService::delayReplies(const QString &action, int delayMs, int skip, int times)
{
    SimMisbehaviour rule;
    rule.delayMs = delayMs;
    rule.skip = skip;
    rule.times = times;
    d->simulator.setMisbehaviour(action, rule);
}

void LocalService::refuseNext(const QString &action)
{
    SimMisbehaviour rule;
    rule.errorCode = QStringLiteral("2");
    rule.times = 1;
    d->simulator.setMisbehaviour(action, rule);
}

QStringList LocalService::signInEmails() const
{
    QStringList out;
    for (const auto &r : d->simulator.received()) {
        if (r.action == u"Entity.User.Login")
            out.append(r.parameters.value(u"Email"));
    }
    return out;
}

void LocalService::clearLog()
{
    d->simulator.clearReceived();
    d->served.clear();
    d->servedBytes.clear();
    d->simulator.clearMisbehaviour();
}

int LocalService::endSessions()
{
    return d->simulator.endSessions();
}

void LocalService::failTestLogin()
{
    SimMisbehaviour rule;
    rule.httpStatus = 500;
    d->simulator.setMisbehaviour(QStringLiteral("Trans.Test.Login"), rule);
}

void LocalService::faultPartnerCheck(const QString &faultText)
{
    SimMisbehaviour rule;
    rule.httpStatus = 500;
    rule.faultText = faultText;
    d->simulator.setMisbehaviour(QStringLiteral("Trans.Partner.Check"), rule);
}

void LocalService::failProfileSave(const QString &errorCode)
{
    SimMisbehaviour rule;
    rule.errorCode = errorCode;
    d->simulator.setMisbehaviour(QStringLiteral("Trans.Profile.Save"), rule);
}

bool LocalService::settleProfileRequest(int entity, bool approve)
{
    return d->simulator.settleProfileRequest(entity, approve);
}

bool LocalService::storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                                       const QString &annulled)
{
    return d->simulator.storeTransportState(agenda, estado, description, annulled);
}

bool LocalService::storeProfileAddressField(int entity, int position, const QString &field,
                                            const QString &value)
{
    return d->simulator.storeProfileAddressField(entity, position, field, value);
}

void LocalService::delayAction(const QString &action, int delayMs, int times)
{
    SimMisbehaviour rule;
    rule.delayMs = delayMs;
    rule.times = times;
    d->simulator.setMisbehaviour(action, rule);
}

void LocalService::failAction(const QString &action, int times)
{
    SimMisbehaviour rule;
    rule.httpStatus = 500;
    rule.faultText = QStringLiteral("Server was unable to process request.");
    rule.times = times;
    d->simulator.setMisbehaviour(action, rule);
}

void LocalService::dropReplies(const QString &action)
{
    SimMisbehaviour rule;
    rule.drop = true;
    d->simulator.setMisbehaviour(action, rule);
}

void LocalService::misbehave(const QString &action, int delayMs, int httpStatus, int times)
{
    SimMisbehaviour rule;
    rule.delayMs = delayMs;
    rule.httpStatus = httpStatus;
    rule.times = times;
    d->simulator.setMisbehaviour(action, rule);
}

QSslCertificate LocalService::fileCertificate() const
{
    return d->simulator.fileCertificate();
}

QByteArray LocalService::fileBytes(const QString &path)
{
    return CalvoraSimulator::fileBytes(path);
}

void LocalService::cutNextDownload(qint64 bytes)
{
    SimMisbehaviour rule;
    rule.cutAfter = bytes;
    rule.times = 1;
    d->simulator.setMisbehaviour(QStringLiteral("File"), rule);
}

void LocalService::slowDownloads(int pauseMs)
{
    SimMisbehaviour rule;
    rule.trickleMs = pauseMs;
    d->simulator.setMisbehaviour(QStringLiteral("File"), rule);
}
