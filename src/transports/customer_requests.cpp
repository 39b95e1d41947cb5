#include "transports/customer_requests.h"

#include "core/readers.h"
#include "core/session.h"
#include "service/soap_client.h"
#include "texts/client_texts.h"
#include "texts/finance_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"
#include "transports/client_service.h"
#include "ui/confirmation.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString statusKeys[] = {QStringLiteral("rejected"), QStringLiteral("registered"),
                              QStringLiteral("draft"), QStringLiteral("required")};

// A draft can be continued only when it names its request: saved without it, it would become a second
// request instead of updating the draft.
bool namesRequest(const Row &row)
{
    return !row.value(u"Pedido").trimmed().isEmpty();
}

// Sent, registered, or rejected: a request of the confirmed list.
bool confirmedRequest(const Row &row)
{
    return flag(row.value(u"Marcado")) || flag(row.value(u"Validado")) || flag(row.value(u"Rejeitado"))
        || integerReading(row.value(u"Agenda")) >= 1;
}

} // namespace

int CustomerRequestRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CustomerRequestRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RequestRole:
        return row.value(u"Pedido");
    case NumberRole:
        return QString(u'#' + row.value(u"Pedido"));
    case OriginRole:
        return row.value(u"Nome_Origem");
    case DestinationRole:
        return row.value(u"Nome_Destino");
    case OriginCountryRole:
        return row.value(u"Pais_Origem").trimmed().toUpper();
    case DestinationCountryRole:
        return row.value(u"Pais_Destino").trimmed().toUpper();
    case CargoRole:
        return row.value(u"Tipo_Carga_Descricao");
    case QuantityRole:
        return row.value(u"Quantidade");
    case FreightsRole:
        return row.value(u"Quantidade_Fretes");
    case LoadingDateRole:
        return row.value(u"Data_Origem");
    case GuideRole:
        return row.value(u"Guia_Transporte");
    case StatusKeyRole:
        return requestStatus(row);
    case StatusRole: {
        const QString key = requestStatus(row);
        for (int i = 0; i < 4; ++i) {
            if (statusKeys[i] == key)
                return m_statusTexts.value(i);
        }
        return QString();
    }
    case DraftRole:
        return isDraft(row);
    case ContinuableRole:
        return isDraft(row) && namesRequest(row);
    }
    return {};
}

QHash<int, QByteArray> CustomerRequestRows::roleNames() const
{
    return {{RequestRole, "request"},
            {NumberRole, "number"},
            {OriginRole, "origin"},
            {DestinationRole, "destination"},
            {OriginCountryRole, "originCountry"},
            {DestinationCountryRole, "destinationCountry"},
            {CargoRole, "cargo"},
            {QuantityRole, "quantity"},
            {FreightsRole, "freights"},
            {LoadingDateRole, "loadingDate"},
            {GuideRole, "guide"},
            {StatusRole, "status"},
            {StatusKeyRole, "statusKey"},
            {DraftRole, "draft"},
            {ContinuableRole, "continuable"}};
}

void CustomerRequestRows::reset(Rows rows, QStringList statusTexts)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_statusTexts = std::move(statusTexts);
    endResetModel();
}

CustomerRequestsPage::CustomerRequestsPage(SessionMap session, bool drafts, bool embedded,
                                           Operations operations, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_drafts(drafts)
    , m_embedded(embedded)
    , m_operations(std::move(operations))
    , m_rows(new CustomerRequestRows(this))
    , m_confirmation(new Confirmation(this))
{
    // Whether filters hide every row depends on the load as well as on what is shown.
    connect(this, &CustomerRequestsPage::loadStateChanged, this, &CustomerRequestsPage::shownChanged);
    load();
}

CustomerRequestsPage::~CustomerRequestsPage() = default;

QString CustomerRequestsPage::language() const
{
    return sessionLanguage(m_session);
}

QString CustomerRequestsPage::title() const
{
    return ClientTexts(language()).text(m_drafts ? u"drafts" : u"confirmed");
}

QVariantMap CustomerRequestsPage::texts() const
{
    const ClientTexts client(language());
    const RequestTexts request(language());
    QVariantMap out;
    for (const char16_t *key : {u"refresh", u"guide", u"search", u"clear", u"origin", u"destination",
                                u"cargo", u"quantity", u"freights", u"confirm", u"error", u"noResults"}) {
        const QString k = QString::fromUtf16(key);
        out.insert(k, request.text(k));
    }
    for (const char16_t *key : {u"empty", u"status", u"continue", u"cancelDraft", u"view"}) {
        const QString k = QString::fromUtf16(key);
        out.insert(k, client.text(k));
    }
    // The request table's own "back" and "readError" name the agreed prices, which this screen does not
    // show: the plain texts of the same meaning are used instead.
    const FinanceTexts finance(language());
    out.insert(QStringLiteral("back"), finance.text(u"back"));
    out.insert(QStringLiteral("readError"), finance.text(u"error"));
    // The refresh buttons' tooltip names their key.
    out.insert(QStringLiteral("refresh"),
               ShellTexts(language()).withShortcut(request.text(u"refresh"), u"F5"));
    return out;
}

void CustomerRequestsPage::setSession(const SessionMap &session)
{
    const QString before = m_session.value(u"Lingua");
    m_session = session;
    emit textsChanged();
    refilter(); // the status texts
    if (session.value(u"Lingua") != before)
        reload();
}

void CustomerRequestsPage::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_query = TransportFilterIndex::folded(text.trimmed());
    emit filtersChanged();
    refilter();
}

void CustomerRequestsPage::setNumber(const QString &text)
{
    if (text == m_number)
        return;
    m_number = text;
    emit filtersChanged();
    refilter();
}

void CustomerRequestsPage::setDocument(const QString &text)
{
    if (text == m_document)
        return;
    m_document = text;
    emit filtersChanged();
    refilter();
}

void CustomerRequestsPage::submitSearch()
{
    m_query = TransportFilterIndex::folded(m_search.trimmed());
    refilter();
}

void CustomerRequestsPage::clear()
{
    m_search.clear();
    m_query.clear();
    m_number.clear();
    m_document.clear();
    emit filtersChanged();
    refilter();
}

Rows CustomerRequestsPage::shownRows() const
{
    TransportFilterIndex::Query query;
    query.search = m_query;
    if (!m_drafts) { // drafts have no transport yet
        query.number = m_number;
        query.document = m_document;
    }
    Rows out;
    for (const qsizetype i : m_index.filter(query)) {
        const Row &row = m_loaded.at(i);
        if (inList(row))
            out.append(row);
    }
    return out;
}

bool CustomerRequestsPage::inList(const Row &row) const
{
    return m_drafts ? isDraft(row) : confirmedRequest(row);
}

bool CustomerRequestsPage::filtersHideRows() const
{
    if (m_load != Loading::Loaded || shownCount() > 0)
        return false;
    return std::any_of(m_loaded.cbegin(), m_loaded.cend(), [this](const Row &row) { return inList(row); });
}

void CustomerRequestsPage::refilter()
{
    const int before = shownCount();
    const bool hiddenBefore = filtersHideRows();
    const ClientTexts client(language());
    QStringList statusTexts;
    for (const QString &key : statusKeys)
        statusTexts.append(client.text(key));
    m_rows->reset(m_load == Loading::Loaded ? shownRows() : Rows {}, statusTexts);
    if (before != shownCount() || hiddenBefore != filtersHideRows())
        emit shownChanged();
}

void CustomerRequestsPage::reload()
{
    load();
}

QCoro::Task<> CustomerRequestsPage::load()
{
    const quint64 generation = ++m_generation;
    if (m_load != Loading::Pending) {
        m_load = Loading::Pending;
        m_loaded.clear();
        m_loadedCount = 0;
        m_index.build(m_loaded);
        refilter();
        emit loadStateChanged();
    }
    QPointer<CustomerRequestsPage> self = this;
    Rows rows;
    bool failed = false;
    try {
        rows = co_await m_operations.load();
    } catch (const std::exception &) {
        failed = true;
    }
    // Only the newest load of a screen that is still shown lands.
    if (!self || generation != self->m_generation)
        co_return;
    self->m_loaded = failed ? Rows {} : std::move(rows);
    self->m_loadedCount = int(std::count_if(self->m_loaded.cbegin(), self->m_loaded.cend(),
                                            [&](const Row &row) { return self->inList(row); }));
    self->m_index.build(self->m_loaded);
    self->m_load = failed ? Loading::Failed : Loading::Loaded;
    if (!failed)
        self->m_readAt = QDateTime::currentDateTime();
    self->refilter();
    emit self->loadStateChanged();
    if (!failed)
        emit self->readAtChanged();
}

void CustomerRequestsPage::back()
{
    if (m_operations.back)
        m_operations.back();
}

void CustomerRequestsPage::continueDraft(int index)
{
    if (index >= 0 && index < shownCount())
        continueRow(m_rows->at(index));
}

void CustomerRequestsPage::cancel(int index)
{
    if (index >= 0 && index < shownCount())
        cancelRow(m_rows->at(index));
}

void CustomerRequestsPage::view(int index)
{
    if (index >= 0 && index < shownCount() && m_operations.view)
        m_operations.view(m_rows->at(index));
}

void CustomerRequestsPage::open(int index)
{
    if (index < 0 || index >= shownCount())
        return;
    const Row &row = m_rows->at(index);
    if (m_drafts && isDraft(row))
        continueRow(row);
    else
        view(index);
}

QCoro::Task<> CustomerRequestsPage::continueRow(Row row)
{
    if (!isDraft(row) || !namesRequest(row) || !m_operations.continueDraft)
        co_return;
    QPointer<CustomerRequestsPage> self = this;
    try {
        co_await m_operations.continueDraft(std::move(row));
    } catch (const std::exception &) {
        // The opened screen shows its own failures.
    }
    if (self)
        self->reload();
}

QCoro::Task<> CustomerRequestsPage::cancelRow(Row row)
{
    if (m_busy || !isDraft(row))
        co_return;
    QPointer<CustomerRequestsPage> self = this;
    const ClientTexts client(language());
    const RequestTexts request(language());
    const QString errorText = request.text(u"error");
    const bool yes
        = co_await m_confirmation->ask(client.text(u"cancelDraft"), client.text(u"cancelConfirm"),
                                       request.text(u"confirm"), FinanceTexts(language()).text(u"back"));
    if (!self || !yes)
        co_return;
    setBusy(true);
    const QString cancelledText = client.text(u"cancelled");
    const auto notify = m_operations.notify;
    bool done = false;
    try {
        co_await m_operations.cancel(row.value(u"Pedido"));
        done = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (notify)
        notify(done ? cancelledText : errorText);
    self->setBusy(false);
    if (done)
        self->reload();
}

void CustomerRequestsPage::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
