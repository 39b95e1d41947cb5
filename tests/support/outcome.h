#pragma once

#include "core/failures.h"
#include "task_wait.h"

#include <QString>

// A task's outcome as text, for tables of cases: "ok" on success, otherwise the failure's kind and message
// ("general: O serviço ...", "format: Partner operation not confirmed", "denied", "timeout", ...).
namespace Support {

QString describe(std::exception_ptr failure);

template<typename T> QString outcome(QCoro::Task<T> &&task)
{
    try {
        wait(std::move(task));
        return QStringLiteral("ok");
    } catch (...) {
        return describe(std::current_exception());
    }
}

} // namespace Support

#include "core/text_map.h"

#include <QTest>

// Lets QCOMPARE print rows and session maps.
inline char *toString(const TextMap &map)
{
    QStringList parts;
    for (const auto &[key, value] : map)
        parts.append(key + u'=' + value);
    return QTest::toString(u'{' + parts.join(u", ") + u'}');
}
