#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The guided tour of the partner functions in five steps. Each step names the menu entries it covers
// (with their icons) and explains them; the shell gives the labels its own menu shows for three of them.
class HelpPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY textsChanged)
    // Labels by feature key that replace the client texts ("assigned", "scheduled", "request").
    Q_PROPERTY(QVariantMap labels READ labels WRITE setLabels NOTIFY textsChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool last READ last NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString previousText READ previousText NOTIFY textsChanged)
    // "next" on steps 0 to 3, "finish" on the last.
    Q_PROPERTY(QString nextText READ nextText NOTIFY stepChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stepChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY stepChanged)
    // The step selector's entries: "4. Conta Corrente / Documentos em Dívida".
    Q_PROPERTY(QStringList sections READ sections NOTIFY textsChanged)
    // The current step's features: {key, icon, label}.
    Q_PROPERTY(QVariantList features READ features NOTIFY stepChanged)
    // The current step's text: its heading line and its paragraphs.
    Q_PROPERTY(QString heading READ heading NOTIFY stepChanged)
    Q_PROPERTY(QStringList paragraphs READ paragraphs NOTIFY stepChanged)
    // The last step lists the keyboard shortcuts under this heading: {keys, text} each, in the keyboard's
    // words of the language ("Strg+F"); empty on the other steps.
    Q_PROPERTY(QString shortcutsHeading READ shortcutsHeading NOTIFY textsChanged)
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY stepChanged)

public:
    static constexpr int stepCount = 5;

    explicit HelpPage(QObject *parent = nullptr);

    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QVariantMap labels() const { return m_labels; }
    void setLabels(const QVariantMap &labels);
    int step() const { return m_step; }
    bool last() const { return m_step == stepCount - 1; }
    QString title() const;
    QString previousText() const;
    QString nextText() const;
    QString progressText() const;
    qreal progress() const { return qreal(m_step + 1) / stepCount; }
    QStringList sections() const;
    QVariantList features() const;
    QString heading() const;
    QStringList paragraphs() const;

    // The label of a feature: the given one, else the client text of its key.
    QString featureLabel(const QString &key) const;
    // The feature keys of a step.
    static QStringList featureKeys(int step);

    QString shortcutsHeading() const;
    QVariantList shortcuts() const;

    Q_INVOKABLE void previous();
    // Forward one step; on the last step the tour is finished.
    Q_INVOKABLE void next();
    Q_INVOKABLE void jump(int step);

signals:
    void textsChanged();
    void stepChanged();
    void finished();

private:
    void changeStep(int step);

    QString m_language = QStringLiteral("PT");
    QVariantMap m_labels;
    int m_step = 0;
};
