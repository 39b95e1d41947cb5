#include "texts/status_texts.h"

#include "texts/client_texts.h"

namespace {

constexpr std::array<const char16_t *, StatusTexts::size> keyList {
    u"confirmed", u"planned", u"pending", u"inProgress", u"completed", u"cancelled",
};

// Every text here is also recognised in the service's descriptions, so the table is part of the
// behaviour: no two texts that are equal once normalised may belong to different keys.
constexpr std::array<TextTable::Entry<StatusTexts::size>, 15> entries {{
    {u"PT", {u"Confirmado", u"Em planeamento", u"Pendente", u"Em curso", u"Finalizado", u"Anulado"}},
    {u"ES", {u"Confirmado", u"En planificación", u"Pendiente", u"En curso", u"Finalizado", u"Anulado"}},
    {u"GL", {u"Confirmado", u"En planificación", u"Pendente", u"En curso", u"Finalizado", u"Anulado"}},
    {u"EU", {u"Baieztatuta", u"Plangintzan", u"Zain", u"Abian", u"Amaituta", u"Ezeztatuta"}},
    {u"CA", {u"Confirmat", u"En planificació", u"Pendent", u"En curs", u"Finalitzat", u"Anul·lat"}},
    {u"GB", {u"Confirmed", u"In planning", u"Pending", u"In progress", u"Completed", u"Cancelled"}},
    {u"FR", {u"Confirmé", u"En planification", u"En attente", u"En cours", u"Terminé", u"Annulé"}},
    {u"DE", {u"Bestätigt", u"In Planung", u"Ausstehend", u"In Bearbeitung", u"Abgeschlossen", u"Storniert"}},
    {u"IT", {u"Confermato", u"In pianificazione", u"In attesa", u"In corso", u"Completato", u"Annullato"}},
    {u"NL", {u"Bevestigd", u"In planning", u"In afwachting", u"In uitvoering", u"Voltooid", u"Geannuleerd"}},
    {u"GA", {u"Deimhnithe", u"Á phleanáil", u"Ar feitheamh", u"Ar siúl", u"Críochnaithe", u"Cealaithe"}},
    {u"SV", {u"Bekräftad", u"Under planering", u"Väntande", u"Pågående", u"Slutförd", u"Annullerad"}},
    {u"DA", {u"Bekræftet", u"Under planlægning", u"Afventer", u"I gang", u"Afsluttet", u"Annulleret"}},
    {u"FI", {u"Vahvistettu", u"Suunnittelussa", u"Odottaa", u"Käynnissä", u"Valmis", u"Peruttu"}},
    {u"NB", {u"Bekreftet", u"Under planlegging", u"Venter", u"Pågår", u"Fullført", u"Kansellert"}},
}};
static_assert(TextTable::complete(entries));

struct Word
{
    const char16_t *text;
    const char16_t *key;
};

// The service's own words for transport states, already normalised.
constexpr Word fixedStatusWords[] = {
    {u"confirmado", u"confirmed"},   {u"confirmed", u"confirmed"},    {u"em planeamento", u"planned"},
    {u"planeado", u"planned"},       {u"planeamento", u"planned"},    {u"in planning", u"planned"},
    {u"pendente", u"pending"},       {u"pending", u"pending"},        {u"em curso", u"inProgress"},
    {u"em execucao", u"inProgress"}, {u"in progress", u"inProgress"}, {u"finalizado", u"completed"},
    {u"concluido", u"completed"},    {u"completed", u"completed"},    {u"anulado", u"cancelled"},
    {u"cancelado", u"cancelled"},    {u"cancelled", u"cancelled"},
};

// Words of request states, normalised, to the request keys of the client texts.
constexpr Word requestStateWords[] = {
    {u"rascunho", u"draft"},        {u"draft", u"draft"},           {u"requerido", u"required"},
    {u"solicitado", u"required"},   {u"requested", u"required"},    {u"registado", u"registered"},
    {u"registrado", u"registered"}, {u"registered", u"registered"}, {u"rejeitado", u"rejected"},
    {u"recusado", u"rejected"},     {u"rejected", u"rejected"},
};

template<std::size_t N> const char16_t *keyOf(const Word (&words)[N], QStringView normalised)
{
    for (const auto &w : words) {
        if (normalised == QStringView(w.text))
            return w.key;
    }
    return nullptr;
}

} // namespace

StatusTexts::StatusTexts(QString language)
    : m_language(std::move(language))
{
}

QString StatusTexts::text(QStringView key) const
{
    return TextTable::keyedText(table(), keyList, m_language, true, key);
}

QString StatusTexts::normalized(QStringView text)
{
    QString n = text.trimmed().toString().toLower();
    for (auto &c : n) {
        switch (c.unicode()) {
        case u'á':
        case u'à':
        case u'ã':
        case u'â':
            c = u'a';
            break;
        case u'é':
        case u'ê':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó':
        case u'õ':
        case u'ô':
            c = u'o';
            break;
        case u'ú':
            c = u'u';
            break;
        case u'ç':
            c = u'c';
            break;
        default:
            break;
        }
    }
    return n;
}

const QHash<QString, QString> &StatusTexts::translatedKeys()
{
    // A function-local static: built by the first caller, thread-safe, never changed afterwards.
    static const QHash<QString, QString> keysByText = [] {
        QHash<QString, QString> out;
        for (const auto &e : entries) {
            for (std::size_t i = 0; i < size; ++i)
                out.insert(normalized(QStringView(e.texts[i])), QString::fromUtf16(keyList[i]));
        }
        return out;
    }();
    return keysByText;
}

QString StatusTexts::label(const Row &row) const
{
    const QString description = row.value(u"Estado_Descricao");
    const QString n = normalized(description);

    if (const char16_t *key = keyOf(fixedStatusWords, n))
        return text(key);
    const auto &translated = translatedKeys();
    if (const auto it = translated.constFind(n); it != translated.constEnd())
        return text(*it);
    if (const char16_t *key = keyOf(requestStateWords, n))
        return ClientTexts(m_language).text(key);
    if (!description.isEmpty())
        return description;
    return row.value(u"Estado");
}

const std::array<const char16_t *, StatusTexts::size> &StatusTexts::keys()
{
    return keyList;
}

std::span<const TextTable::Entry<StatusTexts::size>> StatusTexts::table()
{
    return entries;
}
