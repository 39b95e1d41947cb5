#pragma once

// Whether a reply is one well-formed XML document. The XML reader builds its tree quickly but lets
// through much that is not XML (a bare "&", an undeclared entity, "]]>" in text, control characters,
// references to characters XML does not have, duplicate attributes, text after the document element ...).
// A reply is therefore checked in two steps around the parse: the bytes while they are copied into the
// reader's buffer (characters, references, comments, CDATA sections, processing instructions and the
// XML declaration), then the tree the reader built (names, attributes, what lies beside the document
// element). Together with the reader's own checks of tags, nesting and attribute syntax, and the refusal
// of a document type declaration, this is the well-formedness of XML 1.0.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <pugixml.hpp>

namespace XmlCheck {

// Parses size bytes of UTF-8 (a byte-order mark at the start is skipped) with the reader's options once
// they passed both checks: null, with error saying why, when they are not one well-formed XML document.
std::shared_ptr<pugi::xml_document> parse(QByteArrayView utf8, unsigned options, QString *error = nullptr);

// The byte pass looks at the bytes in blocks, as wide as the processor allows: the widths it can use on
// this one, widest first (32 with AVX2, 16 with SSE2); parse takes the first. parseWithBlocks checks with
// blocks of blockWidth bytes, or byte by byte with any other width, so that tests can cover each.
QList<int> blockWidths();
std::shared_ptr<pugi::xml_document> parseWithBlocks(QByteArrayView utf8, unsigned options, int blockWidth,
                                                    QString *error = nullptr);

// As parse, but the reader parses the bytes where they are, without a copy: the document keeps them, as
// its texts lie in them. The same verdict and reason as parse for the same bytes.
std::shared_ptr<pugi::xml_document> parseInPlace(QByteArray utf8, unsigned options, QString *error = nullptr);
std::shared_ptr<pugi::xml_document> parseInPlaceWithBlocks(QByteArray utf8, unsigned options, int blockWidth,
                                                           QString *error = nullptr);

// Gives the memory of a large document parsed in place back to the system up to position, one of its
// texts: for a reader that walks the document once in order and reads nothing before position again
// (what lies there then reads as NULs). Does nothing for any other document.
void releaseBefore(const std::shared_ptr<const pugi::xml_document> &document, const char *position);
// Lets go of a document; when it was the last holder of a large one, the memory its nodes took goes back
// to the system.
void dropDocument(std::shared_ptr<const pugi::xml_document> &document);

} // namespace XmlCheck
