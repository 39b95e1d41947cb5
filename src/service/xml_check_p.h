#pragma once

// Whether a reply is one well-formed XML document. The XML reader builds its tree quickly but lets
// through much that is not XML (a bare "&", an undeclared entity, "]]>" in text, control characters,
// references to characters XML does not have, duplicate attributes, text after the document element ...).
// A reply is therefore checked in two steps around the parse: the bytes while they are copied into the
// reader's buffer (characters, references, comments, CDATA sections, processing instructions and the
// XML declaration), then the tree the reader built (names, attributes, what lies beside the document
// element). Together with the reader's own checks of tags, nesting and attribute syntax, and the refusal
// of a document type declaration, this is the well-formedness of XML 1.0.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <pugixml.hpp>

namespace XmlCheck {

// Parses size bytes of UTF-8 (a byte-order mark at the start is skipped) with the reader's options once
// they passed both checks: null, with error saying why, when they are not one well-formed XML document.
std::shared_ptr<pugi::xml_document> parse(QByteArrayView utf8, unsigned options, QString *error = nullptr);

} // namespace XmlCheck
