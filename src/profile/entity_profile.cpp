#include "profile/entity_profile.h"

#include "service/soap_client.h"
#include "service/xml_reading_p.h"

#include <algorithm>

QString profileTextContent(const pugi::xml_node &node)
{
    // Walked without recursion: a deeply nested reply cannot exhaust the stack.
    return QString::fromStdString(XmlReading::textContent(node));
}

namespace {

// The local name of an element: the part after the prefix, if any.
QStringView localName(const char *name, QString &storage)
{
    storage = QString::fromUtf8(name);
    const qsizetype colon = storage.indexOf(u':');
    return colon > 0 ? QStringView(storage).mid(colon + 1) : QStringView(storage);
}

// Direct children of `element` named `name`, in order.
QList<pugi::xml_node> children(const pugi::xml_node &element, QStringView name)
{
    QList<pugi::xml_node> out;
    QString storage;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element && localName(child.name(), storage) == name)
            out.append(child);
    }
    return out;
}

pugi::xml_node firstChild(const pugi::xml_node &element, QStringView name)
{
    QString storage;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element && localName(child.name(), storage) == name)
            return child;
    }
    return {};
}

QString input(const QHash<QString, QString> &inputs, const QString &key)
{
    return inputs.value(key).trimmed();
}

void write(const XmlElement &element, QString &out)
{
    out += u'<';
    out += element.name;
    if (element.text) {
        out += u'>';
        out += CustomerSoap::escape(*element.text);
    } else if (element.children.isEmpty()) {
        out += u"/>";
        return;
    } else {
        out += u'>';
        for (const XmlElement &child : element.children)
            write(child, out);
    }
    out += u"</";
    out += element.name;
    out += u'>';
}

} // namespace

QString XmlElement::toXml() const
{
    QString out;
    write(*this, out);
    return out;
}

QString profileValue(const pugi::xml_node &element, QStringView name)
{
    const pugi::xml_node child = firstChild(element, name);
    return child ? profileTextContent(child) : QString();
}

bool profileFlag(QStringView text)
{
    return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

XmlElement profileElement(const QString &name, const QString &text)
{
    return XmlElement {name, text, {}};
}

int EntityAddress::maxLength(QStringView fieldKey)
{
    for (std::size_t i = 0; i < fieldKeys.size(); ++i) {
        if (fieldKey == QStringView(fieldKeys[i]))
            return fieldLimits[i];
    }
    return 0;
}

EntityAddress EntityAddress::fromXml(const pugi::xml_node &element)
{
    EntityAddress address;
    address.id = profileValue(element, u"Id");
    address.version = profileValue(element, u"Version");
    address.editable = profileFlag(profileValue(element, u"Editable"));
    for (const char16_t *key : fieldKeys)
        address.fields.append(QString::fromUtf16(key), profileValue(element, key));
    return address;
}

EntityContactNumber EntityContactNumber::fromXml(const pugi::xml_node &element)
{
    EntityContactNumber number;
    number.type = profileValue(element, u"Type");
    number.kind = profileValue(element, u"Kind");
    number.version = profileValue(element, u"Version");
    number.value = profileValue(element, u"Value");
    number.extension = profileValue(element, u"Extension");
    return number;
}

bool EntityContact::typeShared(const QString &type) const
{
    return std::count_if(numbers.cbegin(), numbers.cend(),
                         [&](const EntityContactNumber &number) { return number.type == type; })
        > 1;
}

QString EntityContact::keyType(qsizetype index) const
{
    const QString &type = numbers.at(index).type;
    const auto occurrence
        = std::count_if(numbers.cbegin(), numbers.cbegin() + index,
                        [&](const EntityContactNumber &number) { return number.type == type; });
    return occurrence == 0 ? type : type + u'#' + QString::number(occurrence + 1);
}

EntityContact EntityContact::fromXml(const pugi::xml_node &element)
{
    EntityContact contact;
    contact.id = profileValue(element, u"Id");
    contact.version = profileValue(element, u"Version");
    contact.name = profileValue(element, u"Name");
    contact.editable = profileFlag(profileValue(element, u"Editable"));
    if (const pugi::xml_node numbers = firstChild(element, u"Numbers")) {
        for (const pugi::xml_node &number : children(numbers, u"Number"))
            contact.numbers.append(EntityContactNumber::fromXml(number));
    }
    return contact;
}

namespace {

template<typename Item> bool idUnique(const QList<Item> &items, qsizetype index)
{
    const QString &id = items.at(index).id;
    return std::count_if(items.cbegin(), items.cend(), [&](const Item &item) { return item.id == id; }) == 1;
}

} // namespace

bool EntityProfile::addressIdentified(qsizetype index) const
{
    return idUnique(addresses, index);
}

bool EntityProfile::contactIdentified(qsizetype index) const
{
    return idUnique(contacts, index);
}

XmlElement profileProposal(const EntityProfile &profile, const QHash<QString, QString> &inputs)
{
    XmlElement addresses {QStringLiteral("Addresses"), std::nullopt, {}};
    for (qsizetype a = 0; a < profile.addresses.size(); ++a) {
        const EntityAddress &address = profile.addresses.at(a);
        if (!address.editable || !profile.addressIdentified(a))
            continue;
        bool changed = false;
        XmlElement element {QStringLiteral("Address"), std::nullopt, {}};
        element.children.append(profileElement(QStringLiteral("Id"), address.id));
        element.children.append(profileElement(QStringLiteral("Version"), address.version));
        for (const char16_t *key : EntityAddress::fieldKeys) {
            const QString field = QString::fromUtf16(key);
            const QString value = input(inputs, ProfileInput::address(address.id, field));
            changed = changed || address.fields.value(field) != value;
            element.children.append(profileElement(field, value));
        }
        if (changed)
            addresses.children.append(std::move(element));
    }

    XmlElement contacts {QStringLiteral("Contacts"), std::nullopt, {}};
    for (qsizetype c = 0; c < profile.contacts.size(); ++c) {
        const EntityContact &contact = profile.contacts.at(c);
        if (!contact.editable || !profile.contactIdentified(c))
            continue;
        XmlElement numbers {QStringLiteral("Numbers"), std::nullopt, {}};
        for (const EntityContactNumber &number : contact.numbers) {
            if (contact.typeShared(number.type))
                continue;
            const QString value = input(inputs, ProfileInput::numberValue(contact.id, number.type));
            const QString extension = input(inputs, ProfileInput::numberExtension(contact.id, number.type));
            if (value == number.value && extension == number.extension)
                continue;
            XmlElement element {QStringLiteral("Number"), std::nullopt, {}};
            element.children.append(profileElement(QStringLiteral("Type"), number.type));
            element.children.append(profileElement(QStringLiteral("Version"), number.version));
            element.children.append(profileElement(QStringLiteral("Value"), value));
            element.children.append(profileElement(QStringLiteral("Extension"), extension));
            numbers.children.append(std::move(element));
        }
        const QString name = input(inputs, ProfileInput::contactName(contact.id));
        if (numbers.children.isEmpty() && name == contact.name)
            continue;
        XmlElement element {QStringLiteral("Contact"), std::nullopt, {}};
        element.children.append(profileElement(QStringLiteral("Id"), contact.id));
        element.children.append(profileElement(QStringLiteral("Version"), contact.version));
        element.children.append(profileElement(QStringLiteral("Name"), name));
        element.children.append(std::move(numbers));
        contacts.children.append(std::move(element));
    }

    return XmlElement {QStringLiteral("Profile"), std::nullopt, {std::move(addresses), std::move(contacts)}};
}

bool proposalIsEmpty(const XmlElement &proposal)
{
    for (const XmlElement &child : proposal.children) {
        if (!child.children.isEmpty())
            return false;
    }
    return true;
}
