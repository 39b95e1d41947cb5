#pragma once

#include "core/text_map.h"

#include <QByteArray>
#include <QStringView>

// Pieces shared by the requests sent to the service (internal to the service clients).
namespace SoapEnvelope {

// The request number: the local clock's microseconds since 1970, so that ComId differs between requests.
qint64 requestNumberNow();

// The Mob and SX envelopes differ only in the operation element, the prefix of ComId, a constant prefix of
// the action, and whether the line feed before the end of the job stands inside "xml" or after "job".
struct Shape
{
    QStringView operation;
    QStringView comIdPrefix;
    QStringView actionPrefix;
    bool feedInsideXml;
};

// The request body: escaped session, action and values; parameter names written as they are.
QByteArray build(const Shape &shape, QStringView session, QStringView action, const TextMap &parameters,
                 qint64 requestNumber);

} // namespace SoapEnvelope
