#include "texts/confirmed_history_texts.h"

namespace {

using Texts = TextTable::Entry<ConfirmedHistoryTexts::size>;

// Label of the choice, customer entry, supplier entry.
constexpr Texts roleTexts[] = {
    {u"PT", {u"Perspetiva", u"Como cliente", u"Como fornecedor"}},
    {u"GB", {u"Role", u"As customer", u"As supplier"}},
    {u"ES", {u"Perspectiva", u"Como cliente", u"Como proveedor"}},
    {u"GL", {u"Perspectiva", u"Como cliente", u"Como provedor"}},
    {u"CA", {u"Perspectiva", u"Com a client", u"Com a proveïdor"}},
    {u"EU", {u"Ikuspegia", u"Bezero gisa", u"Hornitzaile gisa"}},
    {u"FR", {u"Rôle", u"En tant que client", u"En tant que fournisseur"}},
    {u"DE", {u"Rolle", u"Als Kunde", u"Als Lieferant"}},
    {u"IT", {u"Ruolo", u"Come cliente", u"Come fornitore"}},
    {u"NL", {u"Rol", u"Als klant", u"Als leverancier"}},
    {u"GA", {u"Ról", u"Mar chustaiméir", u"Mar sholáthraí"}},
    {u"SV", {u"Roll", u"Som kund", u"Som leverantör"}},
    {u"DA", {u"Rolle", u"Som kunde", u"Som leverandør"}},
    {u"FI", {u"Rooli", u"Asiakkaana", u"Toimittajana"}},
    {u"NB", {u"Rolle", u"Som kunde", u"Som leverandør"}},
};

} // namespace

std::span<const TextTable::Entry<ConfirmedHistoryTexts::size>> ConfirmedHistoryTexts::table()
{
    return roleTexts;
}

QString ConfirmedHistoryTexts::text(int position) const
{
    return position < 0 ? QString() : TextTable::textAt(table(), m_language, false, std::size_t(position));
}

QString ConfirmedHistoryTexts::role(QStringView value) const
{
    if (value == u"C")
        return customer();
    if (value == u"F")
        return supplier();
    return {};
}
