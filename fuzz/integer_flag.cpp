// Integer and flag reading of row fields.

#include "core/readers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    const QString text = Fuzz::text(data, size);
    const bool isFlag = flag(text);
    const QString normal = text.trimmed().toLower();
    Fuzz::require(isFlag == (normal == u"1" || normal == u"true"), "a flag is 1 or true");

    const std::optional<mpz_class> integer = parseInteger(text);
    const mpz_class reading = integerReading(text);
    Fuzz::require(reading == integer.value_or(0), "the reading is the integer or 0");
    if (integer) {
        const QString written = QString::fromStdString(integer->get_str());
        Fuzz::require(parseInteger(written) == integer, "an integer written out reads back the same");
    }
    return 0;
}
