// The country label: which codes become a flag, what stands in for a missing one, and that the label
// shrinks rather than widen its row.

#include "test_registry.h"
#include "ui/country_flags.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class CountryLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void codes_data();
    void codes();
    void shrinksInsteadOfWidening();
    void wrapsWhenAllowed();

private:
    std::unique_ptr<QQuickWindow> make(const QString &code, const QString &text, qreal rowWidth = -1);
    QQmlEngine m_engine;
};

void CountryLabelTest::initTestCase()
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
}

std::unique_ptr<QQuickWindow> CountryLabelTest::make(const QString &code, const QString &text, qreal rowWidth)
{
    // Layouts are laid out only in a window.
    QQmlComponent component(&m_engine);
    const QByteArray width = rowWidth < 0 ? QByteArray() : "width: " + QByteArray::number(rowWidth) + ";";
    component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Balimor\n"
                      "Window { width: 800; height: 100; visible: true\n"
                      " RowLayout { objectName: 'row'; "
                          + width
                          + " spacing: 0\n"
                            " CountryLabel { objectName: 'label'; Layout.fillWidth: true;"
                            " Layout.maximumWidth: implicitWidth } } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        qWarning() << component.errors();
        return window;
    }
    QObject *label = window->findChild<QObject *>(QStringLiteral("label"));
    label->setProperty("code", code);
    label->setProperty("text", text);
    if (!QTest::qWaitForWindowExposed(window.get()))
        window.reset();
    else
        QTest::qWait(20);
    return window;
}

void CountryLabelTest::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("flag"); // the flag's address, or empty
    QTest::addColumn<QString>("shownCode"); // the code shown in its place, or empty

    QTest::newRow("code with a flag") << "PT"
                                      << "qrc:/assets/flags/pt.png"
                                      << "";
    QTest::newRow("lower case") << "es"
                                << "qrc:/assets/flags/es.png"
                                << "";
    QTest::newRow("blanks around") << " FR "
                                   << "qrc:/assets/flags/fr.png"
                                   << "";
    QTest::newRow("two letters without a flag") << "ZZ"
                                                << ""
                                                << "ZZ";
    QTest::newRow("three letters") << "PRT"
                                   << ""
                                   << "PRT";
    QTest::newRow("a path") << "../x"
                            << ""
                            << "../x";
    QTest::newRow("letters outside ASCII") << QStringLiteral("ÇA") << "" << QStringLiteral("ÇA");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void CountryLabelTest::codes()
{
    QFETCH(QString, code);
    QFETCH(QString, flag);
    QFETCH(QString, shownCode);
    QCOMPARE(CountryFlags::flagSource(code), flag);

    const auto row = make(code, QStringLiteral("Porto"));
    QVERIFY(row);
    auto *image = row->findChild<QQuickItem *>(QStringLiteral("country-flag"));
    auto *codeText = row->findChild<QQuickItem *>(QStringLiteral("country-code"));
    auto *text = row->findChild<QQuickItem *>(QStringLiteral("country-text"));
    QVERIFY(image && codeText && text);
    QCOMPARE(image->isVisible(), !flag.isEmpty());
    if (!flag.isEmpty()) {
        QCOMPARE(image->property("source").toUrl(), QUrl(flag));
        QCOMPARE(image->width(), 20.0);
        QCOMPARE(image->height(), 14.0);
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready: the flag is embedded
        QCOMPARE(text->x(), 27.0); // 20 and a gap of 7
    }
    QCOMPARE(codeText->isVisible(), !shownCode.isEmpty());
    if (!shownCode.isEmpty()) {
        QCOMPARE(codeText->property("text").toString(), shownCode);
        QCOMPARE(codeText->property("font").value<QFont>().pixelSize(), 11);
        QCOMPARE(text->x(), codeText->width() + 7);
    }
    if (code.trimmed().isEmpty())
        QCOMPARE(text->x(), 0.0); // the label alone
    QCOMPARE(text->property("text").toString(), QStringLiteral("Porto"));
}

void CountryLabelTest::shrinksInsteadOfWidening()
{
    const QString longName = QStringLiteral("Vila Nova de Famalicão, Braga, Portugal");
    const auto free = make(QStringLiteral("PT"), longName);
    QVERIFY(free);
    auto *freeLabel = free->findChild<QQuickItem *>(QStringLiteral("label"));
    const qreal natural = freeLabel->implicitWidth();
    QVERIFY(natural > 27);

    const auto narrow = make(QStringLiteral("PT"), longName, 120);
    QVERIFY(narrow);
    auto *label = narrow->findChild<QQuickItem *>(QStringLiteral("label"));
    auto *text = narrow->findChild<QQuickItem *>(QStringLiteral("country-text"));
    QTRY_COMPARE(label->width(), 120.0);
    QCOMPARE(narrow->findChild<QQuickItem *>(QStringLiteral("row"))->width(), 120.0);
    QVERIFY(text->property("truncated").toBool());

    // With room to spare it stays as narrow as its content.
    const auto wide = make(QStringLiteral("PT"), QStringLiteral("Porto"), 600);
    auto *short_ = wide->findChild<QQuickItem *>(QStringLiteral("label"));
    QTRY_VERIFY(short_->width() < 200);
    QVERIFY(!wide->findChild<QQuickItem *>(QStringLiteral("country-text"))->property("truncated").toBool());
}

// Allowed a second line, a long name wraps instead of eliding; the flag stays beside the first line and
// the label grows to hold both.
void CountryLabelTest::wrapsWhenAllowed()
{
    const QString longName = QStringLiteral("Vila Nova de Famalicão");
    const auto oneLine = make(QStringLiteral("PT"), longName, 120);
    QVERIFY(oneLine);
    auto *oneLabel = oneLine->findChild<QQuickItem *>(QStringLiteral("label"));
    QTRY_COMPARE(oneLabel->width(), 120.0);
    const qreal lineHeight = oneLabel->height();

    const auto twoLines = make(QStringLiteral("PT"), longName, 120);
    QVERIFY(twoLines);
    auto *label = twoLines->findChild<QQuickItem *>(QStringLiteral("label"));
    label->setProperty("maximumLineCount", 2);
    auto *text = twoLines->findChild<QQuickItem *>(QStringLiteral("country-text"));
    auto *flag = twoLines->findChild<QQuickItem *>(QStringLiteral("country-flag"));
    QTRY_COMPARE(text->property("lineCount").toInt(), 2);
    QVERIFY(!text->property("truncated").toBool());
    QTRY_VERIFY(label->implicitHeight() > 1.5 * lineHeight);
    // The flag's middle is the first line's, above the middle of the two lines.
    const qreal flagMiddle = flag->y() + flag->height() / 2;
    QVERIFY2(qAbs(flagMiddle - (text->y() + text->height() / 4)) <= 1,
             qPrintable(QString::number(flagMiddle)));

    // Three lines' worth still ends in an ellipsis on the second.
    label->setProperty("text", longName + QStringLiteral(", Braga, Portugal, Península Ibérica"));
    QTRY_VERIFY(text->property("truncated").toBool());
    QCOMPARE(text->property("lineCount").toInt(), 2);
}

BALIMOR_TEST_CLASS(CountryLabelTest)
#include "tst_country_label.moc"
