#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// The biometric check. The real check is fprintd ("net.reactivated.Fprint") on the system D-Bus; the
// environment variable BALIMOR_FPRINT_BUS picks another bus: "session", "system", or a D-Bus address.
// A machine without fprintd (or without a system bus) answers false at once; no call waits longer than
// a few seconds for fprintd to answer, except the verification itself, which waits for the finger or
// for cancel().
class Biometrics : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        Match, // the finger belongs to the user
        NoMatch, // a finger was read and not recognised
        Cancelled, // cancel() was called while the check ran
        Error, // no device, device busy, fprintd failed or went away, ...
    };
    Q_ENUM(Result)

    using QObject::QObject;

    // The check in use: fprintd unless a test put another in its place.
    static Biometrics &instance();
    // Puts a check in place of the real one (not owned); nullptr brings the real one back.
    static void setInstance(Biometrics *check);

    // Whether biometrics can be used: a default device with enrolled fingers for the current user.
    virtual QCoro::Task<bool> canCheck() = 0;
    // Whether the machine supports the check at all: a default device exists.
    virtual QCoro::Task<bool> deviceSupported() = 0;
    // Verifies the current user's finger. The reason is the text the caller shows meanwhile (with a
    // cancel button calling cancel()); verifying() and finished() bracket the check so a view can bind
    // to them. Only one check runs at a time; a second call while one runs answers Error.
    virtual QCoro::Task<Result> authenticate(const QString &reason) = 0;
    // Ends a running check; its authenticate() answers Cancelled. Nothing happens when none runs.
    virtual void cancel() = 0;

signals:
    void verifying(const QString &reason);
    void finished();
};

// The real check on fprintd.
class FprintBiometrics : public Biometrics
{
    Q_OBJECT
public:
    explicit FprintBiometrics(QObject *parent = nullptr);
    ~FprintBiometrics() override;

    QCoro::Task<bool> canCheck() override;
    QCoro::Task<bool> deviceSupported() override;
    QCoro::Task<Result> authenticate(const QString &reason) override;
    void cancel() override;

private:
    struct Private;
    Private *d;
};
