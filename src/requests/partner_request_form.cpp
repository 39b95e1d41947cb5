#include "requests/partner_request_form.h"

#include "app/app.h"
#include "core/failures.h"
#include "core/readers.h"
#include "requests/freight_count.h"
#include "requests/option_rows.h"
#include "requests/request_defaults.h"
#include "service/partner_backend.h"
#include "texts/client_texts.h"
#include "texts/finance_texts.h"
#include "texts/languages.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "transports/client_service.h"
#include "ui/confirmation.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// A text field of the form: its key, the request field it is filled from, its label (a RequestTexts key,
// or a PartnerTexts key when partnerLabel), its limit in characters and how it is checked.
enum class Check { None, Text, Required, Decimal, Freights };

struct FieldRule
{
    const char16_t *key;
    const char16_t *requestField;
    const char16_t *label;
    bool partnerLabel;
    int limit;
    Check check;
};

constexpr FieldRule fieldRules[] = {
    {u"quantity", u"Quantidade", u"quantity", false, 14, Check::Decimal},
    {u"freights", u"Quantidade_Fretes", u"freights", false, 2, Check::Freights},
    {u"guide", u"Guia_Transporte", u"guide", false, 25, Check::Text},
    {u"offer", u"Valor_Proposto", u"offer", true, 30, Check::Decimal},
    {u"notes", u"Observacoes", u"notes", true, 4000, Check::None},
    {u"originName", u"Nome_Origem", u"name", false, 50, Check::Required},
    {u"originPhone", u"Telefone_Origem", u"phone", false, 50, Check::Required},
    {u"originAddress", u"Morada_Origem", u"address", true, 100, Check::Text},
    {u"destinationName", u"Nome_Destino", u"name", false, 50, Check::Required},
    {u"destinationPhone", u"Telefone_Destino", u"phone", false, 50, Check::Required},
    {u"destinationAddress", u"Morada_Destino", u"address", true, 100, Check::Text},
};

const FieldRule *ruleOf(QStringView key)
{
    for (const FieldRule &rule : fieldRules) {
        if (key == QStringView(rule.key))
            return &rule;
    }
    return nullptr;
}

// A plain decimal above zero: digits with at most one decimal separator ("," read as "."), digits on
// both sides of it. Signs, exponents and grouping are refused rather than read.
bool positiveDecimal(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    QString normal = text;
    normal.replace(u',', u'.');
    if (!plain.match(normal).hasMatch())
        return false;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    return ok && std::isfinite(value) && value > 0;
}

QString decimalSent(const QString &text)
{
    QString sent = text.trimmed();
    sent.replace(u',', u'.');
    return sent;
}

// A stored date (ISO 8601 date or date-time); an invalid QDate when it cannot be read.
QDate storedDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate day = QDate::fromString(trimmed, Qt::ISODate);
    if (!day.isValid()) {
        const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (moment.isValid())
            day = moment.date();
    }
    return day;
}

QString codeOf(const Row &request, QStringView field)
{
    const QString code = request.value(field).trimmed();
    return code.isEmpty() ? QString() : code;
}

QStringList labelsOf(const Rows &options)
{
    QStringList labels;
    labels.reserve(options.size());
    for (const Row &option : options)
        labels.append(OptionRows::label(option));
    return labels;
}

int indexOf(const Rows &options, const QString &code)
{
    if (code.isEmpty())
        return -1;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (OptionRows::code(options.at(i)) == code)
            return int(i);
    }
    return -1;
}

// A choice passes only with a code that one of its options has: a code the partner cannot see is never
// sent.
bool chosen(const Rows &options, const QString &code)
{
    return indexOf(options, code) >= 0;
}

} // namespace

PartnerRequestForm::PartnerRequestForm(QObject *parent)
    : ShellScreen(parent)
    , m_confirmation(new Confirmation(this))
    , m_requestKey(partnerRequestId())
    , m_loadingDate(nextWorkingDay(QDate::currentDate()))
    , m_deliveryDate(m_loadingDate)
{
    for (const FieldRule &rule : fieldRules)
        m_fields.append(QString::fromUtf16(rule.key), QString());
    m_fields.insert(QStringLiteral("freights"), QStringLiteral("1"));
}

PartnerRequestForm::PartnerRequestForm(const Row &request, bool readOnly, QObject *parent)
    : PartnerRequestForm(parent)
{
    m_request = request;
    m_hasRequest = true;
    m_readOnly = readOnly || !isDraft(request);
    fill(request);
}

PartnerRequestForm::~PartnerRequestForm() = default;

PartnerRequestForm *PartnerRequestForm::push(PartnerShell *shell, const Row &request, bool readOnly,
                                             std::function<void(bool sent)> onSaved)
{
    auto *form = new PartnerRequestForm(request, readOnly);
    form->m_pushed = true;
    form->m_continueTitle = !form->m_readOnly;
    QPointer<PartnerShell> guarded(shell);
    form->setOnSaved([guarded, onSaved = std::move(onSaved)](bool sent) {
        if (guarded)
            guarded->pop();
        if (onSaved)
            onSaved(sent);
    });
    form->setShell(shell);
    shell->push(QStringLiteral("requests/PartnerRequestFormView.qml"),
                {{QStringLiteral("shell"), QVariant::fromValue(shell)},
                 {QStringLiteral("form"), QVariant::fromValue(form)}},
                form);
    return form;
}

void PartnerRequestForm::shellAttached()
{
    emit textsChanged();
    if (!shell())
        return;
    m_languageSeen = language();
    loadOptions();
}

void PartnerRequestForm::sessionReplaced()
{
    // The option lists come in the session's language: read them again when it changes.
    const QString now = language();
    if (now == m_languageSeen)
        return;
    m_languageSeen = now;
    emit textsChanged();
    emit stateChanged(); // the message, told again
    if (m_readOnly)
        emit fieldsChanged(); // numbers written as the new language does
    if (!m_errors.isEmpty()) { // the messages at the fields are told again in the new language
        m_errors = validate();
        emit errorsChanged();
    }
    loadOptions();
}

void PartnerRequestForm::fill(const Row &request)
{
    for (const FieldRule &rule : fieldRules)
        m_fields.insert(QString::fromUtf16(rule.key), request.value(rule.requestField));
    if (!request.contains(u"Quantidade_Fretes"))
        m_fields.insert(QStringLiteral("freights"), QStringLiteral("1"));
    m_cargo = codeOf(request, u"Tipo_Carga_Codigo");
    for (Side side : {Origin, Destination}) {
        const QString name = side == Origin ? QStringLiteral("Origem") : QStringLiteral("Destino");
        Place &place = m_places[side];
        place.country = codeOf(request, QStringLiteral("Pais_") + name);
        place.state = codeOf(request, QStringLiteral("Estado_") + name);
        place.city = codeOf(request, name + QStringLiteral("_Codigo"));
    }
    if (const QDate day = storedDate(request.value(u"Data_Origem")); day.isValid())
        m_loadingDate = day;
    if (const QDate day = storedDate(request.value(u"Data_Destino")); day.isValid())
        m_deliveryDate = day;
}

QString PartnerRequestForm::title() const
{
    if (!m_pushed)
        return {};
    const QString number = m_request.value(u"Pedido");
    if (m_continueTitle)
        return ClientTexts(language()).text(u"continue") + QStringLiteral(" #") + number;
    return QStringLiteral("#") + number;
}

QString PartnerRequestForm::rejection() const
{
    if (!m_readOnly)
        return {};
    return (m_request.value(u"Motivo_Rejeicao") + u' ' + m_request.value(u"Observacao_Rejeicao")).trimmed();
}

bool PartnerRequestForm::optionsMissing() const
{
    return !m_loading && (m_countries.isEmpty() || m_cargoTypes.isEmpty());
}

QString PartnerRequestForm::localeName() const
{
    return RequestTexts(language()).locale().name();
}

QVariantMap PartnerRequestForm::texts() const
{
    const RequestTexts request(language());
    const PartnerTexts partner(language());
    QVariantMap map;
    for (const char16_t *key :
         {u"cargo", u"quantity", u"freights", u"guide", u"date", u"name", u"phone", u"origin", u"destination",
          u"transport", u"draft", u"confirmRequest", u"retry", u"noResults"})
        map.insert(QString::fromUtf16(key), request.text(key));
    for (const char16_t *key : {u"offer", u"notes", u"arrival", u"country", u"state", u"city", u"address"})
        map.insert(QString::fromUtf16(key), partner.text(key));
    // A plain "back" (the request texts' "back" names the agreed prices).
    map.insert(QStringLiteral("back"), FinanceTexts(language()).text(u"back"));
    return map;
}

QVariantMap PartnerRequestForm::fields() const
{
    // A request that is only shown writes its numbers as the language does; an editable one keeps them
    // as typed, since they are checked and sent from what the fields hold.
    const QLocale locale = RequestTexts(language()).locale();
    QVariantMap map;
    for (const auto &[key, value] : m_fields) {
        const bool number = key == u"quantity" || key == u"offer";
        map.insert(key, m_readOnly && number ? Languages::shownNumber(value, locale) : value);
    }
    return map;
}

QStringList PartnerRequestForm::countryLabels() const
{
    return labelsOf(m_countries);
}

QStringList PartnerRequestForm::cargoLabels() const
{
    return labelsOf(m_cargoTypes);
}

int PartnerRequestForm::cargoIndex() const
{
    return indexOf(m_cargoTypes, m_cargo);
}

QVariantMap PartnerRequestForm::placeMap(Side side) const
{
    const Place &place = m_places[side];
    return {
        {QStringLiteral("countryCode"), place.country.trimmed().toUpper()},
        {QStringLiteral("countryIndex"), indexOf(m_countries, place.country)},
        {QStringLiteral("stateIndex"), indexOf(place.states, place.state)},
        {QStringLiteral("cityIndex"), indexOf(place.cities, place.city)},
        {QStringLiteral("stateLabels"), labelsOf(place.states)},
        {QStringLiteral("cityLabels"), labelsOf(place.cities)},
    };
}

QString PartnerRequestForm::loadingDate() const
{
    return isoDate(m_loadingDate);
}

QString PartnerRequestForm::deliveryDate() const
{
    return isoDate(m_deliveryDate);
}

int PartnerRequestForm::limitOf(const QString &key)
{
    const FieldRule *rule = ruleOf(key);
    return rule ? rule->limit : 0;
}

QString PartnerRequestForm::sideKey(Side side)
{
    return side == Origin ? QStringLiteral("origin") : QStringLiteral("destination");
}

QString PartnerRequestForm::edit(const QString &key, const QString &text)
{
    const FieldRule *rule = ruleOf(key);
    if (!rule || locked()) {
        emit fieldsChanged(); // the view shows what the form holds
        return m_fields.value(key);
    }
    const QString old = m_fields.value(key);
    QString kept = text;
    if (rule->check == Check::Freights)
        kept = FreightCount::inputFormatter(old, text);
    // Typing past the limit is refused; a longer stored text may still be shortened.
    else if (kept.size() > rule->limit && kept.size() >= old.size())
        kept = old;
    if (kept != old)
        m_fields.insert(key, kept);
    emit fieldsChanged();
    return kept;
}

void PartnerRequestForm::chooseCargo(int index)
{
    if (locked() || index < 0 || index >= m_cargoTypes.size())
        return;
    m_cargo = OptionRows::code(m_cargoTypes.at(index));
    emit choicesChanged();
}

void PartnerRequestForm::chooseCountry(int side, int index)
{
    if (locked() || (side != Origin && side != Destination) || index < 0 || index >= m_countries.size())
        return;
    const QString code = OptionRows::code(m_countries.at(index));
    Place &place = m_places[side];
    if (code != place.country) {
        changeCountry(Side(side), code);
    } else if (!place.country.isEmpty() && !place.statesHeld) {
        // The same country again: its districts are read again, and what was chosen in it stays.
        readStates(Side(side), place.country, ++place.stateRead);
    }
}

void PartnerRequestForm::chooseState(int side, int index)
{
    if (locked() || (side != Origin && side != Destination))
        return;
    const Rows &states = m_places[side].states;
    if (index < 0 || index >= states.size())
        return;
    const QString code = OptionRows::code(states.at(index));
    Place &place = m_places[side];
    if (code != place.state) {
        changeState(Side(side), code);
    } else if (!place.state.isEmpty() && !place.citiesHeld) {
        readCities(Side(side), place.country, place.state, ++place.cityRead);
    }
}

void PartnerRequestForm::chooseCity(int side, int index)
{
    if (locked() || (side != Origin && side != Destination))
        return;
    const Rows &cities = m_places[side].cities;
    if (index < 0 || index >= cities.size())
        return;
    m_places[side].city = OptionRows::code(cities.at(index));
    emit choicesChanged();
}

void PartnerRequestForm::setMessage(const QString &key, const QString &number)
{
    if (m_messageKey == key && m_messageNumber == number)
        return;
    m_messageKey = key;
    m_messageNumber = number;
    emit stateChanged();
}

QString PartnerRequestForm::message() const
{
    if (m_messageKey.isEmpty())
        return {};
    const RequestTexts texts(language());
    return m_messageNumber.isEmpty() ? texts.text(m_messageKey) : texts.withId(m_messageKey, m_messageNumber);
}

void PartnerRequestForm::loadOptions()
{
    runLoadOptions();
}

QCoro::Task<> PartnerRequestForm::runLoadOptions()
{
    QPointer<PartnerRequestForm> self(this);
    const quint64 run = ++m_loadGeneration;
    const SessionMap session = this->session();
    const auto newest = [&] { return self && run == m_loadGeneration; };
    try {
        PartnerBackend backend = PartnerBackend::factory(session);
        // Both catalogues are asked for at once.
        QCoro::Task<Rows> countriesRead = backend.combos(QStringLiteral("pais"));
        QCoro::Task<Rows> cargoRead = backend.combos(QStringLiteral("carga"));
        Rows countries = co_await std::move(countriesRead);
        Rows cargo = co_await std::move(cargoRead);
        if (!newest())
            co_return;
        for (Side side : {Origin, Destination}) {
            const QString country = m_places[side].country;
            if (country.isEmpty())
                continue;
            const quint64 ticket = ++m_places[side].stateRead;
            Rows states = co_await backend.combos(QStringLiteral("estado"), country);
            if (!newest())
                co_return;
            Place &place = m_places[side];
            if (place.stateRead == ticket && place.country == country) {
                place.states = std::move(states);
                place.statesHeld = true;
                emit choicesChanged();
            }
            const QString state = place.state;
            if (state.isEmpty() || place.country != country)
                continue;
            const quint64 cityTicket = ++place.cityRead;
            Rows cities = co_await backend.combos(QStringLiteral("cidade"), country, state);
            if (!newest())
                co_return;
            Place &now = m_places[side];
            if (now.cityRead == cityTicket && now.country == country && now.state == state) {
                now.cities = std::move(cities);
                now.citiesHeld = true;
                emit choicesChanged();
            }
        }
        m_countries = std::move(countries);
        m_cargoTypes = std::move(cargo);
        m_loading = false;
        // The options' own failure is over; a failed save keeps its message.
        if (m_messageKey == u"readError")
            m_messageKey.clear();
        emit choicesChanged();
        emit stateChanged();
    } catch (const std::exception &) {
        if (!newest())
            co_return;
        m_loading = false;
        if (!m_failed && !m_saved)
            m_messageKey = QStringLiteral("readError");
        emit stateChanged();
    }
}

void PartnerRequestForm::changeCountry(Side side, const QString &code)
{
    Place &place = m_places[side];
    place.country = code.isEmpty() ? QString() : code;
    place.state.clear();
    place.city.clear();
    place.states.clear();
    place.cities.clear();
    place.statesHeld = false;
    place.citiesHeld = false;
    ++place.cityRead;
    const quint64 ticket = ++place.stateRead;
    emit choicesChanged();
    if (!place.country.isEmpty())
        readStates(side, place.country, ticket);
}

QCoro::Task<> PartnerRequestForm::readStates(Side side, QString country, quint64 ticket)
{
    QPointer<PartnerRequestForm> self(this);
    try {
        PartnerBackend backend = PartnerBackend::factory(session());
        Rows states = co_await backend.combos(QStringLiteral("estado"), country);
        if (!self)
            co_return;
        Place &place = m_places[side];
        if (place.stateRead == ticket && place.country == country) {
            place.states = std::move(states);
            place.statesHeld = true;
            emit choicesChanged();
        }
    } catch (const std::exception &) {
        if (self && m_places[side].stateRead == ticket)
            setMessage(QStringLiteral("readError"));
    }
}

void PartnerRequestForm::changeState(Side side, const QString &code)
{
    Place &place = m_places[side];
    const QString country = place.country;
    place.state = code.isEmpty() ? QString() : code;
    place.city.clear();
    place.cities.clear();
    place.citiesHeld = false;
    const quint64 ticket = ++place.cityRead;
    emit choicesChanged();
    if (!place.state.isEmpty() && !country.isEmpty())
        readCities(side, country, place.state, ticket);
}

QCoro::Task<> PartnerRequestForm::readCities(Side side, QString country, QString state, quint64 ticket)
{
    QPointer<PartnerRequestForm> self(this);
    try {
        PartnerBackend backend = PartnerBackend::factory(session());
        Rows cities = co_await backend.combos(QStringLiteral("cidade"), country, state);
        if (!self)
            co_return;
        Place &place = m_places[side];
        if (place.cityRead == ticket && place.country == country && place.state == state) {
            place.cities = std::move(cities);
            place.citiesHeld = true;
            emit choicesChanged();
        }
    } catch (const std::exception &) {
        if (self && m_places[side].cityRead == ticket)
            setMessage(QStringLiteral("readError"));
    }
}

void PartnerRequestForm::selectDate(bool loading)
{
    if (locked())
        return;
    emit datePickerRequested(loading, loading ? loadingDate() : deliveryDate(), isoDate(firstDate()),
                             isoDate(lastDate()));
}

void PartnerRequestForm::pickDate(bool loading, const QString &isoDay)
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    if (locked() || !day.isValid() || day < firstDate() || day > lastDate())
        return;
    if (loading) {
        m_loadingDate = day;
        if (m_deliveryDate < day)
            m_deliveryDate = day;
    } else {
        m_deliveryDate = day;
    }
    emit datesChanged();
}

QVariantMap PartnerRequestForm::validate() const
{
    const RequestTexts request(language());
    const PartnerTexts partner(language());
    const QString choose = request.text(u"choose");
    QVariantMap errors;
    for (const FieldRule &rule : fieldRules) {
        const QString key = QString::fromUtf16(rule.key);
        const QString text = m_fields.value(key);
        QString message;
        if (rule.check == Check::Freights) {
            message = FreightCount::validate(text, request);
        } else if (text.size() > rule.limit) {
            // Only a stored text can be this long; it would be cut or refused by the service.
            const QString label = rule.partnerLabel ? partner.text(rule.label) : request.text(rule.label);
            message = QStringLiteral("%1: ≤ %2").arg(label).arg(rule.limit);
        } else if (rule.check != Check::None && rule.check != Check::Text) {
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty())
                message = choose;
            else if (rule.check == Check::Decimal && !positiveDecimal(trimmed))
                message = request.text(u"positive");
        }
        if (!message.isEmpty())
            errors.insert(key, message);
    }
    if (!chosen(m_cargoTypes, m_cargo))
        errors.insert(QStringLiteral("cargo"), choose);
    for (Side side : {Origin, Destination}) {
        const Place &place = m_places[side];
        const QString prefix = sideKey(side);
        if (!chosen(m_countries, place.country))
            errors.insert(prefix + QStringLiteral("Country"), choose);
        if (!chosen(place.states, place.state))
            errors.insert(prefix + QStringLiteral("State"), choose);
        if (!chosen(place.cities, place.city))
            errors.insert(prefix + QStringLiteral("City"), choose);
    }
    return errors;
}

TextMap PartnerRequestForm::saveParameters(bool send) const
{
    const auto field = [this](const char16_t *key) { return m_fields.value(key).trimmed(); };
    TextMap p;
    p.append(QStringLiteral("Pedido_Id"), m_requestKey);
    if (m_hasRequest)
        p.append(QStringLiteral("Pedido"), m_request.value(u"Pedido").trimmed());
    p.append(QStringLiteral("Tipo_Carga"), m_cargo);
    p.append(QStringLiteral("Quantidade"), decimalSent(m_fields.value(u"quantity")));
    p.append(QStringLiteral("Quantidade_Fretes"), field(u"freights"));
    p.append(QStringLiteral("Preco"), decimalSent(m_fields.value(u"offer")));
    p.append(QStringLiteral("Data_Origem"), isoDate(m_loadingDate));
    p.append(QStringLiteral("Data_Destino"), isoDate(m_deliveryDate));
    p.append(QStringLiteral("Guia_Transporte"), field(u"guide"));
    p.append(QStringLiteral("Observacoes"), field(u"notes"));
    p.append(QStringLiteral("Marcar"), send ? QStringLiteral("1") : QStringLiteral("0"));
    for (Side side : {Origin, Destination}) {
        const Place &place = m_places[side];
        const QString name = side == Origin ? QStringLiteral("Origem") : QStringLiteral("Destino");
        const QString prefix = sideKey(side);
        p.append(QStringLiteral("Pais_") + name, place.country);
        p.append(QStringLiteral("Estado_") + name, place.state);
        p.append(name, place.city);
        p.append(QStringLiteral("Nome_") + name, m_fields.value(prefix + QStringLiteral("Name")).trimmed());
        p.append(QStringLiteral("Telefone_") + name,
                 m_fields.value(prefix + QStringLiteral("Phone")).trimmed());
        p.append(QStringLiteral("Morada_") + name,
                 m_fields.value(prefix + QStringLiteral("Address")).trimmed());
    }
    return p;
}

void PartnerRequestForm::save(bool send)
{
    runSave(send);
}

QCoro::Task<> PartnerRequestForm::runSave(bool send)
{
    if (m_readOnly || m_saving || m_saved || m_failed)
        co_return;
    const RequestTexts texts(language());
    // A continued request is updated by its number; without one the service would make a second request.
    if (m_hasRequest && m_request.value(u"Pedido").trimmed().isEmpty()) {
        m_failed = true;
        setMessage(QStringLiteral("error"));
        co_return;
    }
    m_errors = validate();
    emit errorsChanged();
    if (!m_errors.isEmpty())
        co_return;
    if (m_deliveryDate < m_loadingDate) {
        setMessage(QStringLiteral("dateError"));
        co_return;
    }
    QPointer<PartnerRequestForm> self(this);
    if (send) {
        const bool yes
            = co_await m_confirmation->ask(texts.text(u"confirmRequest"), texts.text(u"confirmation"),
                                           texts.text(u"confirm"), texts.text(u"cancel"));
        if (!self || !yes || m_saving || m_saved || m_failed)
            co_return;
    }
    m_saving = true;
    m_messageKey.clear();
    m_messageNumber.clear();
    emit stateChanged();
    const TextMap parameters = saveParameters(send);
    const SessionMap session = this->session();
    try {
        PartnerBackend backend = PartnerBackend::factory(session);
        const QString number = co_await backend.save(parameters);
        if (!self)
            co_return;
        m_saving = false;
        m_saved = true;
        m_messageKey = send ? QStringLiteral("required") : QStringLiteral("saved");
        m_messageNumber = number;
        emit stateChanged();
        afterSave(send);
    } catch (const TimeoutFailure &) {
        if (!self)
            co_return;
        m_saving = false;
        m_failed = true;
        m_messageKey = QStringLiteral("timeout");
        m_messageNumber.clear();
        emit stateChanged();
    } catch (const std::exception &) {
        if (!self)
            co_return;
        m_saving = false;
        m_failed = true;
        m_messageKey = QStringLiteral("error");
        m_messageNumber.clear();
        emit stateChanged();
    }
}

void PartnerRequestForm::afterSave(bool sent)
{
    if (shell())
        shell()->notify(message());
    // Leaving takes the form away: it happens once this call has returned.
    QPointer<PartnerShell> shell(this->shell());
    auto onSaved = m_onSaved;
    QMetaObject::invokeMethod(
        this,
        [shell, onSaved, sent] {
            if (onSaved)
                onSaved(sent);
            else if (shell)
                shell->open(sent ? Page::ConfirmedRequests : Page::Drafts);
        },
        Qt::QueuedConnection);
}
