#pragma once

#include "app/shell_screen.h"
#include "core/text_map.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The partner's home page (page 0): for a period of days, its freight as supplier ("F") and as customer
// ("C") and every request it has sent, each figure with how fresh it is. A failed read keeps the last
// good figures on screen with a warning. From here the partner opens either role's freight list and the
// page of confirmed requests.
class PartnerDashboard : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString firstDay READ firstDay NOTIFY periodChanged)
    Q_PROPERTY(QString lastDay READ lastDay NOTIFY periodChanged)
    Q_PROPERTY(QString periodText READ periodText NOTIFY periodChanged)
    // The session's "Name" ("" when it has none).
    Q_PROPERTY(QString name READ name NOTIFY textsChanged)
    // The page's texts by key; "refresh" and "confirmed" are the shared tables' texts.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString language READ language NOTIFY textsChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY textsChanged)
    // What each section shows: its figures by key as texts ("—" while never read), and its lines ("" when
    // not shown): "cancelled" and "unknown" (freight), "warning" and "updated".
    Q_PROPERTY(QVariantMap supplier READ supplier NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantMap customer READ customer NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantMap requests READ requests NOTIFY sectionsChanged)
    // The three request boxes stand in one line from this available width on.
    Q_PROPERTY(qreal oneLineWidth READ oneLineWidth CONSTANT)

public:
    static constexpr qreal oneLineFrom = 500;

    // One section's last read, replaced as a whole.
    struct Section
    {
        std::optional<Rows> rows; // none while nothing was ever read
        bool failed = false; // the last read failed
        std::optional<QDateTime> time; // when the rows were read
    };

    // The lines that say how fresh a section is: the warning (when the last read failed; with "previous"
    // when earlier rows are still shown) and the time of the rows ("" for a line not shown).
    struct Freshness
    {
        QString warning;
        QString updated;
    };
    static Freshness freshness(const Section &section, const QString &language);

    // The period the page starts with on the day today: the 30 days up to today.
    static std::pair<QDate, QDate> defaultPeriod(QDate today);

    explicit PartnerDashboard(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString firstDay() const;
    QString lastDay() const;
    QString periodText() const;
    QString name() const;
    QVariantMap texts() const;
    QString localeName() const;
    QVariantMap supplier() const { return freightSection(m_supplier); }
    QVariantMap customer() const { return freightSection(m_customer); }
    QVariantMap requests() const;
    qreal oneLineWidth() const { return oneLineFrom; }

    const Section &supplierSection() const { return m_supplier; }
    const Section &customerSection() const { return m_customer; }
    const Section &requestsSection() const { return m_requests; }

    // Reads the three sections again, at the same time; only the newest refresh stores its results.
    Q_INVOKABLE void refresh();
    // The period button: asks the view for the range dialog on the current period.
    Q_INVOKABLE void pick();
    // The dialog's answer: the period becomes this range, the freight sections start empty, and a refresh
    // runs.
    Q_INVOKABLE void setPeriod(const QString &firstDay, const QString &lastDay);
    // Pushes the freight list of a role, "F" or "C", for the current period, with this status chosen
    // ("" for all, "F" for the completed freight).
    Q_INVOKABLE void history(const QString &role, const QString &status = {});
    // The page of confirmed requests.
    Q_INVOKABLE void openConfirmed();

signals:
    void busyChanged();
    void periodChanged();
    void textsChanged();
    void sectionsChanged();
    // The view opens the range dialog on this period.
    void pickRequested(const QString &firstDay, const QString &lastDay);

public:
    // A new sign-in reads the figures again for the same period, unless the new session already did.
    void readAgain() override;

protected:
    void shellAttached() override;
    void completed() override { start(); }
    void sessionReplaced() override;

private:
    void start();
    QCoro::Task<> runRefresh();
    QVariantMap freightSection(const Section &section) const;
    QString figure(const Section &section, int count) const;

    QDate m_first, m_last;
    Section m_supplier, m_customer, m_requests;
    bool m_busy = false;
    quint64 m_generation = 0;
    // The session's "Lingua" and "Sessao" the sections were read with.
    QString m_lingua, m_sessao;
    bool m_started = false;
};
