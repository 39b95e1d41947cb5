#pragma once

#include "core/text_map.h"
#include "transports/transport_filter_index.h"
#include "ui/load_state.h"
#include "ui/table_columns.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The rows of a transport list that pass the screen's filter, as the table and the cards show them.
class TransportRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TransportHistoryPage")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        AgendaRole = Qt::UserRole + 1,
        StatusRole,
        GuideRole,
        OriginCountryRole,
        OriginCityRole,
        OriginNameRole,
        OriginDateRole,
        DestinationCountryRole,
        DestinationCityRole,
        DestinationNameRole,
        DestinationDateRole,
        CargoRole,
        QuantityRole,
        VehicleRole,
        TrailersRole,
        CanOpenRole,
        // The row's cells in the table's columns ({text, detail, flag} each).
        CellsRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the rows at these positions of rows (which outlives the model's use of it).
    void show(const Rows *rows, QList<qsizetype> shown, QString language);
    // The table whose columns the cells follow.
    void setTable(const TableColumns *table) { m_table = table; }
    qsizetype sourceIndex(int shownIndex) const
    {
        if (shownIndex < 0 || shownIndex >= m_count)
            return -1;
        const QList<qsizetype> &list = shownIndex >= m_oldFrom && shownIndex < m_oldTo ? m_old : m_shown;
        return list.value(shownIndex, -1);
    }
    // The positions of the shown rows, in the order shown.
    const QList<qsizetype> &shownPositions() const { return m_shown; }

signals:
    void countChanged();
    // Another set of rows is shown (a new read, filter or order): the view starts again at the top.
    void replaced();

private:
    const Rows *m_rows = nullptr;
    const TableColumns *m_table = nullptr;
    QList<qsizetype> m_shown;
    qsizetype m_count = 0; // the rows the view was told of
    // While show() tells the view of new rows, the rows from m_oldFrom to m_oldTo still read m_old.
    QList<qsizetype> m_old;
    qsizetype m_oldFrom = 0, m_oldTo = 0;
    QString m_language;
};

// The list of transports of a period with its filters: a period view (two date buttons and a filter
// panel) or a month view (a month calendar and an optional day). Where the rows come from and what
// opening one does is its owner's: the owner makes it, configures it and embeds its view.
class TransportHistoryPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made and configured by its owner")
    Q_PROPERTY(bool monthView READ monthView NOTIFY configured)
    Q_PROPERTY(Loading::State loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(QString firstDay READ firstDay NOTIFY periodChanged)
    Q_PROPERTY(QString lastDay READ lastDay NOTIFY periodChanged)
    Q_PROPERTY(int calendarYear READ calendarYear NOTIFY periodChanged)
    Q_PROPERTY(int calendarMonth READ calendarMonth NOTIFY periodChanged)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY selectedDayChanged)
    // The month view's line: the selected day, else the period.
    Q_PROPERTY(QString periodText READ periodText NOTIFY selectedDayChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY periodChanged)
    // Loading days of the loaded rows, for the calendar's marks.
    Q_PROPERTY(QStringList markedDates READ markedDates NOTIFY loadStateChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY fieldsChanged)
    Q_PROPERTY(QString numberText READ numberText WRITE setNumberText NOTIFY fieldsChanged)
    Q_PROPERTY(QString documentText READ documentText WRITE setDocumentText NOTIFY fieldsChanged)
    // The status choices: texts, "all" first; the chosen one; the control's identity.
    Q_PROPERTY(QStringList statusTexts READ statusTexts NOTIFY statusOptionsChanged)
    Q_PROPERTY(int statusIndex READ statusIndex NOTIFY statusOptionsChanged)
    Q_PROPERTY(QString statusIdentity READ statusIdentity NOTIFY statusOptionsChanged)
    Q_PROPERTY(TransportRowModel *rows READ rows CONSTANT)
    // The table's columns, order and density.
    Q_PROPERTY(TableColumns *table READ table CONSTANT)
    // Rows were read but the filters (search, status, day) hide every one of them.
    Q_PROPERTY(bool filtersHideRows READ filtersHideRows NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY configured)
    Q_PROPERTY(QString localeName READ localeName NOTIFY configured)
    Q_PROPERTY(QString language READ language NOTIFY configured)
    // For the window's status line: rows shown, rows of the last read, and when it succeeded.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY shownChanged)
    Q_PROPERTY(QDateTime readAt READ readAt NOTIFY readAtChanged)

public:
    using Loader = std::function<QCoro::Task<Rows>(QString firstDay, QString lastDay)>;
    using Opener = std::function<void(const Row &)>;

    struct Setup
    {
        SessionMap session;
        bool monthView = false;
        std::optional<QDate> firstDay, lastDay;
        Loader loader;
        Opener opener;
        QString reloadKey;
        QString initialStatus;
        // The export: the word its file is named with (one of ExportTexts::fileWords), the title of its
        // sheet, and the window's notification that says how it went.
        QString exportWord = {};
        QString exportTitle = {};
        std::function<void(QString)> notify = {};
    };
    using StatusOf = std::function<QString(const Row &)>;

    // The dates of the calendar the dialogs and the calendar offer.
    static QDate earliestDay() { return {2000, 1, 1}; }
    static QDate latestDay() { return {2100, 1, 1}; }

    explicit TransportHistoryPage(QObject *parent = nullptr);
    ~TransportHistoryPage() override;

    // The first configuration starts the screen; a later one keeps the period and the filters and reads
    // the rows again when the session's language or the reload key differ.
    void configure(Setup setup);
    // The status code a row is filtered and offered under, for an owner that classifies rows its own way;
    // the row's "Estado" when not set. A row whose code is empty shows under "all" only. Set before the
    // first configuration.
    void setStatusOf(StatusOf statusOf) { m_statusOf = std::move(statusOf); }

    // The period a screen starts with when its owner gives no dates, on the day today.
    static std::pair<QDate, QDate> defaultPeriod(bool monthView, QDate today);

    bool monthView() const { return m_setup.monthView; }
    Loading::State loadState() const { return m_load; }
    QString firstDay() const;
    QString lastDay() const;
    int calendarYear() const;
    int calendarMonth() const;
    QString selectedDay() const;
    QString periodText() const;
    QString rangeText() const;
    QStringList markedDates() const { return m_markedDates; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString numberText() const { return m_numberText; }
    void setNumberText(const QString &text);
    QString documentText() const { return m_documentText; }
    void setDocumentText(const QString &text);
    QStringList statusTexts() const;
    int statusIndex() const;
    QString statusIdentity() const;
    QString statusFilter() const { return m_query.status; }
    // The codes of the status choices after "all".
    QStringList statusCodes() const { return m_statusCodes; }
    TransportRowModel *rows() const { return m_model; }
    TableColumns *table() const { return m_table; }
    // What the cell of a column key shows for a row.
    static TableCell cellOf(const Row &row, QStringView key, const QString &language);
    // The table's columns in a language.
    static QList<TableColumn> columns(const QString &language);
    // The positions of the rows in the order of a column (the service's order when column is nullptr).
    static QList<qsizetype> orderOf(const Rows &rows, const TableColumn *column,
                                    TableOrder::Direction direction, const QString &language);
    bool filtersHideRows() const;
    QVariantMap texts() const;
    QString localeName() const;
    QString language() const;
    const Rows &loadedRows() const { return m_rows; }
    // Rows of an earlier read are not counted while a new one runs.
    int shownCount() const { return m_load == Loading::Loaded ? m_model->rowCount() : 0; }
    int loadedCount() const { return m_load == Loading::Loaded ? int(m_rows.size()) : 0; }
    QDateTime readAt() const { return m_readAt; }

    // Reads the rows of the period again (the retry button, F5).
    Q_INVOKABLE void reload();
    // A date chosen in the dialog of the first day (start) or the last day.
    Q_INVOKABLE void pick(bool start, const QString &day);
    // The status choice at this position of statusTexts.
    Q_INVOKABLE void chooseStatus(int index);
    // The search button: the queries follow the three fields.
    Q_INVOKABLE void search();
    // The clear button: fields, queries, status and day emptied; the period stays.
    Q_INVOKABLE void clear();
    // The month view: a day chosen in the calendar, "all", and the calendar moved to a month.
    Q_INVOKABLE void selectDay(const QString &day);
    Q_INVOKABLE void clearDay();
    Q_INVOKABLE void showMonth(int year, int month);
    // The small month layout's dialog: the day is selected and its month becomes the period.
    Q_INVOKABLE void pickMonthDay(const QString &day);
    // Runs the row opener on the shown row at this position (a row without a transport number is not
    // opened).
    Q_INVOKABLE void open(int shownIndex);

    // Takes a loaded reply: the rows, what they are filtered by and the status options.
    void takeRows(Rows rows);

signals:
    void configured();
    void loadStateChanged();
    void periodChanged();
    void selectedDayChanged();
    void fieldsChanged();
    void statusOptionsChanged();
    void shownChanged();
    void readAtChanged();

private:
    // What a screen's rows are derived with, as plain data a worker can take.
    struct Derivation
    {
        StatusOf statusOf;
        bool days = false; // the month view marks the loading days
        TableSorting sorting;
        QString language;
        QString initialStatus;
        TransportFilterIndex::Query query; // the filters when the load started
    };
    // What a load hands the screen, all made on a worker: the rows with their search index, (month view)
    // their days, their order, the status choices and the rows the filters let through.
    struct Prepared
    {
        Rows rows;
        TransportFilterIndex index;
        QStringList days;
        QList<qsizetype> order; // empty: the service's order
        QStringList statusCodes, statusLabels;
        TransportFilterIndex::Query query; // what shown was filtered by (a status not offered cleared)
        QList<qsizetype> shown; // in the service's order
    };
    Derivation derivation() const;
    static Prepared prepared(Rows rows, const Derivation &how);
    static QList<qsizetype> orderFor(const Rows &rows, const TableSorting &sorting);
    QCoro::Task<> resort();
    void adopt(Prepared ready);
    QCoro::Task<> load();
    void refilter();
    QCoro::Task<> refilterOffThread(QList<qsizetype> within, bool narrowed);
    void showFiltered(QList<qsizetype> shown);
    void setPeriod(QDate first, QDate last);

    Setup m_setup;
    StatusOf m_statusOf;
    bool m_started = false;
    QDate m_first, m_last, m_selectedDay;
    Loading::State m_load = Loading::Pending;
    quint64 m_generation = 0;
    Rows m_rows;
    QList<qsizetype> m_order; // the rows' positions in the table's order; empty for the service's
    quint64 m_sortGeneration = 0;
    TransportFilterIndex m_index;
    QStringList m_markedDates;
    QString m_searchText, m_numberText, m_documentText;
    TransportFilterIndex::Query m_query;
    struct Recent
    {
        TransportFilterIndex::Query query;
        QList<qsizetype> shown;
    };
    QList<Recent> m_recent;
    quint64 m_shownGeneration
        = 0; // counts the rows shown, so that a worker's filter older than them is dropped
    QStringList m_statusCodes, m_statusLabels;
    TransportRowModel *m_model;
    TableColumns *m_table;
    QDateTime m_readAt;
};
