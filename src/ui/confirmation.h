#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

#include <coroutine>
#include <memory>

// A question a screen asks before it acts ("send this request?"). The screen awaits ask(); its view shows
// a ConfirmDialog bound to this object, which answers. Only the yes button says yes: closing the dialog any
// other way, a newer question, or the screen going away answers no.
class Confirmation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that asks")
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString yesText READ yesText NOTIFY changed)
    Q_PROPERTY(QString noText READ noText NOTIFY changed)

public:
    explicit Confirmation(QObject *parent = nullptr);
    ~Confirmation() override;

    bool asking() const { return m_asking; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString yesText() const { return m_yes; }
    QString noText() const { return m_no; }

    // Resolves with the answer. The caller checks that it is still alive before touching itself.
    QCoro::Task<bool> ask(QString title, QString text, QString yesText, QString noText);
    Q_INVOKABLE void answer(bool yes);

signals:
    void changed();

private:
    // The asker of the open question, resumed once it is answered.
    struct Waiter
    {
        std::coroutine_handle<> asker;
        bool answered = false;
        bool yes = false;
    };

    bool m_asking = false;
    std::shared_ptr<Waiter> m_waiter;
    QString m_title;
    QString m_text;
    QString m_yes;
    QString m_no;
};
