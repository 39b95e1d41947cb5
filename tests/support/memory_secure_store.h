#pragma once

#include "platform/secure_store.h"

#include <QHash>

// Keeps passwords in memory: for tests that sign in without the desktop's credential store.
class MemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> readText(const QString &key) override
    {
        co_return m_texts.contains(key) ? std::optional(m_texts.value(key)) : std::nullopt;
    }
    QCoro::Task<WriteResult> writeText(const QString &key, const QString &value) override
    {
        m_texts.insert(key, value);
        co_return WriteResult::Stored;
    }
    QCoro::Task<> remove(const QString &key) override
    {
        m_texts.remove(key);
        co_return;
    }

private:
    QHash<QString, QString> m_texts;
};
