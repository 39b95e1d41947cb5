// The shared controls of src/ui loaded in a real window and driven by mouse and key events: the date
// dialog, the date-range dialog and the month calendar over one month grid.

#include "app/app_window.h"
#include "test_registry.h"
#include "ui/month_grid.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import Balimor

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    DateDialog {
        objectName: "date-dialog"
        language: "GB"
        localeName: "en_GB"
    }
    DateRangeDialog {
        objectName: "date-range-dialog"
        language: "FI"
        localeName: "fi_FI"
        minimumDate: "2000-01-01"
        maximumDate: "2100-12-31"
    }
    MonthCalendar {
        objectName: "month-calendar"
        width: 320
        height: 380
        year: 2024
        month: 5
        localeName: "pt_PT"
        markedDates: ["2024-05-03"]
    }
}
)";

// A key press as a table cell: the key and its modifiers.
struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Presses = QList<Press>;

QDate today(QDate minimum, QDate maximum)
{
    return qBound(minimum, QDate::currentDate(), maximum);
}

} // namespace

Q_DECLARE_METATYPE(Press)

class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dateDialogOpensWithinBounds_data();
    void dateDialogOpensWithinBounds();
    void boundsNarrowedWhileOpen();
    void keyboard_data();
    void keyboard();
    void dateDialogWithoutAnswer_data();
    void dateDialogWithoutAnswer();
    void buttonTexts_data();
    void buttonTexts();
    void rangeByTwoClicks_data();
    void rangeByTwoClicks();
    void rangeOpensOrdered();
    void firstDayOfWeek_data();
    void firstDayOfWeek();
    void calendarMoves();
    void yearJump();
    void gridModelContract();

private:
    QQuickItem *item(const QString &name) const;
    QObject *object(const QString &name) const;
    MonthGrid *gridOf(const QString &control) const;
    void click(const QString &name);
    void press(const Presses &presses);
    bool openDate(const QString &minimum, const QString &maximum, const QString &initial);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void ControlsTest::initTestCase()
{
    AppWindow::prepare();
}

void ControlsTest::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    m_engine->loadData(windowQml, QUrl(u"qrc:/controls-test.qml"_s));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void ControlsTest::cleanup()
{
    m_window = nullptr;
    m_engine.reset();
    QTest::qWait(20);
}

QObject *ControlsTest::object(const QString &name) const
{
    const auto found = AppWindow::objectsOf<QObject>(m_window, name);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QQuickItem *ControlsTest::item(const QString &name) const
{
    for (QQuickItem *i : AppWindow::objectsOf<QQuickItem>(m_window, name)) {
        if (i->isVisible())
            return i;
    }
    return nullptr;
}

MonthGrid *ControlsTest::gridOf(const QString &control) const
{
    QObject *o = object(control);
    return o ? qvariant_cast<MonthGrid *>(o->property("grid")) : nullptr;
}

void ControlsTest::click(const QString &name)
{
    QQuickItem *target = nullptr;
    QTRY_VERIFY2((target = item(name)), qPrintable(name));
    QTRY_VERIFY2(target->isEnabled(), qPrintable(name));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void ControlsTest::press(const Presses &presses)
{
    for (const Press &p : presses)
        QTest::keyClick(m_window, p.key, p.modifiers);
}

bool ControlsTest::openDate(const QString &minimum, const QString &maximum, const QString &initial)
{
    QObject *dialog = object(u"date-dialog"_s);
    if (!dialog)
        return false;
    dialog->setProperty("minimumDate", minimum);
    dialog->setProperty("maximumDate", maximum);
    QMetaObject::invokeMethod(dialog, "openOn", Q_ARG(QVariant, initial));
    return QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); });
}

void ControlsTest::dateDialogOpensWithinBounds_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<Presses>("presses"); // after opening, before Enter
    QTest::addColumn<QDate>("shown"); // invalid: today within the bounds
    QTest::addColumn<QDate>("picked");

    const Presses none;
    const QDate todayWide = today(QDate(1900, 1, 1), QDate(2100, 1, 1));
    QTest::newRow("inside") << u"1900-01-01"_s << u"2100-01-01"_s << u"2024-05-03"_s << none
                            << QDate(2024, 5, 3) << QDate(2024, 5, 3);
    QTest::newRow("service period end past the bound")
        << u"2000-01-01"_s << u"2100-01-01"_s << u"2100-12-31"_s << none << QDate(2100, 1, 1)
        << QDate(2100, 1, 1);
    QTest::newRow("after, keys cannot leave") << u"2000-01-01"_s << u"2100-01-01"_s << u"2101-03-04"_s
                                              << Presses {{Qt::Key_Right},
                                                          {Qt::Key_Down},
                                                          {Qt::Key_PageDown},
                                                          {Qt::Key_PageDown, Qt::ShiftModifier},
                                                          {Qt::Key_End}}
                                              << QDate(2100, 1, 1) << QDate(2100, 1, 1);
    QTest::newRow("before, keys cannot leave") << u"2000-01-01"_s << u"2100-01-01"_s << u"1999-12-31"_s
                                               << Presses {{Qt::Key_Left},
                                                           {Qt::Key_Up},
                                                           {Qt::Key_PageUp},
                                                           {Qt::Key_PageUp, Qt::ShiftModifier},
                                                           {Qt::Key_Home}}
                                               << QDate(2000, 1, 1) << QDate(2000, 1, 1);
    QTest::newRow("before, then right")
        << u"2000-01-01"_s << u"2100-01-01"_s << u"1850-07-01"_s << Presses {{Qt::Key_Right}}
        << QDate(2000, 1, 1) << QDate(2000, 1, 2);
    QTest::newRow("with a time") << u"1900-01-01"_s << u"2100-01-01"_s << u"2024-05-03T10:20:00"_s << none
                                 << QDate(2024, 5, 3) << QDate(2024, 5, 3);
    QTest::newRow("empty") << u"1900-01-01"_s << u"2100-01-01"_s << QString() << none << todayWide
                           << todayWide;
    QTest::newRow("garbage") << u"1900-01-01"_s << u"2100-01-01"_s << u"31/12/2024"_s << none << todayWide
                             << todayWide;
    QTest::newRow("no such day") << u"1900-01-01"_s << u"2100-01-01"_s << u"2023-02-29"_s << none << todayWide
                                 << todayWide;
    QTest::newRow("empty, today before the bounds")
        << u"2200-03-01"_s << u"2200-06-30"_s << QString() << none << QDate(2200, 3, 1) << QDate(2200, 3, 1);
    QTest::newRow("empty, today after the bounds")
        << u"1950-03-01"_s << u"1950-06-30"_s << u"  "_s << none << QDate(1950, 6, 30) << QDate(1950, 6, 30);
}

void ControlsTest::dateDialogOpensWithinBounds()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, initial);
    QFETCH(Presses, presses);
    QFETCH(QDate, shown);
    QFETCH(QDate, picked);

    QObject *dialog = object(u"date-dialog"_s);
    QVERIFY(dialog);
    QSignalSpy spy(dialog, SIGNAL(picked(QString)));
    QVERIFY(openDate(minimum, maximum, initial));

    MonthGrid *grid = gridOf(u"date-dialog"_s);
    QVERIFY(grid);
    const QString shownText = shown.toString(Qt::ISODate);
    QCOMPARE(grid->selectedDate(), shownText);
    QCOMPARE(grid->year(), shown.year());
    QCOMPARE(grid->month(), shown.month());
    QVERIFY(item(u"month-grid-day-"_s + shownText));

    press(presses);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().constFirst().toString(), picked.toString(Qt::ISODate));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void ControlsTest::boundsNarrowedWhileOpen()
{
    // An owner that moves the bounds while the dialogs are open still gets answers inside them.
    QObject *dialog = object(u"date-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString)));
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, u"2024-05-03"_s));
    dialog->setProperty("maximumDate", u"2024-04-30"_s);
    MonthGrid *grid = gridOf(u"date-dialog"_s);
    QCOMPARE(grid->selectedDate(), QString());
    QVERIFY(!item(u"date-dialog-ok"_s)->isEnabled());
    QCOMPARE(grid->currentDate(), u"2024-04-30"_s);
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().constFirst().toString(), u"2024-04-30"_s);

    QObject *range = object(u"date-range-dialog"_s);
    QSignalSpy rangeSpy(range, SIGNAL(picked(QString, QString)));
    QMetaObject::invokeMethod(range, "openOn", Q_ARG(QVariant, u"2024-05-01"_s),
                              Q_ARG(QVariant, u"2024-05-31"_s));
    QTRY_VERIFY(range->property("opened").toBool());
    range->setProperty("minimumDate", u"2024-05-10"_s);
    click(u"date-range-dialog-ok"_s);
    QTRY_COMPARE(rangeSpy.count(), 1);
    QCOMPARE(rangeSpy.constFirst().at(0).toString(), u"2024-05-10"_s);
    QCOMPARE(rangeSpy.constFirst().at(1).toString(), u"2024-05-31"_s);
}

void ControlsTest::keyboard_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("right over a year end")
        << u"2023-12-31"_s << Presses {{Qt::Key_Right}} << QDate(2024, 1, 1);
    QTest::newRow("left over a year end")
        << u"2024-01-01"_s << Presses {{Qt::Key_Left}} << QDate(2023, 12, 31);
    QTest::newRow("down over a month end")
        << u"2024-02-27"_s << Presses {{Qt::Key_Down}} << QDate(2024, 3, 5);
    QTest::newRow("up over a year end") << u"2024-01-03"_s << Presses {{Qt::Key_Up}} << QDate(2023, 12, 27);
    QTest::newRow("page down to a leap February")
        << u"2024-01-31"_s << Presses {{Qt::Key_PageDown}} << QDate(2024, 2, 29);
    QTest::newRow("page up over a year end")
        << u"2024-01-15"_s << Presses {{Qt::Key_PageUp}} << QDate(2023, 12, 15);
    QTest::newRow("page down twice keeps the shortened day")
        << u"2023-01-31"_s << Presses {{Qt::Key_PageDown}, {Qt::Key_PageDown}} << QDate(2023, 3, 28);
    QTest::newRow("shift page down from 29 February")
        << u"2024-02-29"_s << Presses {{Qt::Key_PageDown, Qt::ShiftModifier}} << QDate(2025, 2, 28);
    QTest::newRow("shift page up") << u"2024-05-03"_s << Presses {{Qt::Key_PageUp, Qt::ShiftModifier}}
                                   << QDate(2023, 5, 3);
    QTest::newRow("end of a leap February")
        << u"2024-02-14"_s << Presses {{Qt::Key_End}} << QDate(2024, 2, 29);
    QTest::newRow("home") << u"2024-02-14"_s << Presses {{Qt::Key_Home}} << QDate(2024, 2, 1);
    QTest::newRow("end then right") << u"2024-12-05"_s << Presses {{Qt::Key_End}, {Qt::Key_Right}}
                                    << QDate(2025, 1, 1);
    // 27 March 2022 is a day of 23 hours in much of Europe; calendar steps do not see it.
    QTest::newRow("over a clock change")
        << u"2022-03-26"_s << Presses {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Down}} << QDate(2022, 4, 4);
}

void ControlsTest::keyboard()
{
    QFETCH(QString, start);
    QFETCH(Presses, presses);
    QFETCH(QDate, expected);

    QObject *dialog = object(u"date-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString)));
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, start));
    MonthGrid *grid = gridOf(u"date-dialog"_s);

    press(presses);
    QCOMPARE(grid->currentDate(), expected.toString(Qt::ISODate));
    QCOMPARE(grid->year(), expected.year());
    QCOMPARE(grid->month(), expected.month());
    // The selection stays on the opening day until a day is chosen.
    QCOMPARE(grid->selectedDate(), start);
    QTest::keyClick(m_window, Qt::Key_Enter);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().constFirst().toString(), expected.toString(Qt::ISODate));
}

void ControlsTest::dateDialogWithoutAnswer_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape") << true;
    QTest::newRow("cancel") << false;
}

void ControlsTest::dateDialogWithoutAnswer()
{
    QFETCH(bool, escape);

    QObject *dialog = object(u"date-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString)));
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, u"2024-05-03"_s));
    click(u"month-grid-day-2024-05-20"_s);
    QCOMPARE(gridOf(u"date-dialog"_s)->selectedDate(), u"2024-05-20"_s);
    if (escape)
        QTest::keyClick(m_window, Qt::Key_Escape);
    else
        click(u"date-dialog-cancel"_s);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);

    // Opened again, a click and the confirm button answer.
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, u"2024-05-03"_s));
    click(u"month-grid-day-2024-05-21"_s);
    click(u"date-dialog-ok"_s);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().constFirst().toString(), u"2024-05-21"_s);
}

void ControlsTest::buttonTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("PT") << u"PT"_s << u"Cancelar"_s << u"Confirmar"_s;
    QTest::newRow("GB") << u"GB"_s << u"Cancel"_s << u"Confirm"_s;
    QTest::newRow("en-US reads as GB") << u"en-US"_s << u"Cancel"_s << u"Confirm"_s;
    QTest::newRow("FI") << u"FI"_s << u"Peruuta"_s << u"Vahvista"_s;
    QTest::newRow("unlisted reads as PT") << u"ZZ"_s << u"Cancelar"_s << u"Confirmar"_s;
}

void ControlsTest::buttonTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QFETCH(QString, confirm);

    QObject *dialog = object(u"date-dialog"_s);
    dialog->setProperty("language", language);
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, u"2024-05-03"_s));
    QCOMPARE(item(u"date-dialog-cancel"_s)->property("text").toString(), cancel);
    QCOMPARE(item(u"date-dialog-ok"_s)->property("text").toString(), confirm);
}

void ControlsTest::rangeByTwoClicks_data()
{
    QTest::addColumn<QString>("firstClick");
    QTest::addColumn<int>("monthsForward"); // clicks on the next-month arrow between the two
    QTest::addColumn<QString>("secondClick");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("in order") << u"2024-05-03"_s << 0 << u"2024-05-20"_s << u"2024-05-03"_s
                              << u"2024-05-20"_s;
    QTest::newRow("reversed") << u"2024-05-20"_s << 0 << u"2024-05-03"_s << u"2024-05-03"_s
                              << u"2024-05-20"_s;
    QTest::newRow("one day") << u"2024-05-09"_s << 0 << u"2024-05-09"_s << u"2024-05-09"_s << u"2024-05-09"_s;
    QTest::newRow("over a year end") << u"2024-05-30"_s << 8 << u"2025-01-02"_s << u"2024-05-30"_s
                                     << u"2025-01-02"_s;
}

void ControlsTest::rangeByTwoClicks()
{
    QFETCH(QString, firstClick);
    QFETCH(int, monthsForward);
    QFETCH(QString, secondClick);
    QFETCH(QString, first);
    QFETCH(QString, last);

    QObject *dialog = object(u"date-range-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString, QString)));
    QMetaObject::invokeMethod(dialog, "openOn", Q_ARG(QVariant, u"2024-05-01"_s),
                              Q_ARG(QVariant, u"2024-05-31"_s));
    QTRY_VERIFY(dialog->property("opened").toBool());
    MonthGrid *grid = gridOf(u"date-range-dialog"_s);

    click(u"month-grid-day-"_s + firstClick);
    QVERIFY(!grid->rangeComplete());
    QVERIFY(!item(u"date-range-dialog-ok"_s)->isEnabled());
    for (int i = 0; i < monthsForward; ++i)
        click(u"month-grid-next"_s);
    click(u"month-grid-day-"_s + secondClick);
    QVERIFY(grid->rangeComplete());
    click(u"date-range-dialog-ok"_s);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().at(0).toString(), first);
    QCOMPARE(spy.constFirst().at(1).toString(), last);
}

void ControlsTest::rangeOpensOrdered()
{
    // Opened on a reversed period partly outside the bounds: ordered and clamped; Enter twice on the
    // keyboard's day gives a one-day period.
    QObject *dialog = object(u"date-range-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString, QString)));
    QMetaObject::invokeMethod(dialog, "openOn", Q_ARG(QVariant, u"2101-02-01"_s),
                              Q_ARG(QVariant, u"2100-12-01"_s));
    QTRY_VERIFY(dialog->property("opened").toBool());
    MonthGrid *grid = gridOf(u"date-range-dialog"_s);
    QCOMPARE(grid->rangeFirst(), u"2100-12-01"_s);
    QCOMPARE(grid->rangeLast(), u"2100-12-31"_s);
    QCOMPARE(grid->currentDate(), u"2100-12-01"_s);

    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(m_window, Qt::Key_Left);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().at(0).toString(), u"2100-12-01"_s);
    QCOMPARE(spy.constFirst().at(1).toString(), u"2100-12-02"_s);
}

void ControlsTest::firstDayOfWeek_data()
{
    QTest::addColumn<QString>("localeName");
    for (const char *name : {"pt_PT", "en_US", "en_GB", "fi_FI", "eu_ES", "ga_IE", "nb_NO"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ControlsTest::firstDayOfWeek()
{
    QFETCH(QString, localeName);
    const QLocale locale(localeName);

    QObject *calendar = object(u"month-calendar"_s);
    calendar->setProperty("localeName", localeName);
    MonthGrid *grid = gridOf(u"month-calendar"_s);
    QCOMPARE(grid->firstDayOfWeek(), int(locale.firstDayOfWeek()));
    QCOMPARE(grid->dayNames().constFirst(),
             locale.dayName(int(locale.firstDayOfWeek()), QLocale::NarrowFormat));
    QVERIFY(grid->title().endsWith(u" 2024"_s));
    QVERIFY(grid->title().contains(locale.standaloneMonthName(5).mid(1)));

    // 1 May 2024 is a Wednesday: its column counts from the locale's first day of the week.
    const int column = (3 - int(locale.firstDayOfWeek()) + 7) % 7;
    QQuickItem *first = item(u"month-grid-day-2024-05-01"_s);
    QVERIFY(first);
    QCOMPARE(qRound(first->x() / first->width()), column);
    QCOMPARE(first->y(), 0.0);
    // Every day of the month is there, once.
    for (int day = 1; day <= 31; ++day)
        QVERIFY(item(QDate(2024, 5, day).toString(u"'month-grid-day-'yyyy-MM-dd"_s)));
    QVERIFY(!item(u"month-grid-day-2024-06-01"_s));
    QVERIFY(!item(u"month-grid-day-2024-04-30"_s));
}

void ControlsTest::calendarMoves()
{
    QObject *calendar = object(u"month-calendar"_s);
    MonthGrid *grid = gridOf(u"month-calendar"_s);
    QSignalSpy moved(calendar, SIGNAL(monthMoved(int, int)));
    QSignalSpy chosen(calendar, SIGNAL(dayChosen(QString)));
    QCOMPARE(grid->title(), u"Maio 2024"_s);

    click(u"month-grid-day-2024-05-03"_s);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.constFirst().constFirst().toString(), u"2024-05-03"_s);
    QVERIFY(item(u"month-grid-day-2024-05-03"_s)->property("marked").toBool());
    QVERIFY(!item(u"month-grid-day-2024-05-04"_s)->property("marked").toBool());
    QCOMPARE(moved.count(), 0);

    click(u"month-grid-next"_s);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.constLast(), (QVariantList {2024, 6}));
    // The keyboard stays on the calendar after a click on a day.
    click(u"month-grid-previous"_s);
    click(u"month-grid-day-2024-05-31"_s);
    QTest::keyClick(m_window, Qt::Key_Right);
    QCOMPARE(moved.constLast(), (QVariantList {2024, 6}));
    QTest::keyClick(m_window, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(moved.constLast(), (QVariantList {2025, 6}));
    QCOMPARE(moved.count(), 4);
    QCOMPARE(grid->year(), 2025);
    // The owner's year is its own: it changes only when the owner follows the move.
    QCOMPARE(calendar->property("year").toInt(), 2024);

    // The owner shows another month and selects a day: no move is reported.
    calendar->setProperty("year", 2030);
    calendar->setProperty("month", 1);
    calendar->setProperty("selectedDate", u"2030-01-15"_s);
    QTRY_COMPARE(grid->month(), 1);
    QCOMPARE(grid->year(), 2030);
    QVERIFY(item(u"month-grid-day-2030-01-15"_s)->property("selected").toBool());
    // The keyboard starts from the selected day.
    QCOMPARE(grid->currentDate(), u"2030-01-15"_s);
    QCOMPARE(moved.count(), 4);
}

void ControlsTest::yearJump()
{
    // From 1905 to 2098 through the year list: the list, a few keys and a click.
    QObject *dialog = object(u"date-dialog"_s);
    QSignalSpy spy(dialog, SIGNAL(picked(QString)));
    QVERIFY(openDate(u"1900-01-01"_s, u"2100-01-01"_s, u"1905-03-31"_s));
    MonthGrid *grid = gridOf(u"date-dialog"_s);

    click(u"month-grid-year"_s);
    QTRY_VERIFY(item(u"month-grid-years"_s));
    click(u"month-grid-year-1905"_s);
    QTRY_VERIFY(item(u"month-grid-days"_s));
    QCOMPARE(grid->year(), 1905);

    click(u"month-grid-year"_s);
    QTRY_VERIFY(item(u"month-grid-years"_s));
    QObject *years = object(u"month-grid-years"_s);
    QMetaObject::invokeMethod(years, "positionViewAtEnd");
    click(u"month-grid-year-2098"_s);
    QTRY_COMPARE(grid->year(), 2098);
    QCOMPARE(grid->month(), 3);
    QCOMPARE(grid->currentDate(), u"2098-03-31"_s);

    // The keys of the list: three years a row; Escape goes back to the days without closing.
    click(u"month-grid-year"_s);
    QTRY_VERIFY(item(u"month-grid-years"_s));
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(grid->year(), 2100);
    // 2100 ends on the first of January: the day moves into the bound.
    QCOMPARE(grid->currentDate(), u"2100-01-01"_s);
    click(u"month-grid-year"_s);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(item(u"month-grid-days"_s));
    QVERIFY(dialog->property("visible").toBool());
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.constFirst().constFirst().toString(), u"2100-01-01"_s);
}

BALIMOR_TEST_CLASS(ControlsTest)
// The month grid keeps the list-model contract as it opens, pages, is bounded and marked, and takes a range.
void ControlsTest::gridModelContract()
{
    MonthGrid grid;
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setLocaleName(u"fi_FI"_s);
    grid.openOn(u"2024-02-10"_s);
    QCOMPARE(grid.rowCount(), 42);
    grid.nextMonth();
    grid.setMinimumDate(u"2024-03-05"_s);
    grid.setMarkedDates({u"2024-03-07"_s});
    grid.setRangeMode(true);
    grid.openOnRange(u"2024-03-06"_s, u"2024-03-09"_s);
    QVERIFY(grid.choose(u"2024-03-12"_s));
    grid.jumpToYear(2030);
    QCOMPARE(grid.year(), 2030);
    QCOMPARE(grid.rowCount(), 42);
}

#include "tst_controls.moc"
