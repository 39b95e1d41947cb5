#include "texts/navigation_texts.h"

#include "texts/finance_texts.h"

namespace {

constexpr std::array<TextTable::Entry<NavigationTexts::size>, 15> menuTexts {{
    {u"PT", {u"Menu"}},
    {u"ES", {u"Menú"}},
    {u"GL", {u"Menú"}},
    {u"EU", {u"Menua"}},
    {u"CA", {u"Menú"}},
    {u"GB", {u"Menu"}},
    {u"FR", {u"Menu"}},
    {u"DE", {u"Menü"}},
    {u"IT", {u"Menu"}},
    {u"NL", {u"Menu"}},
    {u"GA", {u"Roghchlár"}},
    {u"SV", {u"Meny"}},
    {u"DA", {u"Menu"}},
    {u"FI", {u"Valikko"}},
    {u"NB", {u"Meny"}},
}};
static_assert(TextTable::complete(menuTexts));

} // namespace

std::span<const TextTable::Entry<NavigationTexts::size>> NavigationTexts::menuTable()
{
    return menuTexts;
}

QString NavigationTexts::back(const QString &language)
{
    return FinanceTexts(language).text(u"back");
}

QString NavigationTexts::menu(const QString &language)
{
    return TextTable::textAt(menuTable(), language, true, 0);
}
