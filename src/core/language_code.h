#pragma once

#include <QString>
#include <QStringView>

// Any language text (a tag such as "pt-PT" or "pt_pt", a code such as "GB") reduced to its two-letter code;
// the empty text reads as "PT".
QString languageCode(QStringView text);
