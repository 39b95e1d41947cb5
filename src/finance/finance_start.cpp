#include "finance/finance_start.h"

QDate financeStart(QDate today, bool debt)
{
    const QDate anchor = debt ? QDate(today.year() - 2, today.month(), 1)
                              : QDate(today.year(), today.month(), 1).addMonths(-3);
    return QDate(anchor.year(), anchor.month(), qMin(today.day(), anchor.daysInMonth()));
}
