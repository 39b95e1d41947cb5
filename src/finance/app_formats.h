#pragma once

#include <QLocale>
#include <QString>

#include <gmpxx.h>

// Formats amounts for display with the number symbols of the language's locale.
class AppFormats
{
public:
    // language: a code or tag as the session holds it.
    explicit AppFormats(QString language);

    // The locale name of the language, such as pt_PT or en_GB.
    QString locale() const { return m_localeName; }
    // The platform's decimal number format of that locale; only its symbols are used.
    const QLocale &decimal() const { return m_decimal; }

    // Whole units grouped by thousands, the decimal separator, two digits of cents; the minus sign in
    // front when negative. No currency, no plus sign, no padding.
    QString cents(const mpz_class &cents, bool negative) const;

private:
    QString m_language;
    QString m_localeName;
    QLocale m_decimal;
};
