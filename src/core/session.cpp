#include "core/session.h"

#include "core/language_code.h"

QString sessionLanguage(const SessionMap &session)
{
    // languageCode reads an empty "Lingua" as "PT" too.
    return languageCode(session.value(u"Lingua"));
}

bool financeAllowed(const SessionMap &session)
{
    return session.contains(u"Level") && session.value(u"Level") == u"7";
}
