#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

class PrivateBus;

// A fake fprintd (python3-dbusmock) on a PrivateBus: a manager with one default device, fingers enrolled
// for any user, and a verification that reports the given statuses after VerifyStart. Point Balimor at
// it with BALIMOR_FPRINT_BUS set to the bus's address.
class FakeFprintd
{
public:
    struct Setup
    {
        bool device = true; // false: GetDefaultDevice fails
        QStringList fingers = {QStringLiteral("right-index-finger")}; // empty: NoEnrolledPrints
        // VerifyStatus signals (result, done) sent one after another after VerifyStart; none: the
        // verification waits for a finger that never comes.
        QList<std::pair<QString, bool>> statuses = {{QStringLiteral("verify-match"), true}};
        QString claimError; // a D-Bus error name Claim answers with
        QString startError; // a D-Bus error name VerifyStart answers with
    };

    FakeFprintd(const PrivateBus &bus, const Setup &setup);
    ~FakeFprintd();
    FakeFprintd(const FakeFprintd &) = delete;
    FakeFprintd &operator=(const FakeFprintd &) = delete;

    // False when python3-dbusmock is missing or the fake did not come up.
    bool isRunning() const { return m_running; }
    // The methods called so far, in order ("GetDefaultDevice", "Claim", "VerifyStart", ...).
    QStringList calls();
    // fprintd leaves the bus (as when it crashes).
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    bool m_running = false;
};
