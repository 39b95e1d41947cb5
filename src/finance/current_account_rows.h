#pragma once

#include "core/failures.h"
#include "core/text_map.h"

#include <gmpxx.h>

// Money of the current account: exact integers of ten-thousandths of the currency unit (1 unit = 10000),
// never floating point.

// A money text that cannot be read; carries the text as the caller passed it.
class MoneyFormatFailure : public FormatFailure
{
public:
    explicit MoneyFormatFailure(QString source)
        : FormatFailure(QStringLiteral("Valor monetário inválido na conta corrente"))
        , m_source(std::move(source))
    {
    }
    const QString &source() const noexcept { return m_source; }

private:
    QString m_source;
};

// Reads a money text ("1.234,5", "1234.5", "-0,05", blanks anywhere); empty or blank is 0. Fails with
// MoneyFormatFailure.
mpz_class financialMoney(QStringView text);

// The value with exactly four decimals, "." as the point, no grouping: 0.0000, -125.0000.
QString runningBalanceText(const mpz_class &value);
QString runningBalanceText(qint64 value);

// Statement rows, each with "Subtotal" = the running sum of debits minus credits.
// A line the service wrote itself (an opening or closing balance): "Sistema" exactly "1" or "true".
bool systemLine(const Row &row);

Rows currentAccountRows(const Rows &rows);

// Outstanding documents, each with "Subtotal" = the running sum of "Valor_Divida"; the closing-balance
// line the service adds is not summed.
Rows debtRunningRows(const Rows &rows);

// An amount as shown in the language's locale, rounded to cents; empty when it rounds to 0.
QString financialAmount(QStringView text, const QString &language);
