#pragma once

#include "core/text_map.h"

#include <QUrl>

// The HTTPS address of a printable document on the report server, checked and built from the pieces
// of a print or invoice reply plus "Codigo_Lingua". Fails with FormatFailure.
QUrl documentPrintUri(const TextMap &fields);

// The locale tag that a print link carries for a language code ("pt-PT" for anything unlisted).
QString financeLocale(QStringView code);
