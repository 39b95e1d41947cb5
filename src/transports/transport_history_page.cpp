#include "transports/transport_history_page.h"

#include "core/readers.h"
#include "core/session.h"
#include "service/off_thread.h"
#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/languages.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "texts/table_texts.h"
#include "transports/client_service.h"

#include <QPointer>
#include <QSet>
#include <QStringMatcher>

#include <algorithm>

namespace {

QString countryCode(const Row &row, QStringView side)
{
    return row.value(QStringLiteral("Pais_") + side.toString()).trimmed().toUpper();
}

QDate dayOf(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

QDate lastOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

// A day as the service wrote it, with the day itself as its value.
TableCell dayCell(const QString &text)
{
    // A day that reads is written YYYY-MM-DD at the text's start.
    return {text, {}, {}, serviceDay(text).isValid() ? text.trimmed().left(10) : QString()};
}

// From this many characters of the rows' text on, a filter runs on a worker: below it, one takes well under
// a millisecond and its rows show at once.
constexpr qsizetype filterOffThreadFrom = qsizetype(1) << 20;

template<typename Recent>
void remember(QList<Recent> &recent, const TransportFilterIndex::Query &query, const QList<qsizetype> &shown)
{
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({query, shown});
}

bool sameQuery(const TransportFilterIndex::Query &a, const TransportFilterIndex::Query &b)
{
    return a.search == b.search && a.number == b.number && a.document == b.document && a.status == b.status
        && a.day == b.day;
}

// The status choices of the loaded rows: the first row with a code places it, the last one names it.
// With the completed transports chosen at the start, "F" is offered under that name whether or not a row
// has it.
void statusOptions(const Rows &rows, const QList<QString> &statuses, const QString &language,
                   const QString &initialStatus, QStringList &codes, QStringList &labels)
{
    QHash<QString, qsizetype> lastRowOf;
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const QString &code = statuses.at(i);
        if (code.isEmpty())
            continue;
        auto found = lastRowOf.find(code);
        if (found == lastRowOf.end()) {
            lastRowOf.insert(code, i);
            codes.append(code);
        } else {
            *found = i;
        }
    }
    const StatusTexts status(language);
    for (const QString &code : std::as_const(codes))
        labels.append(status.label(rows.at(lastRowOf.value(code))));
    if (initialStatus == u"F") {
        const qsizetype at = codes.indexOf(QStringLiteral("F"));
        if (at < 0) {
            codes.append(QStringLiteral("F"));
            labels.append(status.text(u"completed"));
        } else {
            labels[at] = status.text(u"completed");
        }
    }
}

} // namespace

// ---- the rows shown ----

int TransportRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant TransportRowModel::data(const QModelIndex &index, int role) const
{
    const qsizetype at = index.isValid() ? sourceIndex(index.row()) : -1;
    if (!m_rows || at < 0 || at >= m_rows->size())
        return {};
    const Row &row = m_rows->at(at);
    switch (role) {
    case AgendaRole:
        return row.value(u"Agenda");
    case StatusRole:
        return StatusTexts(m_language).label(row);
    case GuideRole:
        return row.value(u"Guia_Transporte");
    case OriginCountryRole:
        return countryCode(row, u"Origem");
    case OriginCityRole:
        return row.value(u"Cidade_Origem");
    case OriginNameRole:
        return row.value(u"Nome_Origem");
    case OriginDateRole:
        return row.value(u"Data_Origem");
    case DestinationCountryRole:
        return countryCode(row, u"Destino");
    case DestinationCityRole:
        return row.value(u"Cidade_Destino");
    case DestinationNameRole:
        return row.value(u"Nome_Destino");
    case DestinationDateRole:
        return row.value(u"Data_Destino");
    case CargoRole:
        return row.value(u"Tipo_Carga_Descricao");
    case QuantityRole:
        return Languages::shownNumber(row.value(u"Quantidade"), RequestTexts(m_language).locale());
    case VehicleRole:
        return row.value(u"Chave");
    case TrailersRole: {
        // Only the trailers there are, so that one trailer shows without a separator after it.
        QStringList trailers;
        for (const QStringView field : {u"Reboque", u"Reboque2"}) {
            const QString trailer = row.value(field).trimmed();
            if (!trailer.isEmpty())
                trailers.append(trailer);
        }
        return trailers.join(QStringLiteral(" · "));
    }
    case CanOpenRole:
        return !row.value(u"Agenda").trimmed().isEmpty();
    case CellsRole:
        return m_table ? m_table->cells(index.row()) : QVariantList();
    }
    return {};
}

QHash<int, QByteArray> TransportRowModel::roleNames() const
{
    return {
        {AgendaRole, "agenda"},
        {StatusRole, "status"},
        {GuideRole, "guide"},
        {OriginCountryRole, "originCountry"},
        {OriginCityRole, "originCity"},
        {OriginNameRole, "originName"},
        {OriginDateRole, "originDate"},
        {DestinationCountryRole, "destinationCountry"},
        {DestinationCityRole, "destinationCity"},
        {DestinationNameRole, "destinationName"},
        {DestinationDateRole, "destinationDate"},
        {CargoRole, "cargo"},
        {QuantityRole, "quantity"},
        {VehicleRole, "vehicle"},
        {TrailersRole, "trailers"},
        {CanOpenRole, "canOpen"},
        {CellsRole, "cells"},
    };
}

void TransportRowModel::show(const Rows *rows, QList<qsizetype> shown, QString language)
{
    // Rather than a reset, which makes the view build the items of every row in view again (longer than
    // a frame), the rows kept are told of their new content and the rows added or gone at the end are
    // told as such: the view then changes only the texts of what it shows. Meanwhile the rows not yet
    // told read the old positions, without a copy of either list.
    const qsizetype before = m_count;
    const qsizetype after = shown.size();
    const qsizetype kept = qMin(before, after);
    m_rows = rows;
    m_language = std::move(language);
    m_old = std::exchange(m_shown, std::move(shown));
    if (after < before) {
        m_oldFrom = after;
        m_oldTo = before;
        if (kept > 0)
            emit dataChanged(index(0), index(int(kept - 1)));
        beginRemoveRows({}, int(after), int(before - 1));
        m_count = after;
        m_oldFrom = m_oldTo = 0;
        endRemoveRows();
    } else {
        m_oldFrom = 0;
        m_oldTo = before;
        if (after > before) {
            beginInsertRows({}, int(before), int(after - 1));
            m_count = after;
            endInsertRows();
        }
        m_oldFrom = m_oldTo = 0;
        if (kept > 0)
            emit dataChanged(index(0), index(int(kept - 1)));
    }
    m_old = {};
    if (after != before)
        emit countChanged();
    emit replaced();
}

// ---- the screen ----

TransportHistoryPage::TransportHistoryPage(QObject *parent)
    : QObject(parent)
    , m_model(new TransportRowModel(this))
    , m_table(new TableColumns(QStringLiteral("transports"), this))
{
    m_model->setTable(m_table);
    m_table->setCells([this](int shownRow, const TableColumn &column) {
        const qsizetype at = m_model->sourceIndex(shownRow);
        return at >= 0 && at < m_rows.size() ? cellOf(m_rows.at(at), column.key, language()) : TableCell {};
    });
    m_table->setRowCount([this] { return m_model->rowCount(); });
    // An export reads the shown rows on a worker, from copies of them.
    m_table->setExportCells([this] {
        const Rows rows = m_rows;
        const QList<qsizetype> shown = m_model->shownPositions();
        const QString lang = language();
        return TableColumns::ExportCells {int(shown.size()),
                                          [rows, shown, lang](int row, const TableColumn &column) {
                                              return cellOf(rows.at(shown.at(row)), column.key, lang);
                                          }};
    });
    // The file is named after the list and what it shows: the selected day, else the period.
    m_table->setExportNaming([this] {
        const QString period
            = m_selectedDay.isValid() ? isoDate(m_selectedDay) : isoDate(m_first) + u'-' + isoDate(m_last);
        return TableColumns::ExportNaming {m_setup.exportWord, period, m_setup.exportTitle};
    });
    m_table->setNotify([this](const QString &text) {
        if (m_setup.notify)
            m_setup.notify(text);
    });
    connect(m_table, &TableColumns::orderChanged, this, [this] { resort(); });
    connect(m_model, &TransportRowModel::countChanged, this, &TransportHistoryPage::shownChanged);
    connect(this, &TransportHistoryPage::loadStateChanged, this, &TransportHistoryPage::shownChanged);
}

bool TransportHistoryPage::filtersHideRows() const
{
    return m_load == Loading::Loaded && !m_rows.empty() && m_model->rowCount() == 0;
}

TransportHistoryPage::~TransportHistoryPage() = default;

std::pair<QDate, QDate> TransportHistoryPage::defaultPeriod(bool monthView, QDate today)
{
    if (monthView)
        return {QDate(today.year(), today.month(), 1), lastOfMonth(today)};
    // The same day number three calendar months back; past the end of that month the days run on
    // into the next one (31 May gives 3 March).
    int year = today.year();
    int month = today.month() - 3;
    if (month < 1) {
        month += 12;
        --year;
    }
    const QDate monthStart(year, month, 1);
    return {monthStart.addDays(today.day() - 1), today.addDays(1)};
}

void TransportHistoryPage::configure(Setup setup)
{
    if (!m_started) {
        m_started = true;
        const auto [first, last] = defaultPeriod(setup.monthView, QDate::currentDate());
        m_first = setup.firstDay.value_or(first);
        m_last = setup.lastDay.value_or(last);
        m_query.status = setup.monthView ? QString() : setup.initialStatus;
        m_setup = std::move(setup);
        m_table->setColumns(columns(language()), language());
        emit configured();
        emit periodChanged();
        load();
        return;
    }
    const bool again = setup.session.value(u"Lingua") != m_setup.session.value(u"Lingua")
        || setup.reloadKey != m_setup.reloadKey;
    m_setup = std::move(setup);
    m_table->setColumns(columns(language()), language());
    emit configured();
    if (again)
        reload();
}

QString TransportHistoryPage::firstDay() const
{
    return isoDate(m_first);
}

QString TransportHistoryPage::lastDay() const
{
    return isoDate(m_last);
}

int TransportHistoryPage::calendarYear() const
{
    return (m_selectedDay.isValid() ? m_selectedDay : m_first).year();
}

int TransportHistoryPage::calendarMonth() const
{
    return (m_selectedDay.isValid() ? m_selectedDay : m_first).month();
}

QString TransportHistoryPage::selectedDay() const
{
    return m_selectedDay.isValid() ? isoDate(m_selectedDay) : QString();
}

QString TransportHistoryPage::periodText() const
{
    return m_selectedDay.isValid() ? isoDate(m_selectedDay) : rangeText();
}

QString TransportHistoryPage::rangeText() const
{
    return isoDate(m_first) + QStringLiteral(" — ") + isoDate(m_last);
}

QString TransportHistoryPage::language() const
{
    return sessionLanguage(m_setup.session);
}

QString TransportHistoryPage::localeName() const
{
    return RequestTexts(language()).locale().name();
}

QVariantMap TransportHistoryPage::texts() const
{
    const RequestTexts request(language());
    const ClientTexts client(language());
    QVariantMap texts;
    for (const char16_t *key : {u"origin", u"destination", u"cargo", u"quantity", u"search", u"guide",
                                u"clear", u"all", u"retry", u"noResults"})
        texts.insert(QString::fromUtf16(key), request.text(key));
    for (const char16_t *key : {u"transport", u"view", u"empty", u"start", u"end", u"status", u"readError"})
        texts.insert(QString::fromUtf16(key), client.text(key));
    texts.insert(QStringLiteral("vehicleTrailers"),
                 client.text(u"vehicle") + QStringLiteral(" / ") + client.text(u"trailers"));
    return texts;
}

void TransportHistoryPage::reload()
{
    load();
}

QCoro::Task<> TransportHistoryPage::load()
{
    const quint64 generation = ++m_generation;
    QPointer<TransportHistoryPage> self(this);
    m_load = Loading::Pending;
    emit loadStateChanged();
    if (!m_setup.loader)
        co_return;
    const Loader loader = m_setup.loader;
    bool failed = false;
    Rows rows;
    try {
        rows = co_await loader(isoDate(m_first), isoDate(m_last));
    } catch (...) {
        // The screen shows its read error, never the failure's own message.
        failed = true;
    }
    if (!self || generation != m_generation)
        co_return;
    if (failed) {
        m_load = Loading::Failed;
        emit loadStateChanged();
        co_return;
    }
    // Everything derived from the rows is made on a worker; a newer load or a closed screen drops it when
    // it arrives.
    auto work
        = [rows = std::move(rows), how = derivation()]() mutable { return prepared(std::move(rows), how); };
    const quint64 sortGeneration = m_sortGeneration;
    Prepared ready = co_await offThread(std::move(work));
    if (!self || generation != m_generation)
        co_return;
    adopt(std::move(ready));
    // The order was changed while the rows were read: sort them as now asked.
    if (sortGeneration != m_sortGeneration)
        resort();
}

TransportHistoryPage::Derivation TransportHistoryPage::derivation() const
{
    return {m_statusOf, m_setup.monthView, m_table->sorting(), language(), m_setup.initialStatus, m_query};
}

TransportHistoryPage::Prepared TransportHistoryPage::prepared(Rows rows, const Derivation &how)
{
    Prepared out;
    out.index.build(rows, how.statusOf);
    if (how.days)
        out.days = out.index.days();
    out.order = orderFor(rows, how.sorting);
    statusOptions(rows, out.index.statuses(), how.language, how.initialStatus, out.statusCodes,
                  out.statusLabels);
    out.query = how.query;
    if (!out.query.status.isEmpty() && !out.statusCodes.contains(out.query.status))
        out.query.status.clear();
    out.shown = out.index.filter(out.query);
    out.rows = std::move(rows);
    return out;
}

void TransportHistoryPage::takeRows(Rows rows)
{
    adopt(prepared(std::move(rows), derivation()));
}

QList<qsizetype> TransportHistoryPage::orderFor(const Rows &rows, const TableSorting &sorting)
{
    if (!sorting.column)
        return {};
    return orderOf(rows, &*sorting.column, sorting.direction, sorting.language);
}

QCoro::Task<> TransportHistoryPage::resort()
{
    // A sort chosen while a load runs is taken by the load when it finishes.
    ++m_sortGeneration;
    if (m_load != Loading::Loaded)
        co_return;
    const quint64 generation = m_sortGeneration;
    const quint64 load = m_generation;
    QPointer<TransportHistoryPage> self(this);
    auto work = [rows = m_rows, sorting = m_table->sorting()] { return orderFor(rows, sorting); };
    QList<qsizetype> order = co_await offThread(std::move(work));
    // A newer sort or load wins.
    if (!self || generation != m_sortGeneration || load != m_generation || m_load != Loading::Loaded)
        co_return;
    m_order = std::move(order);
    refilter();
}

QList<TableColumn> TransportHistoryPage::columns(const QString &language)
{
    const RequestTexts request(language);
    const ClientTexts client(language);
    const TableTexts table(language);
    const ExportTexts exports(language);
    using Sort = TableColumn::Sort;
    using Kind = TableColumn::Kind;
    // The widths fill a window of 1280 px beside the menu; the vehicle takes what a wider one leaves.
    // An export writes the document, the places' countries and companies and the trailers in columns of
    // their own.
    QList<TableColumn> list {
        {.key = QStringLiteral("transport"),
         .title = client.text(u"transport"),
         .width = 92,
         .sort = Sort::Value,
         .strong = true,
         .number = true,
         .kind = Kind::Number,
         .detailTitle = request.text(u"guide")},
        {.key = QStringLiteral("status"), .title = client.text(u"status"), .width = 124},
        {.key = QStringLiteral("origin"),
         .title = request.text(u"origin"),
         .width = 132,
         .flag = true,
         .flagTitle = exports.text(u"originCountry"),
         .detailTitle = exports.text(u"originCompany")},
        {.key = QStringLiteral("loading"),
         .title = request.text(u"date"),
         .width = 96,
         .sort = Sort::Value,
         .kind = Kind::Date},
        {.key = QStringLiteral("destination"),
         .title = request.text(u"destination"),
         .width = 132,
         .flag = true,
         .flagTitle = exports.text(u"destinationCountry"),
         .detailTitle = exports.text(u"destinationCompany")},
        {.key = QStringLiteral("unloading"),
         .title = table.text(u"unloading"),
         .width = 96,
         .sort = Sort::Value,
         .kind = Kind::Date},
        {.key = QStringLiteral("cargo"), .title = request.text(u"cargo"), .width = 124},
        {.key = QStringLiteral("quantity"),
         .title = request.text(u"quantity"),
         .width = 80,
         .alignRight = true,
         .sort = Sort::Value,
         .kind = Kind::Number},
        {.key = QStringLiteral("vehicle"),
         .title = client.text(u"vehicle"),
         .width = 88,
         .stretch = true,
         .detailTitle = client.text(u"trailers")},
        {.key = QStringLiteral("view"),
         .title = client.text(u"view"),
         .width = 40,
         .sort = Sort::None,
         .action = true},
    };
    return list;
}

TableCell TransportHistoryPage::cellOf(const Row &row, QStringView key, const QString &language)
{
    if (key == u"transport") {
        const QString number = row.value(u"Agenda");
        return {u'#' + number, row.value(u"Guia_Transporte"), {}, plainNumber(number)};
    }
    if (key == u"status")
        return {StatusTexts(language).label(row), {}, {}};
    if (key == u"origin")
        return {row.value(u"Cidade_Origem"), row.value(u"Nome_Origem"), countryCode(row, u"Origem")};
    if (key == u"loading")
        return dayCell(row.value(u"Data_Origem"));
    if (key == u"destination")
        return {row.value(u"Cidade_Destino"), row.value(u"Nome_Destino"), countryCode(row, u"Destino")};
    if (key == u"unloading")
        return dayCell(row.value(u"Data_Destino"));
    if (key == u"cargo")
        return {row.value(u"Tipo_Carga_Descricao"), {}, {}};
    if (key == u"quantity") {
        const QString quantity = row.value(u"Quantidade");
        return {
            Languages::shownNumber(quantity, RequestTexts(language).locale()), {}, {}, plainNumber(quantity)};
    }
    if (key == u"vehicle") {
        // Only the trailers there are, so that one trailer shows without a separator after it.
        QStringList trailers;
        for (const QStringView field : {u"Reboque", u"Reboque2"}) {
            const QString trailer = row.value(field).trimmed();
            if (!trailer.isEmpty())
                trailers.append(trailer);
        }
        return {row.value(u"Chave"), trailers.join(QStringLiteral(" · ")), {}};
    }
    return {};
}

QList<qsizetype> TransportHistoryPage::orderOf(const Rows &rows, const TableColumn *column,
                                               TableOrder::Direction direction, const QString &language)
{
    if (!column)
        return {};
    // Numbers and days by value, as the service writes them.
    const QStringView field = column->key == u"transport" ? u"Agenda"
        : column->key == u"quantity"                      ? u"Quantidade"
        : column->key == u"loading"                       ? u"Data_Origem"
                                                          : u"Data_Destino";
    const bool day = column->key == u"loading" || column->key == u"unloading";
    return TableColumns::order(
        column, direction, rows.size(), RequestTexts(language).locale(),
        [&](qsizetype i) { return cellOf(rows.at(i), column->key, language).text; },
        [&](qsizetype i) {
            const QString text = rows.at(i).value(field);
            return day ? TableOrder::dateValue(text) : TableOrder::numberValue(text);
        });
}

void TransportHistoryPage::adopt(Prepared ready)
{
    // What the screen held is freed on a worker: a hundred thousand rows take longer than a frame to free.
    struct Retired
    {
        Rows rows;
        TransportFilterIndex index;
        QList<Recent> recent;
        QList<qsizetype> order;
    };
    Retired retired {std::move(m_rows), std::move(m_index), std::move(m_recent), std::move(m_order)};
    m_rows = std::move(ready.rows);
    m_order = std::move(ready.order);
    m_index = std::move(ready.index);
    m_recent.clear();
    m_markedDates = std::move(ready.days);
    m_statusCodes = std::move(ready.statusCodes);
    m_statusLabels = std::move(ready.statusLabels);
    // A status that the new rows do not offer becomes "all".
    if (!m_query.status.isEmpty() && !m_statusCodes.contains(m_query.status))
        m_query.status.clear();
    m_load = Loading::Loaded;
    m_readAt = QDateTime::currentDateTime();
    // The worker filtered by the filters of the load's start; changed since, they are applied here.
    if (sameQuery(ready.query, m_query)) {
        m_recent.append({m_query, ready.shown});
        showFiltered(std::move(ready.shown));
    } else {
        refilter();
    }
    emit statusOptionsChanged();
    emit loadStateChanged();
    emit readAtChanged();
    releaseOffThread(std::move(retired));
}

QStringList TransportHistoryPage::statusTexts() const
{
    return QStringList {RequestTexts(language()).text(u"all")} + m_statusLabels;
}

int TransportHistoryPage::statusIndex() const
{
    return m_query.status.isEmpty() ? 0 : int(m_statusCodes.indexOf(m_query.status)) + 1;
}

QString TransportHistoryPage::statusIdentity() const
{
    return QStringLiteral("status-%1-%2").arg(m_query.status).arg(m_statusCodes.size());
}

void TransportHistoryPage::chooseStatus(int index)
{
    const QString code
        = index >= 1 && index <= m_statusCodes.size() ? m_statusCodes.at(index - 1) : QString();
    if (code == m_query.status)
        return;
    m_query.status = code;
    emit statusOptionsChanged();
    refilter();
}

void TransportHistoryPage::refilter()
{
    if (m_load != Loading::Loaded)
        return;
    // Typing narrows what was shown before, and deleting comes back to it: the last few results are
    // kept, and a query that extends a kept one searches only that one's rows.
    const auto sameOtherwise = [&](const TransportFilterIndex::Query &q) {
        return q.number == m_query.number && q.document == m_query.document && q.status == m_query.status
            && q.day == m_query.day;
    };
    QList<qsizetype> shown;
    const Recent *narrower = nullptr;
    bool found = false;
    for (const Recent &recent : std::as_const(m_recent)) {
        if (!sameOtherwise(recent.query))
            continue;
        if (recent.query.search == m_query.search) {
            shown = recent.shown;
            found = true;
            break;
        }
        if (m_query.search.contains(recent.query.search)
            && (!narrower || recent.query.search.size() > narrower->query.search.size()))
            narrower = &recent;
    }
    if (!found && m_index.textSize() >= filterOffThreadFrom) {
        refilterOffThread(narrower ? narrower->shown : QList<qsizetype>(), narrower != nullptr);
        return;
    }
    if (!found) {
        shown = m_index.filter(m_query, narrower ? &narrower->shown : nullptr);
        remember(m_recent, m_query, shown);
    }
    showFiltered(std::move(shown));
}

QCoro::Task<> TransportHistoryPage::refilterOffThread(QList<qsizetype> within, bool narrowed)
{
    // Scanning the text of a hundred thousand rows takes longer than a frame: a worker filters and puts
    // the result in the table's order, from shared copies of the index and the order (no row is copied).
    // Meanwhile the rows shown stay; whatever is shown next (a later keystroke, a load, a sort) wins.
    const quint64 generation = ++m_shownGeneration;
    const quint64 load = m_generation;
    QPointer<TransportHistoryPage> self(this);
    const TransportFilterIndex::Query query = m_query;
    auto work = [index = m_index, query, within = std::move(within), narrowed, order = m_order] {
        std::pair<QList<qsizetype>, QList<qsizetype>> out;
        out.first = index.filter(query, narrowed ? &within : nullptr);
        if (!order.isEmpty())
            out.second = TableOrder::inOrder(out.first, order);
        return out;
    };
    auto [shown, ordered] = co_await offThread(std::move(work));
    if (!self || generation != m_shownGeneration || load != m_generation || m_load != Loading::Loaded)
        co_return;
    remember(m_recent, query, shown);
    m_model->show(&m_rows, m_order.isEmpty() ? std::move(shown) : std::move(ordered), language());
}

void TransportHistoryPage::showFiltered(QList<qsizetype> shown)
{
    ++m_shownGeneration;
    if (!m_order.isEmpty())
        shown = TableOrder::inOrder(shown, m_order);
    m_model->show(&m_rows, std::move(shown), language());
}

void TransportHistoryPage::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit fieldsChanged();
    const QString query = TransportFilterIndex::folded(text.trimmed());
    if (query != m_query.search) {
        m_query.search = query;
        refilter();
    }
}

void TransportHistoryPage::setNumberText(const QString &text)
{
    if (text == m_numberText)
        return;
    m_numberText = text;
    emit fieldsChanged();
    m_query.number = text.trimmed();
    refilter();
}

void TransportHistoryPage::setDocumentText(const QString &text)
{
    if (text == m_documentText)
        return;
    m_documentText = text;
    emit fieldsChanged();
    m_query.document = text.trimmed();
    refilter();
}

void TransportHistoryPage::search()
{
    m_query.search = TransportFilterIndex::folded(m_searchText.trimmed());
    m_query.number = m_numberText.trimmed();
    m_query.document = m_documentText.trimmed();
    refilter();
}

void TransportHistoryPage::clear()
{
    m_searchText.clear();
    m_numberText.clear();
    m_documentText.clear();
    m_query = {};
    m_selectedDay = {};
    emit fieldsChanged();
    emit statusOptionsChanged();
    emit selectedDayChanged();
    emit periodChanged();
    refilter();
}

void TransportHistoryPage::setPeriod(QDate first, QDate last)
{
    m_first = first;
    m_last = last < first ? first : last;
    emit periodChanged();
    emit selectedDayChanged();
    reload();
}

void TransportHistoryPage::pick(bool start, const QString &day)
{
    const QDate date = dayOf(day);
    if (!date.isValid())
        return;
    m_selectedDay = {};
    m_query.day.clear();
    if (start)
        setPeriod(date, m_last);
    else
        setPeriod(m_first, date);
}

void TransportHistoryPage::selectDay(const QString &day)
{
    const QDate date = dayOf(day);
    if (!date.isValid() || date == m_selectedDay)
        return;
    m_selectedDay = date;
    m_query.day = isoDate(date);
    emit selectedDayChanged();
    refilter();
}

void TransportHistoryPage::clearDay()
{
    if (!m_selectedDay.isValid())
        return;
    m_selectedDay = {};
    m_query.day.clear();
    emit selectedDayChanged();
    emit periodChanged();
    refilter();
}

void TransportHistoryPage::showMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || (first == m_first && lastOfMonth(first) == m_last))
        return;
    m_selectedDay = {};
    m_query.day.clear();
    setPeriod(first, lastOfMonth(first));
}

void TransportHistoryPage::pickMonthDay(const QString &day)
{
    const QDate date = dayOf(day);
    if (!date.isValid())
        return;
    m_selectedDay = date;
    m_query.day = isoDate(date);
    setPeriod(QDate(date.year(), date.month(), 1), lastOfMonth(date));
}

void TransportHistoryPage::open(int shownIndex)
{
    const qsizetype at = m_model->sourceIndex(shownIndex);
    if (at < 0 || at >= m_rows.size() || !m_setup.opener)
        return;
    const Row row = m_rows.at(at);
    // The detail of a transport is found by its number; a row without one stays closed.
    if (row.value(u"Agenda").trimmed().isEmpty())
        return;
    m_setup.opener(row);
}
