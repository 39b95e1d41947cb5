#pragma once

#include "core/text_map.h"

#include <QString>

// The rules every part of the program reads a session map by.

// The session's language code: its "Lingua" reduced by languageCode, "PT" when the session has none.
QString sessionLanguage(const SessionMap &session);

// Whether the session may see the billing (finance) functions: its "Level" is exactly "7"; a session
// without the key never may.
bool financeAllowed(const SessionMap &session);
