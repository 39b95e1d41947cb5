#pragma once

#include "service/soap_client.h"

#include <functional>

class QNetworkAccessManager;

// The entity's read access to its own current account: addresses, statement,
// outstanding documents and printable copies. Partner sessions go through the
// partner operation (SX), others through Mob. Holds only the session map;
// callers make a new one whenever they need one.
class FinanceService
{
public:
    explicit FinanceService(SessionMap session, QNetworkAccessManager *client = nullptr);

    // Makes the Mob client from an HTTP client (nullptr: the platform's default);
    // tests may replace it.
    static std::function<CustomerSoap(QNetworkAccessManager *)> soapFactory;

    // Only level-7 sessions may use the finance functions.
    bool allowed() const;
    // The language code sent with every call.
    QString language() const;

    // action: "Addresses", "Statement", "Debt" or "Print".
    QCoro::Task<ReplyDocument> call(QString action, TextMap parameters);

    // Failures: StateFailure "FINANCE_ACCESS_DENIED", and those of the operation
    // used.
    QCoro::Task<Rows> addresses();
    // address: an address code or "%"; start and end: YYYY-MM-DD. Rows carry
    // "Subtotal".
    QCoro::Task<Rows> read(QString address, bool debt, QString start, QString end);
    QCoro::Task<QUrl> printDocument(Row row);

    const SessionMap &session() const { return m_session; }

private:
    SessionMap m_session;
    QNetworkAccessManager *m_client;
};

// A document of the entity's own that the report server can print: a positive
// number, not a line made up by the service, not cancelled.
bool financeDocumentCanPrint(const Row &row);

// The service's balance lines of a debt list (a "Documento" of 0 or below with
// "Sistema" exactly "1" or "true") relabelled in the language; other rows
// unchanged.
Rows relabelBalanceLines(const Rows &rows, const QString &language);
