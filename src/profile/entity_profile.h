#pragma once

#include "core/text_map.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <pugixml.hpp>

// The company profile as the service sends it, and the proposal of changes the client sends back.
// Texts stay exactly as the reply holds them.

// An element built for sending: either it holds one text node (possibly empty) or child elements.
struct XmlElement
{
    QString name;
    std::optional<QString> text; // set: the element's only content is this character data
    QList<XmlElement> children;

    // Compact XML: no whitespace between elements, texts escaped as the wire format escapes them, an
    // element without any child node in its short form (<Contacts/>).
    QString toXml() const;
};

// All character data below `node`, in document order (untrimmed).
QString profileTextContent(const pugi::xml_node &node);
// The text content (untrimmed) of the first direct child element of `element` named `name`.
QString profileValue(const pugi::xml_node &element, QStringView name);
// True for exactly "1", or for "true" in any letter case; " 1" and the empty text are false.
bool profileFlag(QStringView text);
// A new element `name` whose only content is `text`.
XmlElement profileElement(const QString &name, const QString &text);

struct EntityAddress
{
    // The six fields of an address, in this order, with their longest allowed values.
    static constexpr std::array<const char16_t *, 6> fieldKeys {
        u"Morada1", u"Numero", u"Morada2", u"Localidade", u"Codigo_Postal", u"Descricao_Postal"};
    static constexpr std::array<int, 6> fieldLimits {80, 50, 80, 60, 10, 60};
    static int maxLength(QStringView fieldKey);

    QString id;
    QString version;
    bool editable = false;
    TextMap fields; // exactly the six keys, in order

    static EntityAddress fromXml(const pugi::xml_node &element);
};

struct EntityContactNumber
{
    QString type; // "Tel", "Movel", "E_Mail" ...: identifies the number within its contact
    QString kind; // "phone" or "email"
    QString version;
    QString value;
    QString extension;

    bool isEmail() const { return kind == u"email"; }
    static EntityContactNumber fromXml(const pugi::xml_node &element);
};

struct EntityContact
{
    QString id;
    QString version;
    QString name;
    bool editable = false;
    QList<EntityContactNumber> numbers;

    // Whether more than one of the contact's numbers has this type. The service names a number by its
    // type, so a proposal could not say which of them changed: such numbers are read-only and never
    // proposed.
    bool typeShared(const QString &type) const;
    // The type part of the input keys of the number at `index`: its type, followed by "#2", "#3" ... for
    // the later numbers of a shared type, so that two such numbers never share an input.
    QString keyType(qsizetype index) const;

    static EntityContact fromXml(const pugi::xml_node &element);
};

struct EntityProfile
{
    QString name;
    bool editable = false;
    bool pending = false;
    QList<EntityAddress> addresses;
    QList<EntityContact> contacts;

    // Whether the address (contact) at this position is told apart from the others of its kind by its Id.
    // The service names an item by its Id, so a proposal could not say which of several items sharing one
    // (or sharing none) changed: such items are read-only and never proposed.
    bool addressIdentified(qsizetype index) const;
    bool contactIdentified(qsizetype index) const;
};

// Keys of the profile screen's inputs.
namespace ProfileInput {
inline QString address(const QString &id, QStringView field)
{
    return QStringLiteral("a:") + id + u':' + field.toString();
}
inline QString contactName(const QString &id)
{
    return QStringLiteral("c:") + id + QStringLiteral(":name");
}
inline QString numberValue(const QString &contactId, const QString &type)
{
    return QStringLiteral("n:") + contactId + u':' + type + QStringLiteral(":value");
}
inline QString numberExtension(const QString &contactId, const QString &type)
{
    return QStringLiteral("n:") + contactId + u':' + type + QStringLiteral(":extension");
}
// The inputs of an item that its Id does not tell apart are keyed by the item's position instead: "a#",
// "c#" or "n#" (address, contact, contact's number) and the position, then ":" and the rest of the key as
// above. No Id can make such a key, so these inputs are never shared.
inline QString byPosition(QChar kind, qsizetype position, const QString &rest)
{
    return QString(kind) + u'#' + QString::number(position) + u':' + rest;
}
} // namespace ProfileInput

// The proposal of changes: <Profile><Addresses>…</Addresses><Contacts>…</Contacts></Profile> with the
// editable addresses and contacts whose trimmed inputs differ from the profile. A missing input counts
// as the empty text. Items their Id does not tell apart and numbers of a shared type are left out.
XmlElement profileProposal(const EntityProfile &profile, const QHash<QString, QString> &inputs);

// True when the proposal holds no address and no contact.
bool proposalIsEmpty(const XmlElement &proposal);
