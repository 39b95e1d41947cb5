#pragma once

#include "app/shell_screen.h"
#include "core/text_map.h"
#include "finance/finance_grid.h"
#include "ui/load_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

// The current account (debt false) or the outstanding documents (debt true) of the signed-in partner:
// a period and an address to search, the lines found with their running balance, and printable copies.
// Without the finance right it shows only the denied text and asks the service nothing.
class FinancePage : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool debt READ debt WRITE setDebt NOTIFY debtChanged)
    Q_PROPERTY(bool allowed READ allowed NOTIFY textsChanged)
    // The screen's texts by key (start, end, address, search, empty, error, retry, denied, addressRetry).
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    // The language code and the locale of the date picker.
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY textsChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY textsChanged)
    Q_PROPERTY(QString startDate READ startDate NOTIFY datesChanged)
    Q_PROPERTY(QString endDate READ endDate NOTIFY datesChanged)
    // The address choices: the "all" text first, then one per address.
    Q_PROPERTY(QStringList addressChoices READ addressChoices NOTIFY addressesChanged)
    Q_PROPERTY(int addressIndex READ addressIndex NOTIFY addressesChanged)
    Q_PROPERTY(QString selectedAddress READ selectedAddress NOTIFY addressesChanged)
    Q_PROPERTY(bool addressFailure READ addressFailure NOTIFY addressesChanged)
    Q_PROPERTY(Loading::State loadState READ loadState NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // "EUR · 3 movimentos": the lines that are documents of their own.
    Q_PROPERTY(QString countLine READ countLine NOTIFY stateChanged)
    Q_PROPERTY(FinanceGrid *grid READ grid CONSTANT)

public:
    static constexpr auto firstDate = "1900-01-01";
    static constexpr auto lastDate = "2100-01-01";

    explicit FinancePage(QObject *parent = nullptr);

    bool debt() const { return m_debt; }
    void setDebt(bool debt);
    bool allowed() const;
    QVariantMap texts() const;
    QString languageCode() const;
    QString localeName() const;
    QString startDate() const { return m_start; }
    QString endDate() const { return m_end; }
    QStringList addressChoices() const;
    int addressIndex() const;
    QString selectedAddress() const { return m_address; }
    bool addressFailure() const { return m_addressFailure; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    // Pending while the lines are read, Failed with the error text (a failed read, or dates the search
    // refuses), else Loaded: the grid shows the lines found, or the empty text when there are none.
    Loading::State loadState() const;
    QString countLine() const;
    FinanceGrid *grid() { return &m_grid; }
    int printingRow() const { return m_grid.printingRow(); }

    // The lines that a count includes: a document number greater than 0.
    static qint64 countedRows(const Rows &rows);
    // The count line of these lines in a language: "EUR · 3 movimentos".
    static QString countLineOf(const QString &language, bool debt, const Rows &rows);

    // Searches the period and address chosen; a newer search overtakes an older one.
    Q_INVOKABLE void load();
    Q_INVOKABLE void loadAddresses();
    // Asks the view for the date picker on a date field ("start" or "end"); nothing while loading.
    Q_INVOKABLE void pick(const QString &field);
    // The date the user confirmed in the picker.
    Q_INVOKABLE void setDate(const QString &field, const QString &isoDate);
    // An entry of the address choices; nothing is searched until the user asks.
    Q_INVOKABLE void chooseAddress(int index);
    // Fetches the printable copy of a line and opens it outside; one at a time.
    Q_INVOKABLE void printRow(int row);

signals:
    void debtChanged();
    void textsChanged();
    void datesChanged();
    void addressesChanged();
    void stateChanged();
    // The view opens the date picker for field on initialDate, within firstDate and lastDate.
    void pickRequested(const QString &field, const QString &initialDate);

public:
    // The lines, for the window's status line.
    QObject *listState() const override { return const_cast<FinanceGrid *>(&m_grid); }
    // A new sign-in reads the lines again for the same dates, address and search.
    void readAgain() override;

protected:
    void shellAttached() override;
    void completed() override { start(); }
    void sessionReplaced() override;

private:
    void start();
    QCoro::Task<> runLoad();
    QCoro::Task<> runAddresses();
    QCoro::Task<> runPrint(int row);

    bool m_debt = false;
    QString m_lingua; // the session's language when the screen last read
    QString m_start;
    QString m_end;
    Rows m_addresses;
    QString m_address = QStringLiteral("%");
    QString m_error;
    bool m_loading = false;
    bool m_addressFailure = false;
    quint64 m_request = 0;
    FinanceGrid m_grid;
};
