#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The local service's data: one SQLite database, created and seeded with a deterministic world on first
// use. Dates of the seeded world are relative to the day it was seeded; when a database file is opened
// on a later day, the seeded dates move forward with it so that the world always surrounds today.
class SimStore
{
public:
    // Normal: a few hundred transports per account. Large: tens of thousands for the level-7 partner.
    // Huge: ten years for the level-7 partner, 250,000 transports and a statement of about 100,000 lines.
    enum class Size { Normal, Large, Huge };

    SimStore() = default;
    ~SimStore();
    SimStore(const SimStore &) = delete;
    SimStore &operator=(const SimStore &) = delete;

    // Opens path (":memory:" or empty for a private in-memory database) and seeds it when empty.
    // Returns false with a message on failure.
    bool open(const QString &path, Size size, QDate today, QString *error);
    void close();

    QSqlDatabase &db() { return m_db; }
    QDate today() const { return m_today; }
    // The size of the world the database holds (a stored file keeps the size it was seeded with).
    Size size() const { return m_size; }

    // The report server's address and the file server's host that seeded replies point to.
    static QString reportServer();
    // The stored form of a password: PBKDF2-SHA256 of it with the account's salt, hex-encoded.
    static QByteArray passwordDigest(const QString &password, const QByteArray &salt);
    // Stands for the file server's host in stored attachment addresses.
    static constexpr char fileHostPlaceholder[] = "{file-server}";

private:
    bool createSchema(QString *error);
    bool seed(Size size, QString *error);
    bool shiftDates(QString *error);

    QSqlDatabase m_db;
    QString m_connection;
    QDate m_today;
    Size m_size = Size::Normal;
};
