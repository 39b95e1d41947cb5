#pragma once

#include "core/text_map.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <memory>

// The local Calvora service, in this process, on a free loopback port, with its normal world; the
// BALIMOR_* variables point the client at it.
class LocalService
{
public:
    // largeWorld: tens of thousands of transports for the level-7 partner.
    explicit LocalService(bool largeWorld = false);
    // Huge: ten years of freight for the level-7 partner, 250,000 transports. With a database file the
    // world is seeded once and read from the file afterwards.
    enum class World { Normal, Large, Huge };
    explicit LocalService(World world, const QString &databasePath = {});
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
    // The parameters of every request of this action received so far, in order.
    QList<TextMap> parametersOf(const QString &action) const;
    // The values of one parameter in the requests of one action received so far, in order.
    QStringList parameters(const QString &action, const QString &key) const;
    // The HTTP status of every reply to this action sent so far, in order (200: accepted and answered).
    QList<int> statusesOf(const QString &action) const;
    // The body size of every reply to this action sent so far, in order.
    QList<qint64> replyBytesOf(const QString &action) const;
    // The requests the service's strict checks turned away so far, each as "refused: <why>".
    QStringList refusals() const;
    // The user names of the sign-ins received so far.
    QStringList signInEmails() const;
    // Forgets what was received and any misbehaviour.
    void clearLog();
    // Ends every session the service has open, as one running out would; returns how many there were.
    int endSessions();
    // Makes the test service answer its sign-in with an HTTP error.
    void failTestLogin();
    // Makes the partner check answer a SOAP fault with this text ("Sessao_Parceiro_Invalida": the partner
    // session is not valid).
    void faultPartnerCheck(const QString &faultText);
    // Makes the profile's change requests answer with this Error code ("3": a version conflict ...).
    void failProfileSave(const QString &errorCode);
    // The firm's side of the profile: settles a pending change request (applied when approved), and
    // stores an address field as it is, unchecked (position: the address's place in the profile).
    bool settleProfileRequest(int entity, bool approve);
    bool storeProfileAddressField(int entity, int position, const QString &field, const QString &value);
    // Stores a transport's "Estado", "Estado_Descricao" and "Anulado" as they are (see CalvoraSimulator).
    bool storeTransportState(qint64 agenda, const QString &estado, const QString &description,
                             const QString &annulled);

    // Makes the next `times` replies to action wait delayMs before they are sent.
    void delayAction(const QString &action, int delayMs, int times = 1);
    // Makes the next `times` replies to action an HTTP error (500 with a SOAP fault).
    void failAction(const QString &action, int times = 1);
    // Makes the next `times` replies to an action wait this long, then answer with this HTTP status
    // (0: the normal reply).
    void misbehave(const QString &action, int delayMs, int httpStatus = 0, int times = 1);

    // Holds back replies of an action: after `skip` replies given at once, the next `times` wait delayMs.
    void delayReplies(const QString &action, int delayMs, int skip = 0, int times = 1);
    // Closes the connection of every request of an action without any answer, until clearLog().
    void dropReplies(const QString &action);
    // Makes the next reply of an action a service error (an "Error" other than 0).
    void refuseNext(const QString &action);

    // The file server of the attachments: HTTPS on loopback, named by the attachments' addresses when
    // BALIMOR_FILE_SERVER_HOST is "localhost". Its certificate (made at start) is trusted only by a
    // client told to; the bytes it serves for a path.
    QSslCertificate fileCertificate() const;
    static QByteArray fileBytes(const QString &path);
    // Makes the next download send this many bytes of its file, then close the connection.
    void cutNextDownload(qint64 bytes);
    // Makes downloads arrive slowly, a piece of 8 KiB every pauseMs, until clearLog().
    void slowDownloads(int pauseMs);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
