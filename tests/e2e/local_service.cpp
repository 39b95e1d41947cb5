#include "local_service.h"

#include "calvora_simulator.h"

struct LocalService::Private
{
    CalvoraSimulator simulator;
};

LocalService::LocalService()
    : d(std::make_unique<Private>())
{
    if (d->simulator.start(CalvoraSimulator::Options {}) == 0)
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
    d->simulator.clearMisbehaviour();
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
