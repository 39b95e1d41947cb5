// The transport history's list area with 30,000 rows: scrolling it from end to end creates items only for
// the rows in view, as a table and as cards; resizing it between the two keeps nothing more each time.

#include "app/app_window.h"
#include "test_registry.h"
#include "transports/transport_history_page.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class TransportHistoryViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }
    void delegatesOnlyInView_data();
    void delegatesOnlyInView();
    void resizingKeepsNothing();
    void cleanup() { m_made.reset(); }

private:
    // Shows the page's view in a window this wide, until its list holds rowCount rows (m_window, m_list).
    void show(TransportHistoryPage &page, int width, int rowCount);

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_made;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_list = nullptr;
};

void TransportHistoryViewTest::show(TransportHistoryPage &page, int width, int rowCount)
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport Balimor\n"
                      "Window { property TransportHistoryPage page; width: "
                          + QByteArray::number(width)
                          + "; height: 800; visible: true\n"
                            " TransportHistoryView { anchors.fill: parent; screen: page } }",
                      QUrl());
    m_made.reset(
        component.createWithInitialProperties({{QStringLiteral("page"), QVariant::fromValue(&page)}}));
    m_window = qobject_cast<QQuickWindow *>(m_made.get());
    QVERIFY2(m_window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The list is made by the view's layout (a Repeater), so it is found in the window's items.
    QTRY_VERIFY(
        (m_list = AppWindow::objectsOf<QQuickItem>(m_window, QStringLiteral("history-list")).value(0)));
    QTRY_COMPARE(m_list->property("count").toInt(), rowCount);
}

void TransportHistoryViewTest::delegatesOnlyInView_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("table") << 1000;
    QTest::newRow("cards") << 600;
}

void TransportHistoryViewTest::delegatesOnlyInView()
{
    QFETCH(int, width);
    constexpr int rowCount = 30000;
    TransportHistoryPage page;
    page.configure({{}, false, QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, {}, {}});
    Rows rows;
    for (int i = 0; i < rowCount; ++i) {
        rows.append({{"Agenda", QString::number(100000 + i)},
                     {"Estado", "F"},
                     {"Cidade_Origem", "Porto"},
                     {"Pais_Origem", "PT"},
                     {"Cidade_Destino", "Vigo"},
                     {"Chave", "AA-00-BB"}});
    }
    page.takeRows(std::move(rows));

    show(page, width, rowCount);
    if (QTest::currentTestFailed())
        return;
    QQuickItem *list = m_list;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    const auto alive = [&] {
        int n = 0;
        for (QQuickItem *child : content->childItems())
            n += child->objectName().startsWith(u"history-row-");
        return n;
    };
    int most = 0;
    QString last;
    // Through the whole list in jumps, then to its end.
    for (int step = 0; step <= 20; ++step) {
        const qreal height = list->property("contentHeight").toReal();
        list->setProperty("contentY", (height - list->height()) * step / 20);
        QTest::qWait(5);
        most = std::max(most, alive());
    }
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTest::qWait(20);
    for (QQuickItem *child : content->childItems()) {
        if (child->isVisible() && child->objectName().startsWith(u"history-row-"))
            last = std::max(last, child->objectName(), [](const QString &a, const QString &b) {
                return a.mid(12).toInt() < b.mid(12).toInt();
            });
    }
    QCOMPARE(last, QStringLiteral("history-row-%1").arg(rowCount - 1));
    QVERIFY2(most > 0 && most < 100, qPrintable(QString::number(most)));
}

// A window widened and narrowed across the table's width all day (a user arranging windows) turns the list
// between table and cards each time; what the list holds for its header and footer stays the same.
void TransportHistoryViewTest::resizingKeepsNothing()
{
    TransportHistoryPage page;
    page.configure({{}, false, QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, {}, {}});
    Rows rows;
    for (int i = 0; i < 50; ++i)
        rows.append({{"Agenda", QString::number(100000 + i)}, {"Estado", "F"}, {"Cidade_Origem", "Porto"}});
    page.takeRows(std::move(rows));

    show(page, 1000, 50);
    if (QTest::currentTestFailed())
        return;
    QQuickItem *list = m_list;
    QQuickWindow *window = m_window;
    const auto kept = [&] { return list->findChildren<QQmlComponent *>(Qt::FindDirectChildrenOnly).size(); };
    const auto wide = [&] { return list->property("headerItem").value<QQuickItem *>() != nullptr; };
    QTRY_VERIFY(wide());
    const qsizetype before = kept();
    QVERIFY(before > 0);
    for (int i = 0; i < 20; ++i) {
        window->setWidth(600);
        QTRY_VERIFY(!wide());
        window->setWidth(1000);
        QTRY_VERIFY(wide());
    }
    QCOMPARE(kept(), before);
}

BALIMOR_TEST_CLASS(TransportHistoryViewTest)
#include "tst_transport_history_view.moc"
