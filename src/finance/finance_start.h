#pragma once

#include <QDate>

// The default first day of a finance search: today's day of the month, three months back for the
// statement and two years back for the outstanding documents, kept within the shorter month.
QDate financeStart(QDate today, bool debt);
