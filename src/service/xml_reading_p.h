#pragma once

// Walking parsed replies: shared by the reply readers of the service layer. Every walk is iterative, so
// a deeply nested reply cannot exhaust the stack.

#include <QString>
#include <QStringView>

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace XmlReading {

// The name without its namespace prefix: the part after the first ":" when one appears after the first
// character.
inline std::string_view localName(const char *qualified)
{
    const char *colon = qualified[0] ? std::strchr(qualified + 1, ':') : nullptr;
    return colon ? std::string_view(colon + 1) : std::string_view(qualified);
}

inline bool hasChildElements(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// Calls visit for every element beneath root in document order. A visitor returning bool stops the walk
// by returning true.
template<typename Visit> void forEachElement(pugi::xml_node root, Visit &&visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            if constexpr (std::is_same_v<std::invoke_result_t<Visit, pugi::xml_node>, bool>) {
                if (visit(node))
                    return;
            } else {
                visit(node);
            }
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == root)
                return;
        }
        node = node.next_sibling();
    }
}

// The first element named name (local name); the first one without child elements when there is one.
inline pugi::xml_node firstByName(pugi::xml_node root, const QByteArray &name)
{
    const std::string_view target(name.constData(), size_t(name.size()));
    pugi::xml_node first;
    pugi::xml_node leaf;
    forEachElement(root, [&](pugi::xml_node element) {
        if (localName(element.name()) != target)
            return false;
        if (!first)
            first = element;
        if (!hasChildElements(element)) {
            leaf = element;
            return true;
        }
        return false;
    });
    return leaf ? leaf : first;
}

inline bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// UTF-8 text to a QString without the whitespace at either end (QString::trimmed's notion of it).
inline QString trimmedString(const char *begin, size_t size)
{
    const char *end = begin + size;
    while (begin < end && isAsciiSpace(*begin))
        ++begin;
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    QString text = QString::fromUtf8(begin, qsizetype(end - begin));
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        text = text.trimmed();
    return text;
}

// The text content of an element (all text and CDATA beneath it, in document order), trimmed.
inline QString trimmedText(pugi::xml_node element)
{
    const pugi::xml_node first = element.first_child();
    if (!first)
        return {};
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        const char *text = first.value();
        return trimmedString(text, std::strlen(text));
    }
    std::string all;
    pugi::xml_node node = first;
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            all += node.value();
        } else if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == element)
                return trimmedString(all.data(), all.size());
        }
        node = node.next_sibling();
    }
    return trimmedString(all.data(), all.size());
}

// Five groups of 8-4-4-4-12 hexadecimal digits joined by "-".
inline bool isSessionIdentifier(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

} // namespace XmlReading
