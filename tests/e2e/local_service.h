#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The local Calvora service, in this process, on a free loopback port, with its normal world; the
// BALIMOR_* variables point the client at it.
class LocalService
{
public:
    LocalService();
    ~LocalService();

    bool started() const;
    QString productionAddress() const;
    QString testAddress() const;

    // Accounts of the normal world.
    static QString level7User();
    static QString level5User();
    static QString nonPartnerUser();
    static QString password(const QString &user);

    // The SOAP actions received so far, in order ("Entity.User.Login", "Trans.Partner.Check", ...).
    QStringList actions() const;
    // The user names of the sign-ins received so far.
    QStringList signInEmails() const;
    // Forgets what was received and any misbehaviour.
    void clearLog();
    // Makes the test service answer its sign-in with an HTTP error.
    void failTestLogin();
    // Makes the partner check answer a SOAP fault with this text ("Sessao_Parceiro_Invalida": the partner
    // session is not valid).
    void faultPartnerCheck(const QString &faultText);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
