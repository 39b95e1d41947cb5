#pragma once

#include "core/failures.h"
#include "platform/secure_store.h"

#include <QMap>

// Keeps passwords in memory: for tests that sign in without the desktop's credential store. A test can
// make it a desktop without a store, or a store that is there but fails the write (a dismissed prompt, a
// prompt it cannot show, a refusal: QtKeychain reports each as a failed job) or the removal.
class MemorySecureStore : public SecureStore
{
public:
    enum class Write { Stored, NoStore, Fails };
    Write write = Write::Stored;
    bool refuseRemove = false;
    QMap<QString, QString> items;

    QCoro::Task<std::optional<QString>> readText(const QString &key) override
    {
        co_return items.contains(key) ? std::optional(items.value(key)) : std::nullopt;
    }
    QCoro::Task<WriteResult> writeText(const QString &key, const QString &value) override
    {
        if (write == Write::Fails)
            throw GeneralFailure(QStringLiteral("SECURE_STORE_FAILED"));
        if (write == Write::NoStore)
            co_return WriteResult::NoCredentialStore;
        items.insert(key, value);
        co_return WriteResult::Stored;
    }
    QCoro::Task<> remove(const QString &key) override
    {
        if (refuseRemove)
            throw GeneralFailure(QStringLiteral("SECURE_STORE_FAILED"));
        items.remove(key);
        co_return;
    }
};
