#pragma once

#include "core/text_map.h"
#include "transports/transport_filter_index.h"
#include "ui/confirmation.h"
#include "ui/load_state.h"
#include "ui/table_columns.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <functional>
#include <optional>

// The request rows that pass the screen's filters, as the table and the cards show them.
class CustomerRequestRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the requests screen")

public:
    enum Role {
        RequestRole = Qt::UserRole + 1, // the request number
        NumberRole, // "#" and the request number
        OriginRole,
        DestinationRole,
        OriginCountryRole, // trimmed, upper case
        DestinationCountryRole,
        CargoRole,
        QuantityRole,
        FreightsRole,
        LoadingDateRole,
        GuideRole,
        StatusRole, // the status text
        StatusKeyRole, // "rejected", "registered", "draft" or "required"
        DraftRole, // continue and cancel apply, else view
        ContinuableRole, // a draft that names its request: only those can be continued
        CanOpenRole, // Enter, a click or the row menu opens it
        CellsRole, // the row's cells in the table's columns ({text, detail, flag} each)
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(Rows rows, QStringList statusTexts);
    const Row &at(int index) const { return m_rows.at(index); }
    // The shown rows in their order.
    const Rows &all() const { return m_rows; }
    // The table whose columns the cells follow.
    void setTable(const TableColumns *table) { m_table = table; }

private:
    Rows m_rows;
    QStringList m_statusTexts;
    const TableColumns *m_table = nullptr;
};

// The partner's freight requests in one of two modes: drafts (continued or cancelled from here) or
// confirmed requests (only viewed). The screen reads and acts through the operations it is given; it
// filters, lays out and asks before cancelling.
class CustomerRequestsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the request search page")
    Q_PROPERTY(bool drafts READ drafts CONSTANT)
    // Embedded under the shell's bar: no bar of its own, the refresh button in the button row.
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack CONSTANT)
    Q_PROPERTY(Loading::State loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(CustomerRequestRows *rows READ rows CONSTANT)
    // The table's columns, order and density.
    Q_PROPERTY(TableColumns *table READ table CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    // For the window's status line: the rows of this list in the last read, and when it succeeded.
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY shownChanged)
    Q_PROPERTY(QDateTime readAt READ readAt NOTIFY readAtChanged)
    // Requests of this list were read but the search fields hide every one of them.
    Q_PROPERTY(bool filtersHideRows READ filtersHideRows NOTIFY shownChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY filtersChanged)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY filtersChanged)
    Q_PROPERTY(QString document READ document WRITE setDocument NOTIFY filtersChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    // The screen's labels by key: back, refresh, guide, search, clear, origin, destination, cargo, quantity,
    // freights, readError, empty, status, continue, cancelDraft, view.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(Confirmation *confirmation READ confirmation CONSTANT)

public:
    // What the screen is given to read and act with.
    struct Operations
    {
        std::function<QCoro::Task<Rows>()> load;
        // Cancels the draft of that request number; completes or fails.
        std::function<QCoro::Task<>(QString)> cancel;
        // Opens a draft for editing; completes when that screen is closed.
        std::function<QCoro::Task<>(Row)> continueDraft;
        std::function<void(Row)> view;
        // The bar's back arrow; none disables it.
        std::function<void()> back;
        // A short notification for the user.
        std::function<void(QString)> notify;
    };

    // Width from which the list is a table instead of cards.
    static constexpr qreal tableWidth = 700;

    CustomerRequestsPage(SessionMap session, bool drafts, bool embedded, Operations operations,
                         QObject *parent = nullptr);
    ~CustomerRequestsPage() override;

    bool drafts() const { return m_drafts; }
    bool embedded() const { return m_embedded; }
    bool canGoBack() const { return bool(m_operations.back); }
    Loading::State loadState() const { return m_load; }
    CustomerRequestRows *rows() const { return m_rows; }
    TableColumns *table() const { return m_table; }
    // The table's columns in a language, for the drafts or the confirmed requests.
    static QList<TableColumn> columns(const QString &language, bool drafts);
    // What the cell of a column key shows for a row.
    static TableCell cellOf(const Row &row, QStringView key, const QString &language);
    // The positions of the rows in the order of a column (empty, the service's order, when column is
    // nullptr or the direction none).
    static QList<qsizetype> orderOf(const Rows &rows, const TableColumn *column,
                                    TableOrder::Direction direction, const QString &language);
    int shownCount() const { return m_rows->rowCount(); }
    int loadedCount() const { return m_loadedCount; }
    QDateTime readAt() const { return m_readAt; }
    bool filtersHideRows() const;
    bool busy() const { return m_busy; }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString number() const { return m_number; }
    void setNumber(const QString &text);
    QString document() const { return m_document; }
    void setDocument(const QString &text);
    QString title() const;
    QVariantMap texts() const;
    Confirmation *confirmation() const { return m_confirmation; }

    // The session map changed: the texts follow it, and a new language reads the list again.
    void setSession(const SessionMap &session);

    // The loaded rows that pass the mode's condition, the search and (confirmed requests only) the
    // transport number and document, in the table's order (the service's unless a heading sorts them).
    Rows shownRows() const;
    // Their positions in the rows as the service gave them.
    QList<qsizetype> shownPositions() const;
    // The rows of the last read, as the service gave them.
    const Rows &loadedRows() const { return m_loaded; }
    // The session's language (its texts and collation).
    QString language() const;
    bool inList(const Row &row) const; // a draft in the drafts list, a confirmed request in the other

    Q_INVOKABLE void reload();
    Q_INVOKABLE void back();
    // The search button and the field's Enter: the query follows the field at once anyway.
    Q_INVOKABLE void submitSearch();
    // Empties the three fields and the query.
    Q_INVOKABLE void clear();
    // What a shown row's actions do (by its place among the shown rows).
    Q_INVOKABLE void continueDraft(int index);
    Q_INVOKABLE void cancel(int index);
    Q_INVOKABLE void view(int index);
    // Enter on a row: a draft of the drafts list is continued, anything else viewed.
    Q_INVOKABLE void open(int index);

    QCoro::Task<> continueRow(Row row);
    QCoro::Task<> cancelRow(Row row);

signals:
    void loadStateChanged();
    void shownChanged();
    void readAtChanged();
    void busyChanged();
    void filtersChanged();
    void textsChanged();

private:
    static QList<qsizetype> orderFor(const Rows &rows, const TableSorting &sorting);
    QCoro::Task<> resort();
    QCoro::Task<> load();
    void refilter();
    void setBusy(bool busy);

    SessionMap m_session;
    const bool m_drafts;
    const bool m_embedded;
    Operations m_operations;
    CustomerRequestRows *m_rows;
    TableColumns *m_table;
    Confirmation *m_confirmation;
    Loading::State m_load = Loading::Pending;
    Rows m_loaded;
    QList<qsizetype> m_order; // positions in m_loaded in the table's order; empty for the service's
    quint64 m_sortGeneration = 0;
    int m_loadedCount = 0; // of m_loaded, the rows of this list
    QDateTime m_readAt;
    TransportFilterIndex m_index; // of m_loaded
    quint64 m_generation = 0;
    bool m_busy = false;
    QString m_search;
    QString m_query; // the search, trimmed and folded as the index folds
    QString m_number;
    QString m_document;
};
