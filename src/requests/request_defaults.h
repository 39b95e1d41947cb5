#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The day after `day`, moved on past Saturday and Sunday (public holidays are not considered).
QDate nextWorkingDay(QDate day);
// The same day at 00:00 local time.
QDateTime nextWorkingDay(const QDateTime &day);

// A fresh request key: a version-4 UUID from the system's cryptographically secure random source,
// lower-case hexadecimal grouped 8-4-4-4-12.
QString partnerRequestId();
