#include "texts/footer_texts.h"

namespace {

using Single = TextTable::Entry<1>;

constexpr Single privacyTexts[] = {
    {u"PT", {u"Proteção de Dados e Privacidade"}},
    {u"BR", {u"Proteção de Dados e Privacidade"}},
    {u"GB", {u"Data protection and privacy"}},
    {u"US", {u"Data protection and privacy"}},
    {u"NL", {u"Gegevensbescherming en privacy"}},
    {u"GA", {u"Cosaint sonraí agus príobháideachas"}},
    {u"SV", {u"Dataskydd och integritet"}},
    {u"DA", {u"Databeskyttelse og privatliv"}},
    {u"FI", {u"Tietosuoja ja yksityisyys"}},
    {u"NB", {u"Databeskyttelse og personvern"}},
    {u"ES", {u"Protección de datos y privacidad"}},
    {u"GL", {u"Protección de datos e privacidade"}},
    {u"CA", {u"Protecció de dades i privadesa"}},
    {u"EU", {u"Datuen babesa eta pribatutasuna"}},
    {u"FR", {u"Protection des données et confidentialité"}},
    {u"DE", {u"Datenschutz und Privatsphäre"}},
    {u"IT", {u"Protezione dei dati e privacy"}},
};

// The maker's site knows these paths only; every other language reads its Portuguese page.
constexpr Single paths[] = {
    {u"PT", {u"pt-pt"}}, {u"BR", {u"pt-br"}}, {u"ES", {u"es-es"}}, {u"GL", {u"es-ga"}},
    {u"CA", {u"es-ca"}}, {u"EU", {u"eu-es"}}, {u"FR", {u"fr-fr"}}, {u"IT", {u"it-it"}},
    {u"DE", {u"de-de"}}, {u"GB", {u"en-uk"}}, {u"US", {u"en-us"}}, {u"NL", {u"nl-nl"}},
};

} // namespace

std::span<const TextTable::Entry<1>> FooterTexts::privacyTable()
{
    return privacyTexts;
}

std::span<const TextTable::Entry<1>> FooterTexts::pathTable()
{
    return paths;
}

QString FooterTexts::privacy() const
{
    return QString::fromUtf16(TextTable::select(privacyTable(), m_language, false).texts[0]);
}

QString FooterTexts::path() const
{
    return QString::fromUtf16(TextTable::select(pathTable(), m_language, false).texts[0]);
}

QString FooterTexts::privacyPage(QStringView base) const
{
    // One "/" between the base and the path, whether the base ends in none or in several.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base.toString() + u'/' + path() + u'/';
}
