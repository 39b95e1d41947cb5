// Money parsing and financialAmount: any text as an amount of the current account.

#include "finance/current_account_rows.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    const QString text = Fuzz::text(data, size);
    try {
        const mpz_class value = financialMoney(text);
        Fuzz::require(financialMoney(runningBalanceText(value)) == value,
                      "an amount written with four decimals reads back the same");
    } catch (const MoneyFormatFailure &failure) {
        Fuzz::require(failure.source() == text, "the failure carries the text");
    }
    for (const char *language : {"PT", "GB", "DE", "FI", "FR", "XX"}) {
        try {
            financialAmount(text, QString::fromLatin1(language));
        } catch (const Failure &) {
        }
    }
    return 0;
}
