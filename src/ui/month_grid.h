#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QLocale>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>

// The days of one month as a grid of 6 weeks of 7 days, starting on the locale's first day of the week;
// shared by the date dialog, the date-range dialog and the inline month calendar, which only draw it.
//
// Dates travel as ISO texts (YYYY-MM-DD). Every date the grid shows as chosen, selected or current lies
// within [minimumDate, maximumDate]; days outside the bounds are drawn but cannot be chosen. All steps
// are calendar steps of QDate (days, months, years), never lengths of time.
//
// Keyboard: Left/Right one day, Up/Down one week, Page Up/Down one month, Shift+Page Up/Down one year
// (a day number past the end of the target month becomes its last day), Home/End the first/last day of
// the shown month, Space chooses the current day, Enter and Return choose it and confirm. The current
// day never leaves the bounds; when it leaves the shown month, the grid shows its month.
//
// Named MonthGridModel in QML: Qt Quick Controls has a MonthGrid type of its own.
class MonthGrid : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MonthGridModel)
    // The locale of month and day names and of the first day of the week ("pt_PT"); empty: the default.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeChanged)
    // The language of the dialogs' button texts (a code or tag, as the text tables take it).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY languageChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY languageChanged)
    // The bounds as given; an unreadable bound reads as its default, a maximum before the minimum as the
    // minimum.
    Q_PROPERTY(QString minimumDate READ minimumDate WRITE setMinimumDate NOTIFY boundsChanged)
    Q_PROPERTY(QString maximumDate READ maximumDate WRITE setMaximumDate NOTIFY boundsChanged)
    Q_PROPERTY(int firstYear READ firstYear NOTIFY boundsChanged)
    Q_PROPERTY(int lastYear READ lastYear NOTIFY boundsChanged)
    // The shown month (1..12) of the shown year.
    Q_PROPERTY(int year READ year NOTIFY shownMonthChanged)
    Q_PROPERTY(int month READ month NOTIFY shownMonthChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownMonthChanged)
    // The titles of the months before and after the shown one: the names of the arrows.
    Q_PROPERTY(QString previousTitle READ previousTitle NOTIFY shownMonthChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY shownMonthChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY shownMonthChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY shownMonthChanged)
    // Column headers (narrow names) and their full names, from the first day of the week on.
    Q_PROPERTY(QStringList dayNames READ dayNames NOTIFY localeChanged)
    Q_PROPERTY(QStringList dayLongNames READ dayLongNames NOTIFY localeChanged)
    Q_PROPERTY(int firstDayOfWeek READ firstDayOfWeek NOTIFY localeChanged)
    // The day the keyboard is on.
    Q_PROPERTY(QString currentDate READ currentDate NOTIFY currentDateChanged)
    // One chosen day (date dialog, month calendar); "" for none.
    Q_PROPERTY(QString selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectionChanged)
    // Range mode: the first choice sets rangeFirst and clears rangeLast, the second completes the range,
    // ordered so that rangeFirst <= rangeLast.
    Q_PROPERTY(bool rangeMode READ rangeMode WRITE setRangeMode NOTIFY selectionChanged)
    Q_PROPERTY(QString rangeFirst READ rangeFirst NOTIFY selectionChanged)
    Q_PROPERTY(QString rangeLast READ rangeLast NOTIFY selectionChanged)
    Q_PROPERTY(bool rangeComplete READ rangeComplete NOTIFY selectionChanged)
    // What is chosen, as the dialogs' headers show it: the long date, or the first and last day.
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)
    // Days drawn with a mark (e.g. days with freight).
    Q_PROPERTY(QStringList markedDates READ markedDates WRITE setMarkedDates NOTIFY markedDatesChanged)

public:
    static constexpr int columns = 7;
    static constexpr int rows = 6;

    enum Role {
        DateRole = Qt::UserRole + 1, // ISO text; "" for a cell of another month
        DayRole, // day of the month
        InMonthRole, // the cell belongs to the shown month (others are drawn empty)
        EnabledRole, // within the bounds
        TodayRole,
        SelectedRole, // the selected day, or an end of the range
        InRangeRole, // between the range's ends, ends included
        RangeStartRole,
        RangeEndRole,
        MarkedRole,
        CurrentRole, // the keyboard's day
        LabelRole, // the long date, for screen readers
    };
    Q_ENUM(Role)

    explicit MonthGrid(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString &name);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QString cancelText() const;
    QString confirmText() const;
    QString minimumDate() const;
    void setMinimumDate(const QString &iso);
    QString maximumDate() const;
    void setMaximumDate(const QString &iso);
    int firstYear() const { return m_minimum.year(); }
    int lastYear() const { return maximum().year(); }
    int year() const { return m_shown.year(); }
    int month() const { return m_shown.month(); }
    QString title() const { return monthTitle(m_shown); }
    QString previousTitle() const { return monthTitle(m_shown.addMonths(-1)); }
    QString nextTitle() const { return monthTitle(m_shown.addMonths(1)); }
    bool canGoPrevious() const;
    bool canGoNext() const;
    QStringList dayNames() const { return weekDays(QLocale::NarrowFormat); }
    QStringList dayLongNames() const { return weekDays(QLocale::LongFormat); }
    int firstDayOfWeek() const { return int(m_locale.firstDayOfWeek()); }
    QString currentDate() const;
    QString selectedDate() const;
    void setSelectedDate(const QString &iso);
    bool rangeMode() const { return m_rangeMode; }
    void setRangeMode(bool on);
    QString rangeFirst() const;
    QString rangeLast() const;
    bool rangeComplete() const { return m_rangeFirst.isValid() && m_rangeLast.isValid(); }
    QString selectionText() const;
    QStringList markedDates() const { return m_markedTexts; }
    void setMarkedDates(const QStringList &dates);

    // A date text read as a calendar day: YYYY-MM-DD, optionally followed by a time ("T..." or " ...");
    // anything else is invalid.
    static QDate parse(QStringView text);
    // The date of text moved into the bounds; an empty or unreadable text gives today, moved into them.
    Q_INVOKABLE QString clamp(const QString &text) const;
    // Shows a month (moved into the bounds; no monthMoved). The current day becomes the selected day
    // when it lies in that month, else keeps its day number where the month has it.
    Q_INVOKABLE void showMonth(int year, int month);
    // Opening: the date (clamped) becomes the selected and current day (single mode).
    Q_INVOKABLE void openOn(const QString &text);
    // Opening in range mode: both ends clamped and ordered; the current day is the first.
    Q_INVOKABLE void openOnRange(const QString &first, const QString &last);

    // The user's moves; each emits monthMoved when the shown month changes.
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void jumpToYear(int year);
    // A key press (Qt::Key, Qt::KeyboardModifiers); true when the grid used it.
    Q_INVOKABLE bool key(int key, int modifiers);
    // A click on a day: within the bounds it becomes the current day and the selection (or an end of
    // the range) and chosen is emitted; anything else is ignored.
    Q_INVOKABLE bool choose(const QString &date);

signals:
    void localeChanged();
    void languageChanged();
    void boundsChanged();
    void shownMonthChanged();
    void currentDateChanged();
    void selectionChanged();
    void markedDatesChanged();
    // The user moved the grid to another month.
    void monthMoved(int year, int month);
    // A day was chosen by click, Space or Enter.
    void chosen(const QString &date);
    // Enter or Return chose a day and the choice is whole (one day, or a complete range): the dialogs
    // take it as their answer.
    void confirmed();

private:
    QDate maximum() const { return qMax(m_minimum, m_maximum); }
    QDate clamped(QDate day) const;
    void setBound(QDate &bound, const QString &iso, QDate fallback);
    QStringList weekDays(QLocale::FormatType format) const;
    QString monthTitle(QDate month) const;
    QDate cellDate(int row) const; // the day in a cell, of whichever month
    QDate firstCell() const;
    // Sets the current day and shows its month; user moves report a month change. True when the cells
    // were redrawn.
    bool moveCurrent(QDate day, bool byUser);
    void cellsChanged();

    QString m_localeName;
    QLocale m_locale;
    QString m_language;
    QDate m_minimum;
    QDate m_maximum;
    QDate m_shown; // day 1 of the shown month
    QDate m_current;
    QDate m_selected;
    bool m_rangeMode = false;
    QDate m_rangeFirst;
    QDate m_rangeLast;
    QStringList m_markedTexts;
    QSet<QDate> m_marked;
};
