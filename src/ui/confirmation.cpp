#include "ui/confirmation.h"

#include <QCoreApplication>

Confirmation::Confirmation(QObject *parent)
    : QObject(parent)
{
}

Confirmation::~Confirmation()
{
    answer(false);
}

QCoro::Task<bool> Confirmation::ask(QString title, QString text, QString yesText, QString noText)
{
    answer(false); // an open question is dropped: its asker hears no
    auto waiter = std::make_shared<Waiter>();
    m_waiter = waiter;
    m_title = std::move(title);
    m_text = std::move(text);
    m_yes = std::move(yesText);
    m_no = std::move(noText);
    m_asking = true;
    emit changed();

    struct Awaiter
    {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->answered; }
        void await_suspend(std::coroutine_handle<> asker) noexcept { waiter->asker = asker; }
        bool await_resume() const noexcept { return waiter->yes; }
    };
    // Awaited by name: GCC 12 destroys a braced temporary awaiter twice, which would let go of the
    // waiter once too often.
    Awaiter awaiter {waiter};
    co_return co_await awaiter;
}

void Confirmation::answer(bool yes)
{
    if (!m_waiter)
        return;
    const std::shared_ptr<Waiter> waiter = std::move(m_waiter);
    m_waiter.reset();
    m_asking = false;
    waiter->answered = true;
    waiter->yes = yes;
    // The asker goes on from the event loop, not from inside the dialog's handler or this object's
    // destructor; it checks that its screen is still there.
    if (waiter->asker) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter->asker.resume(); }, Qt::QueuedConnection);
    }
    emit changed();
}
