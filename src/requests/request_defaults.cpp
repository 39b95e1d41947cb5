#include "requests/request_defaults.h"

#include <QRandomGenerator>

#include <array>

QDate nextWorkingDay(QDate day)
{
    QDate next = day.addDays(1);
    while (next.dayOfWeek() == Qt::Saturday || next.dayOfWeek() == Qt::Sunday)
        next = next.addDays(1);
    return next;
}

QDateTime nextWorkingDay(const QDateTime &day)
{
    return nextWorkingDay(day.toLocalTime().date()).startOfDay();
}

QString partnerRequestId()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    std::array<quint8, 16> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = quint8(words[i / 4] >> (8 * (i % 4)));
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    static constexpr char hex[] = "0123456789abcdef";
    QString id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += QLatin1Char('-');
        id += QLatin1Char(hex[bytes[i] >> 4]);
        id += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return id;
}
