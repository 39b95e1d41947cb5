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
    // Every request body received so far, concatenated.
    QByteArray bodies() const;
    void clearLog();
    // Makes the test service answer its sign-in with an HTTP error.
    void failTestLogin();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
