#include "ui/month_grid.h"

#include "core/readers.h"
#include "texts/request_texts.h"

using namespace Qt::StringLiterals;

namespace {

const QDate defaultMinimum(1900, 1, 1);
const QDate defaultMaximum(2100, 1, 1);

bool digits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString textOf(QDate day)
{
    return day.isValid() ? isoDate(day) : QString();
}

// A date in the locale's short format, always with a four-digit year: the dialogs span two centuries.
QString shortDate(const QLocale &locale, QDate day)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"))
        format.replace(u"yy"_s, u"yyyy"_s);
    return locale.toString(day, format);
}

} // namespace

MonthGrid::MonthGrid(QObject *parent)
    : QAbstractListModel(parent)
    , m_minimum(defaultMinimum)
    , m_maximum(defaultMaximum)
{
    const QDate today = clamped(QDate::currentDate());
    m_shown = QDate(today.year(), today.month(), 1);
    m_current = today;
}

int MonthGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows * columns;
}

QVariant MonthGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows * columns)
        return {};
    const QDate day = cellDate(index.row());
    const bool inMonth = day.month() == m_shown.month() && day.year() == m_shown.year();
    switch (role) {
    case DateRole:
        return inMonth ? isoDate(day) : QString();
    case DayRole:
        return day.day();
    case InMonthRole:
        return inMonth;
    case EnabledRole:
        return inMonth && day >= m_minimum && day <= maximum();
    case TodayRole:
        return day == QDate::currentDate();
    case SelectedRole:
        return m_rangeMode ? (day == m_rangeFirst || day == m_rangeLast) : day == m_selected;
    case InRangeRole:
        return m_rangeMode && rangeComplete() && day >= m_rangeFirst && day <= m_rangeLast;
    case RangeStartRole:
        return m_rangeMode && rangeComplete() && day == m_rangeFirst;
    case RangeEndRole:
        return m_rangeMode && rangeComplete() && day == m_rangeLast;
    case MarkedRole:
        return m_marked.contains(day);
    case CurrentRole:
        return day == m_current;
    case LabelRole:
        return m_locale.toString(day, QLocale::LongFormat);
    default:
        return {};
    }
}

QHash<int, QByteArray> MonthGrid::roleNames() const
{
    return {
        {DateRole, "date"},         {DayRole, "day"},
        {InMonthRole, "inMonth"},   {EnabledRole, "dayEnabled"},
        {TodayRole, "today"},       {SelectedRole, "selected"},
        {InRangeRole, "inRange"},   {RangeStartRole, "rangeStart"},
        {RangeEndRole, "rangeEnd"}, {MarkedRole, "marked"},
        {CurrentRole, "current"},   {LabelRole, "label"},
    };
}

void MonthGrid::setLocaleName(const QString &name)
{
    if (name == m_localeName)
        return;
    m_localeName = name;
    m_locale = name.isEmpty() ? QLocale() : QLocale(name);
    emit localeChanged();
    emit shownMonthChanged(); // the title's month name
    emit selectionChanged(); // the header's date
    cellsChanged();
}

void MonthGrid::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    emit languageChanged();
}

QString MonthGrid::cancelText() const
{
    return RequestTexts(m_language).text(u"cancel");
}

QString MonthGrid::confirmText() const
{
    return RequestTexts(m_language).text(u"confirm");
}

QString MonthGrid::minimumDate() const
{
    return isoDate(m_minimum);
}

QString MonthGrid::maximumDate() const
{
    return isoDate(maximum());
}

void MonthGrid::setMinimumDate(const QString &iso)
{
    setBound(m_minimum, iso, defaultMinimum);
}

void MonthGrid::setMaximumDate(const QString &iso)
{
    setBound(m_maximum, iso, defaultMaximum);
}

void MonthGrid::setBound(QDate &bound, const QString &iso, QDate fallback)
{
    const QDate day = parse(iso);
    const QDate value = day.isValid() ? day : fallback;
    if (value == bound)
        return;
    bound = value;
    emit boundsChanged();
    // What was inside may now be outside: the keyboard's day and the range move in, a selection goes.
    moveCurrent(clamped(m_current), false);
    if (m_rangeFirst.isValid())
        m_rangeFirst = clamped(m_rangeFirst);
    if (m_rangeLast.isValid())
        m_rangeLast = clamped(m_rangeLast);
    emit selectionChanged();
    setSelectedDate(selectedDate());
    cellsChanged();
}

QString MonthGrid::monthTitle(QDate month) const
{
    QString name = m_locale.standaloneMonthName(month.month(), QLocale::LongFormat);
    if (!name.isEmpty())
        name = m_locale.toUpper(name.left(1)) + name.mid(1);
    // The year without a group separator ("2024", never "2,024").
    return name + u' ' + QString::number(month.year());
}

bool MonthGrid::canGoPrevious() const
{
    return m_shown > QDate(m_minimum.year(), m_minimum.month(), 1);
}

bool MonthGrid::canGoNext() const
{
    return m_shown < QDate(maximum().year(), maximum().month(), 1);
}

QStringList MonthGrid::weekDays(QLocale::FormatType format) const
{
    QStringList out;
    for (int i = 0; i < columns; ++i)
        out.append(m_locale.dayName((int(m_locale.firstDayOfWeek()) - 1 + i) % 7 + 1, format));
    return out;
}

QString MonthGrid::currentDate() const
{
    return textOf(m_current);
}

QString MonthGrid::selectedDate() const
{
    return textOf(m_selected);
}

void MonthGrid::setSelectedDate(const QString &iso)
{
    const QDate day = parse(iso);
    // A selection outside the bounds is dropped rather than moved: it was not the user's choice.
    const QDate selected = day.isValid() && day >= m_minimum && day <= maximum() ? day : QDate();
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectionChanged();
    // The keyboard starts from the selected day when it is on view.
    const bool onView = selected.isValid() && QDate(selected.year(), selected.month(), 1) == m_shown;
    if (!(onView && moveCurrent(selected, false)))
        cellsChanged();
}

void MonthGrid::setRangeMode(bool on)
{
    if (on == m_rangeMode)
        return;
    m_rangeMode = on;
    emit selectionChanged();
    cellsChanged();
}

QString MonthGrid::rangeFirst() const
{
    return textOf(m_rangeFirst);
}

QString MonthGrid::rangeLast() const
{
    return textOf(m_rangeLast);
}

QString MonthGrid::selectionText() const
{
    if (!m_rangeMode)
        return m_selected.isValid() ? m_locale.toString(m_selected, QLocale::LongFormat) : QString();
    if (!m_rangeFirst.isValid())
        return {};
    return shortDate(m_locale, m_rangeFirst) + u" \u2013 "_s
        + (m_rangeLast.isValid() ? shortDate(m_locale, m_rangeLast) : u"\u2026"_s);
}

void MonthGrid::setMarkedDates(const QStringList &dates)
{
    if (dates == m_markedTexts)
        return;
    m_markedTexts = dates;
    m_marked.clear();
    for (const QString &text : dates) {
        if (const QDate day = parse(text); day.isValid())
            m_marked.insert(day);
    }
    emit markedDatesChanged();
    cellsChanged();
}

QDate MonthGrid::parse(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 10 || (text.size() > 10 && text[10] != u'T' && text[10] != u' '))
        return {};
    if (text[4] != u'-' || text[7] != u'-' || !digits(text.mid(0, 4)) || !digits(text.mid(5, 2))
        || !digits(text.mid(8, 2)))
        return {};
    return QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
}

QDate MonthGrid::clamped(QDate day) const
{
    return qBound(m_minimum, day, maximum());
}

QString MonthGrid::clamp(const QString &text) const
{
    const QDate day = parse(text);
    return isoDate(clamped(day.isValid() ? day : QDate::currentDate()));
}

void MonthGrid::showMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    if (m_selected.isValid() && QDate(m_selected.year(), m_selected.month(), 1) == first) {
        moveCurrent(m_selected, false);
        return;
    }
    const int day = qMin(m_current.day(), first.daysInMonth());
    moveCurrent(clamped(QDate(year, month, day)), false);
}

void MonthGrid::openOn(const QString &text)
{
    const QString day = clamp(text);
    m_rangeMode = false;
    m_rangeFirst = m_rangeLast = QDate();
    m_selected = parse(day);
    emit selectionChanged();
    if (!moveCurrent(m_selected, false))
        cellsChanged();
}

void MonthGrid::openOnRange(const QString &first, const QString &last)
{
    QDate a = parse(clamp(first));
    QDate b = parse(clamp(last.trimmed().isEmpty() ? first : last));
    if (b < a)
        std::swap(a, b);
    m_rangeMode = true;
    m_selected = QDate();
    m_rangeFirst = a;
    m_rangeLast = b;
    emit selectionChanged();
    if (!moveCurrent(a, false))
        cellsChanged();
}

void MonthGrid::previousMonth()
{
    if (canGoPrevious())
        moveCurrent(clamped(m_current.addMonths(-1)), true);
}

void MonthGrid::nextMonth()
{
    if (canGoNext())
        moveCurrent(clamped(m_current.addMonths(1)), true);
}

void MonthGrid::jumpToYear(int year)
{
    if (year < firstYear() || year > lastYear())
        return;
    moveCurrent(clamped(m_current.addYears(year - m_current.year())), true);
}

bool MonthGrid::key(int key, int modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    QDate target;
    switch (key) {
    case Qt::Key_Left:
        target = m_current.addDays(-1);
        break;
    case Qt::Key_Right:
        target = m_current.addDays(1);
        break;
    case Qt::Key_Up:
        target = m_current.addDays(-7);
        break;
    case Qt::Key_Down:
        target = m_current.addDays(7);
        break;
    case Qt::Key_PageUp:
        target = shift ? m_current.addYears(-1) : m_current.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        target = shift ? m_current.addYears(1) : m_current.addMonths(1);
        break;
    case Qt::Key_Home:
        target = QDate(m_current.year(), m_current.month(), 1);
        break;
    case Qt::Key_End:
        target = QDate(m_current.year(), m_current.month(), m_current.daysInMonth());
        break;
    case Qt::Key_Space:
        choose(currentDate());
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (choose(currentDate()) && (!m_rangeMode || rangeComplete()))
            emit confirmed();
        return true;
    default:
        return false;
    }
    moveCurrent(clamped(target), true);
    return true;
}

bool MonthGrid::choose(const QString &date)
{
    const QDate day = parse(date);
    if (!day.isValid() || day < m_minimum || day > maximum())
        return false;
    if (!m_rangeMode) {
        m_selected = day;
    } else if (!m_rangeFirst.isValid() || rangeComplete()) {
        m_rangeFirst = day;
        m_rangeLast = QDate();
    } else {
        m_rangeLast = day;
        if (m_rangeLast < m_rangeFirst)
            std::swap(m_rangeFirst, m_rangeLast);
    }
    emit selectionChanged();
    if (!moveCurrent(day, true))
        cellsChanged();
    emit chosen(isoDate(day));
    return true;
}

QDate MonthGrid::firstCell() const
{
    // Days from the week's first day to the 1st of the month: 0..6.
    const int lead = (m_shown.dayOfWeek() - int(m_locale.firstDayOfWeek()) + 7) % 7;
    return m_shown.addDays(-lead);
}

QDate MonthGrid::cellDate(int row) const
{
    return firstCell().addDays(row);
}

bool MonthGrid::moveCurrent(QDate day, bool byUser)
{
    if (!day.isValid())
        return false;
    const QDate shown(day.year(), day.month(), 1);
    const bool monthChanges = shown != m_shown;
    const bool currentChanges = day != m_current;
    m_current = day;
    m_shown = shown;
    if (currentChanges)
        emit currentDateChanged();
    if (monthChanges)
        emit shownMonthChanged();
    if (monthChanges || currentChanges)
        cellsChanged();
    if (monthChanges && byUser)
        emit monthMoved(m_shown.year(), m_shown.month());
    return monthChanges || currentChanges;
}

void MonthGrid::cellsChanged()
{
    emit dataChanged(index(0), index(rows * columns - 1));
}
