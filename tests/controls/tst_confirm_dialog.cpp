// The confirm dialog: only its yes button says yes; every other way of closing it, a newer question and
// the asker going away say no.

#include "test_registry.h"
#include "ui/confirmation.h"

#include <QCoro/QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Starts a question and keeps its answer once it comes.
struct Asked
{
    std::optional<bool> answer;
    void start(Confirmation &c)
    {
        [](Confirmation &c, Asked *self) -> QCoro::Task<> {
            self->answer = co_await c.ask(QStringLiteral("Enviar?"), QStringLiteral("O pedido segue."),
                                          QStringLiteral("Sim"), QStringLiteral("Não"));
        }(c, this);
    }
};

} // namespace

class ConfirmDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void newerQuestionAndDestructionSayNo();

private:
    QQmlEngine m_engine;
};

void ConfirmDialogTest::initTestCase()
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
}

void ConfirmDialogTest::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes button") << "yes" << true;
    QTest::newRow("no button") << "no" << false;
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("click outside") << "outside" << false;
    QTest::newRow("enter") << "enter" << true;
}

void ConfirmDialogTest::answers()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Balimor\n"
                      "ApplicationWindow { width: 800; height: 600; visible: true\n"
                      " property alias dialog: d\n ConfirmDialog { id: d; identity: 'ask' } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Confirmation confirmation;
    QObject *dialog = window->property("dialog").value<QObject *>();
    dialog->setProperty("confirmation", QVariant::fromValue(&confirmation));

    Asked asked;
    asked.start(confirmation);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Enviar?"));
    QVERIFY(!asked.answer);

    auto press = [&](const QString &name) {
        auto *button = window->contentItem()->window()->findChild<QQuickItem *>(name);
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    if (how == u"yes")
        press(QStringLiteral("ask-yes"));
    else if (how == u"no")
        press(QStringLiteral("ask-no"));
    else if (how == u"escape")
        QTest::keyClick(window.get(), Qt::Key_Escape);
    else if (how == u"enter")
        QTest::keyClick(window.get(), Qt::Key_Return);
    else
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(asked.answer.has_value());
    QCOMPARE(*asked.answer, yes);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!confirmation.asking());
}

void ConfirmDialogTest::newerQuestionAndDestructionSayNo()
{
    auto confirmation = std::make_unique<Confirmation>();
    Asked first;
    Asked second;
    first.start(*confirmation);
    QVERIFY(confirmation->asking());
    second.start(*confirmation);
    QTRY_COMPARE(first.answer, std::optional(false));
    QVERIFY(!second.answer);
    QVERIFY(confirmation->asking());
    confirmation.reset();
    QTRY_COMPARE(second.answer, std::optional(false));
}

BALIMOR_TEST_CLASS(ConfirmDialogTest)
#include "tst_confirm_dialog.moc"
