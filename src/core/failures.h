#pragma once

#include <QString>

#include <exception>

// Failures of the service layer and the rules built on it. Every kind derives from Failure, which
// carries a message. Screens never show a failure's message; they show their own texts.
class Failure : public std::exception
{
public:
    explicit Failure(QString message = {})
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The general operation and sign-in (Portuguese messages of the service layer).
class GeneralFailure : public Failure
{
public:
    using Failure::Failure;
};

// Partner operations, confirmations, print links and addresses ("Partner operation not confirmed", "API").
class FormatFailure : public Failure
{
public:
    using Failure::Failure;
};

// A value an operation refuses before sending anything; the message is the rejected value.
class ArgumentFailure : public Failure
{
public:
    explicit ArgumentFailure(QString rejectedValue)
        : Failure(rejectedValue)
        , m_value(std::move(rejectedValue))
    {
    }
    const QString &rejectedValue() const noexcept { return m_value; }

private:
    QString m_value;
};

// The exchange took longer than its limit.
class TimeoutFailure : public Failure
{
public:
    TimeoutFailure()
        : Failure(QStringLiteral("TIMEOUT"))
    {
    }
};

// An operation called in a state that does not allow it (a closed service object, for instance).
class StateFailure : public Failure
{
public:
    using Failure::Failure;
};

// The HTTP client's own failure (connection refused, TLS, host not found), passed on unchanged.
class TransportFailure : public Failure
{
public:
    TransportFailure(int networkError, QString message)
        : Failure(std::move(message))
        , m_error(networkError)
    {
    }
    int networkError() const noexcept { return m_error; }

private:
    int m_error;
};

// The service reported that the partner session is not valid.
class PartnerAccessDenied : public Failure
{
public:
    PartnerAccessDenied()
        : Failure(QStringLiteral("PARTNER_ACCESS_DENIED"))
    {
    }
};

// A failure of the profile service; the code is also a key of the profile texts.
class EntityProfileFailure : public Failure
{
public:
    explicit EntityProfileFailure(QString code)
        : Failure(code)
        , m_code(std::move(code))
    {
    }
    const QString &code() const noexcept { return m_code; }

private:
    QString m_code;
};
