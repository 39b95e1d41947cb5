#pragma once

#include <QString>

class RequestTexts;

// The number of freights of a request: one or two digits, 1 to 99.
namespace FreightCount {

// The input filter: the new text when it is empty or one or two ASCII digits, else the text before the
// edit.
QString inputFormatter(const QString &oldText, const QString &newText);

// The message for a typed or stored count, or the empty text when it is valid.
QString validate(const QString &text, const RequestTexts &texts);

} // namespace FreightCount
