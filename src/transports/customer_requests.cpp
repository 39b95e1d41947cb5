#include "transports/customer_requests.h"

#include "core/readers.h"
#include "core/session.h"
#include "service/off_thread.h"
#include "service/soap_client.h"
#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/finance_texts.h"
#include "texts/languages.h"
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
    case CanOpenRole:
        return !isDraft(row) || namesRequest(row);
    case CellsRole:
        return m_table ? m_table->cells(index.row()) : QVariantList();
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
            {ContinuableRole, "continuable"},
            {CanOpenRole, "canOpen"},
            {CellsRole, "cells"}};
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
    , m_table(new TableColumns(drafts ? QStringLiteral("requests-drafts") : QStringLiteral("requests"), this))
    , m_confirmation(new Confirmation(this))
{
    m_rows->setTable(m_table);
    m_table->setColumns(columns(language(), m_drafts), language());
    m_table->setCells([this](int shownRow, const TableColumn &column) {
        return shownRow >= 0 && shownRow < shownCount() ? cellOf(m_rows->at(shownRow), column.key, language())
                                                        : TableCell {};
    });
    m_table->setRowCount([this] { return shownCount(); });
    // An export reads the shown rows on a worker, from a copy of them.
    m_table->setExportCells([this] {
        const Rows rows = m_rows->all();
        const QString lang = language();
        return TableColumns::ExportCells {int(rows.size()), [rows, lang](int row, const TableColumn &column) {
                                              return cellOf(rows.at(row), column.key, lang);
                                          }};
    });
    // Requests have no period: the file is named after the list and the day of the export.
    m_table->setExportNaming([this] {
        return TableColumns::ExportNaming {
            m_drafts ? QStringLiteral("drafts") : QStringLiteral("requests"), {}, title()};
    });
    m_table->setNotify([this](const QString &text) {
        if (m_operations.notify)
            m_operations.notify(text);
    });
    connect(m_table, &TableColumns::orderChanged, this, [this] { resort(); });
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

QList<TableColumn> CustomerRequestsPage::columns(const QString &language, bool drafts)
{
    const RequestTexts request(language);
    const ClientTexts client(language);
    const ExportTexts exports(language);
    using Sort = TableColumn::Sort;
    using Kind = TableColumn::Kind;
    // The widths (with the headings' longest words in Portuguese) fill a window of 1280 px beside the menu,
    // the buttons included; the cargo takes what a wider one leaves. Drafts
    // often have no place chosen yet, so their places show without a flag.
    return {
        {.key = QStringLiteral("request"),
         .title = QStringLiteral("#"),
         .width = 68,
         .sort = Sort::Value,
         .strong = true,
         .number = true,
         .kind = Kind::Number},
        {.key = QStringLiteral("status"), .title = client.text(u"status"), .width = 96},
        {.key = QStringLiteral("origin"),
         .title = request.text(u"origin"),
         .width = 120,
         .flag = !drafts,
         .flagTitle = exports.text(u"originCountry")},
        {.key = QStringLiteral("loading"),
         .title = request.text(u"date"),
         .width = 96,
         .sort = Sort::Value,
         .kind = Kind::Date},
        {.key = QStringLiteral("destination"),
         .title = request.text(u"destination"),
         .width = 120,
         .flag = !drafts,
         .flagTitle = exports.text(u"destinationCountry")},
        {.key = QStringLiteral("cargo"), .title = request.text(u"cargo"), .width = 88, .stretch = true},
        {.key = QStringLiteral("quantity"),
         .title = request.text(u"quantity"),
         .width = 80,
         .alignRight = true,
         .sort = Sort::Value,
         .kind = Kind::Number},
        {.key = QStringLiteral("freights"),
         .title = request.text(u"freights"),
         .width = 80,
         .alignRight = true,
         .sort = Sort::Value,
         .kind = Kind::Number},
        {.key = QStringLiteral("guide"), .title = request.text(u"guide"), .width = 110},
        // Continue and cancel for a draft, view for a confirmed request.
        {.key = QStringLiteral("actions"),
         .title = client.text(drafts ? u"continue" : u"view"),
         .width = drafts ? 96.0 : 52.0,
         .sort = Sort::None,
         .action = true},
    };
}

TableCell CustomerRequestsPage::cellOf(const Row &row, QStringView key, const QString &language)
{
    if (key == u"request") {
        const QString number = row.value(u"Pedido");
        return {u'#' + number, {}, {}, plainNumber(number)};
    }
    if (key == u"status")
        return {ClientTexts(language).text(requestStatus(row)), {}, {}};
    if (key == u"origin")
        return {row.value(u"Nome_Origem"), {}, row.value(u"Pais_Origem").trimmed().toUpper()};
    if (key == u"loading") {
        const QString text = row.value(u"Data_Origem");
        const QDate day = serviceDay(text);
        return {text, {}, {}, day.isValid() ? isoDate(day) : QString()};
    }
    if (key == u"destination")
        return {row.value(u"Nome_Destino"), {}, row.value(u"Pais_Destino").trimmed().toUpper()};
    if (key == u"cargo")
        return {row.value(u"Tipo_Carga_Descricao"), {}, {}};
    if (key == u"quantity") {
        const QString quantity = row.value(u"Quantidade");
        return {
            Languages::shownNumber(quantity, RequestTexts(language).locale()), {}, {}, plainNumber(quantity)};
    }
    if (key == u"freights") {
        const QString freights = row.value(u"Quantidade_Fretes");
        return {freights, {}, {}, plainNumber(freights)};
    }
    if (key == u"guide")
        return {row.value(u"Guia_Transporte"), {}, {}};
    return {};
}

QList<qsizetype> CustomerRequestsPage::orderOf(const Rows &rows, const TableColumn *column,
                                               TableOrder::Direction direction, const QString &language)
{
    if (!column)
        return {};
    // Numbers and days by value, as the service writes them.
    const QStringView field = column->key == u"request" ? u"Pedido"
        : column->key == u"quantity"                    ? u"Quantidade"
        : column->key == u"freights"                    ? u"Quantidade_Fretes"
                                                        : u"Data_Origem";
    const bool day = column->key == u"loading";
    return TableColumns::order(
        column, direction, rows.size(), RequestTexts(language).locale(),
        [&](qsizetype i) { return cellOf(rows.at(i), column->key, language).text; },
        [&](qsizetype i) {
            const QString text = rows.at(i).value(field);
            return day ? TableOrder::dateValue(text) : TableOrder::numberValue(text);
        });
}

QList<qsizetype> CustomerRequestsPage::orderFor(const Rows &rows, const TableSorting &sorting)
{
    if (!sorting.column)
        return {};
    return orderOf(rows, &*sorting.column, sorting.direction, sorting.language);
}

QCoro::Task<> CustomerRequestsPage::resort()
{
    // A sort chosen while a load runs is taken by the load when it finishes.
    ++m_sortGeneration;
    if (m_load != Loading::Loaded)
        co_return;
    const quint64 generation = m_sortGeneration;
    const quint64 load = m_generation;
    QPointer<CustomerRequestsPage> self(this);
    auto work = [rows = m_loaded, sorting = m_table->sorting()] { return orderFor(rows, sorting); };
    QList<qsizetype> order = co_await offThread(std::move(work));
    // A newer sort or load wins.
    if (!self || generation != m_sortGeneration || load != m_generation || m_load != Loading::Loaded)
        co_return;
    m_order = std::move(order);
    refilter();
}

void CustomerRequestsPage::setSession(const SessionMap &session)
{
    const QString before = m_session.value(u"Lingua");
    m_session = session;
    m_table->setColumns(columns(language(), m_drafts), language());
    emit textsChanged();
    // A new language reads the rows again, which empties the list at once: the rows shown meanwhile
    // would be made only to go in the same turn.
    if (session.value(u"Lingua") != before)
        reload();
    else
        refilter(); // the status texts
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

QList<qsizetype> CustomerRequestsPage::shownPositions() const
{
    TransportFilterIndex::Query query;
    query.search = m_query;
    if (!m_drafts) { // drafts have no transport yet
        query.number = m_number;
        query.document = m_document;
    }
    QList<qsizetype> out;
    for (const qsizetype i : m_index.filter(query)) {
        if (inList(m_loaded.at(i)))
            out.append(i);
    }
    return m_order.isEmpty() ? out : TableOrder::inOrder(out, m_order);
}

Rows CustomerRequestsPage::shownRows() const
{
    Rows out;
    for (const qsizetype i : shownPositions())
        out.append(m_loaded.at(i));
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
        m_order.clear();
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
    // The rows come in the table's order: sorted on a worker when a heading sorts them.
    QList<qsizetype> order;
    const quint64 sortGeneration = m_sortGeneration;
    if (!failed && m_table->sortColumn()) {
        auto work = [rows, sorting = m_table->sorting()] { return orderFor(rows, sorting); };
        order = co_await offThread(std::move(work));
        if (!self || generation != self->m_generation)
            co_return;
    }
    self->m_order = std::move(order);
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
    // The order was changed while the rows were read: sort them as now asked.
    if (!failed && sortGeneration != self->m_sortGeneration)
        self->resort();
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
