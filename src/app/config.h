#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

// The stored settings of the client: a plain record read from and written to the preferences store.
// Keys: "desc", "api" (else the older "server"), "lang", "https", "biometric", "biometricAutomatic",
// "updates".
struct Config
{
    QString description = QStringLiteral("Balimor");
    QString server; // the API address as entered or as normalised earlier
    QString language = QStringLiteral("pt-PT");
    bool https = true;
    bool biometric = true;
    bool biometricAutomatic = false;
    bool updates = true;

    // Reads the preferences store with its defaults. A stored "api" (or "server") that is the test
    // service's address is rewritten to the production address first. Unless in test mode, the loaded
    // address becomes ApiEndpoint::current(). Fails with FormatFailure("API") when the stored address
    // is not a usable address.
    static QCoro::Task<Config> load();

    // ApiEndpoint::parse of the server text with the https flag; FormatFailure("API") when invalid.
    QUrl uri() const;

    // Writes every field. Unless in test mode: when the address differs from ApiEndpoint::current() the
    // saved password is deleted from the secure store first (it belongs to one service), and afterwards
    // the address becomes current (which signs the user out when it changed). Nothing is written when the
    // server text is invalid or the old password cannot be deleted.
    QCoro::Task<> save() const;

    bool operator==(const Config &) const = default;
};
