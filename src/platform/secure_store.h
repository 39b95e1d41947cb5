#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// The secure credential store: one text by key. The real store is QtKeychain on the Secret Service
// (service name "Balimor"). The saved password lives under SecureStore::passwordKey.
//
// A desktop may have no credential store at all (no Secret Service on the bus). Reads then find
// nothing, deletes have nothing to delete, and a write reports NoCredentialStore instead of failing,
// so the caller can go on without keeping the secret. Any other failure of the store is a
// GeneralFailure with the message "SECURE_STORE_FAILED".
class SecureStore
{
public:
    enum class WriteResult {
        Stored, // the text is in the store
        NoCredentialStore, // there is no credential store on this desktop; nothing was kept anywhere
    };

    static inline const QString passwordKey = QStringLiteral("balimor.password");

    virtual ~SecureStore() = default;

    // The store in use: QtKeychain unless a test put another in its place.
    static SecureStore &instance();
    // Puts a store in place of the real one (not owned); nullptr brings the real one back.
    static void setInstance(SecureStore *store);

    // std::nullopt when the key is absent or there is no credential store. Throws GeneralFailure when
    // the store is there but the read fails (locked and not unlocked, refused, ...).
    virtual QCoro::Task<std::optional<QString>> readText(const QString &key) = 0;
    // Throws GeneralFailure when a store is there but refuses or fails the write.
    virtual QCoro::Task<WriteResult> writeText(const QString &key, const QString &value) = 0;
    // Succeeds when the key is gone afterwards (also when it was absent, or there is no store);
    // throws GeneralFailure when the store is there but the delete fails.
    virtual QCoro::Task<> remove(const QString &key) = 0;
};

// The real store on QtKeychain. Without a session bus there is no credential store, and no job is
// started (QtKeychain may wait for ever there). Every job is given at most jobLimit: a read that takes
// longer finds nothing, a write or delete that takes longer fails.
class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Balimor"),
                                 std::chrono::milliseconds jobLimit = std::chrono::seconds(25));

    QCoro::Task<std::optional<QString>> readText(const QString &key) override;
    QCoro::Task<WriteResult> writeText(const QString &key, const QString &value) override;
    QCoro::Task<> remove(const QString &key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_jobLimit;
};
