#pragma once

#include "core/text_map.h"

// Option rows of the catalogues ("pais", "estado", "cidade", "carga"), as read from a Combos reply:
// "Codigo" and the fields that follow it. Users store and send the code and show the description.
namespace OptionRows {

// The code to store and send.
inline QString code(const Row &option)
{
    return option.value(u"Codigo");
}

// The text to show: "Descricao", or the code when the row has no description.
inline QString label(const Row &option)
{
    return option.contains(u"Descricao") ? option.value(u"Descricao") : option.value(u"Codigo");
}

// The option whose code is `code`, or nullptr; a choice shows a code only when an option has it.
inline const Row *find(const Rows &options, QStringView code)
{
    for (const Row &option : options) {
        if (option.value(u"Codigo") == code)
            return &option;
    }
    return nullptr;
}

} // namespace OptionRows
