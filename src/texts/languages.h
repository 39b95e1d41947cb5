#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// One language of the interface: its code, the tag the settings offer, its own name and its locale.
struct Language
{
    const char16_t *code;
    const char16_t *tag;
    const char16_t *name;
    QLocale::Language language;
    QLocale::Territory territory;

    QLocale locale() const { return QLocale(language, territory); }
};

namespace Languages {

// The fifteen languages, in the order the settings offer them.
inline constexpr std::array<Language, 15> all {{
    {u"PT", u"pt-PT", u"Português", QLocale::Portuguese, QLocale::Portugal},
    {u"ES", u"es-ES", u"Castellano", QLocale::Spanish, QLocale::Spain},
    {u"GL", u"gl-ES", u"Galego", QLocale::Galician, QLocale::Spain},
    {u"EU", u"eu-ES", u"Euskara", QLocale::Basque, QLocale::Spain},
    {u"CA", u"ca-ES", u"Català", QLocale::Catalan, QLocale::Spain},
    {u"GB", u"en-GB", u"English", QLocale::English, QLocale::UnitedKingdom},
    {u"FR", u"fr-FR", u"Français", QLocale::French, QLocale::France},
    {u"DE", u"de-DE", u"Deutsch", QLocale::German, QLocale::Germany},
    {u"IT", u"it-IT", u"Italiano", QLocale::Italian, QLocale::Italy},
    {u"NL", u"nl-NL", u"Nederlands", QLocale::Dutch, QLocale::Netherlands},
    {u"GA", u"ga-IE", u"Gaeilge", QLocale::Irish, QLocale::Ireland},
    {u"SV", u"sv-SE", u"Svenska", QLocale::Swedish, QLocale::Sweden},
    {u"DA", u"da-DK", u"Dansk", QLocale::Danish, QLocale::Denmark},
    {u"FI", u"fi-FI", u"Suomi", QLocale::Finnish, QLocale::Finland},
    {u"NB", u"nb-NO", u"Norsk bokmål", QLocale::NorwegianBokmal, QLocale::Norway},
}};

// The listed language of a code (exact, upper case), or nullptr.
const Language *find(QStringView code);

// The fifteen codes in settings order.
QStringList codes();

// The locale of a language code: a listed code's own, en-US for US, pt-BR for BR, pt-PT for anything else.
QLocale locale(QStringView code);

// A locale written as a language tag with a hyphen ("pt-PT", "en-US").
QString tag(const QLocale &locale);

// A number as the service stores it (digits, optionally a "." or "," and decimals: "15600", "4728.86")
// written in the locale: grouped thousands and the locale's decimal separator, the decimals as they were.
// Any other text is returned as it came.
QString shownNumber(const QString &stored, const QLocale &locale);

} // namespace Languages
