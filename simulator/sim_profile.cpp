// The company profile: reading it and receiving change proposals, which wait for the firm's approval.
#include "sim_server.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cstring>
#include <sstream>

using SimWire::Refusal;
using SimWire::ReplyWriter;
using SimWire::Request;

namespace {

// The service's answers to a refused proposal.
enum ProfileError {
    // Covers the whole profile as well as a single address or contact that is not editable, so the
    // message tells the cases apart, not the code.
    ReadOnly = 2,
    Conflict = 3,
    // The widest code: a missing profile, an empty proposal, an unknown id or number type, and a
    // field that fails its checks all give it.
    Invalid = 4,
    Shared = 5,
    AlreadyPending = 7,
};

// What judge in profileSave hands back when it turns a proposal down; an empty optional there
// means the proposal may be stored.
struct ProfileRefusal
{
    int code;
    QString message;
};

// Values bind by position, so their order must follow the question marks in the SQL. The result
// starts before its first row: callers must call next() before reading a value.
QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    // Has to be set before exec. Rows can then be walked once from first to last, which is how the
    // loops here read them.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    // Throwing here lets callers treat a missing row as a real answer, as a failed query cannot
    // pass for an empty one.
    if (!q.exec())
        throw Refusal {QStringLiteral("Internal error reading the profile")};
    return q;
}

// pugixml copies the value and escapes it when printing, so the temporary UTF-8 buffer may die
// here and callers pass raw text.
void add(pugi::xml_node parent, const char *name, const QString &text)
{
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The children of a proposal element must be exactly these, in this order.
void requireChildren(const pugi::xml_node &node, std::initializer_list<const char *> names)
{
    // Walks the names and the real children in step. With Addresses and Contacts expected and just
    // Contacts sent, the first step compares Contacts with Addresses and the refusal names
    // Addresses as missing.
    pugi::xml_node child = node.first_child();
    for (const char *name : names) {
        if (!child || child.type() != pugi::node_element || std::strcmp(child.name(), name) != 0)
            throw Refusal {QStringLiteral("Trans.Profile.Save: %1 must hold %2 in its place")
                               .arg(QString::fromUtf8(node.name()), QString::fromUtf8(name))};
        child = child.next_sibling();
    }
    // Whatever is left after the last expected name is surplus, including a repeated element.
    if (child)
        throw Refusal {QStringLiteral("Trans.Profile.Save: unexpected %1 inside %2")
                           .arg(QString::fromUtf8(child.name()), QString::fromUtf8(node.name()))};
}

// Looks one level below the node's children, so it suits an address or a number but not a contact,
// whose Numbers child holds elements. Empty children pass, and CDATA is refused as it is not
// node_pcdata.
void requireLeaves(const pugi::xml_node &node)
{
    for (pugi::xml_node child : node.children()) {
        for (pugi::xml_node inner : child.children()) {
            if (inner.type() != pugi::node_pcdata)
                throw Refusal {QStringLiteral("Trans.Profile.Save: %1 must hold text only")
                                   .arg(QString::fromUtf8(child.name()))};
        }
    }
}

// A missing child and an empty one both give an empty string; callers rely on requireChildren
// having settled which children are present.
QString text(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).child_value());
}

} // namespace

QByteArray SimServer::profileRead(const Request &r, const Account &a)
{
    if (!r.parameters.isEmpty())
        throw Refusal {QStringLiteral("Trans.Profile.Read takes no parameters")};
    QSqlDatabase &db = m_store.db();
    QSqlQuery p
        = run(db, QStringLiteral("SELECT can_edit, request_only, pending FROM profiles WHERE entity = ?"),
              {a.entity});
    // Leaves p on its row; the flags are read from it further down, the last one after the address
    // and contact queries have run.
    if (!p.next())
        return errorReply(r, 9, QStringLiteral("Perfil inexistente."));

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Perfil");
    add(root, "RequestOnly", flag(p.value(1).toInt()));
    // Sent as true or false, unlike the neighbouring flags, which are 1 or 0.
    add(root, "Pending", p.value(2).toInt() ? QStringLiteral("true") : QStringLiteral("false"));
    pugi::xml_node addresses = root.append_child("Addresses");
    QSqlQuery q = run(
        db,
        QStringLiteral("SELECT id, version, editable, morada1, numero, morada2, localidade, codigo_postal,"
                       " descricao_postal FROM profile_addresses WHERE entity = ? ORDER BY position"),
        {a.entity});
    static const char *const fields[]
        = {"Morada1", "Numero", "Morada2", "Localidade", "Codigo_Postal", "Descricao_Postal"};
    while (q.next()) {
        pugi::xml_node address = addresses.append_child("Address");
        add(address, "Id", q.value(0).toString());
        add(address, "Version", q.value(1).toString());
        add(address, "Editable", flag(q.value(2).toInt()));
        // Columns 0 to 2 are id, version and editable, so fields[0] takes column 3 and fields[5]
        // column 8. The list and the SELECT must change together.
        for (int i = 0; i < 6; ++i)
            add(address, fields[i], q.value(3 + i).toString());
    }
    pugi::xml_node contacts = root.append_child("Contacts");
    QSqlQuery c
        = run(db,
              QStringLiteral("SELECT id, version, editable, name FROM profile_contacts WHERE entity = ?"
                             " ORDER BY position"),
              {a.entity});
    while (c.next()) {
        pugi::xml_node contact = contacts.append_child("Contact");
        add(contact, "Id", c.value(0).toString());
        // Clients must send this version back when proposing a change, since profileSave compares
        // it with the stored one. Editable, and Kind on numbers, are for reading: profileSave
        // refuses a proposal that still contains them.
        add(contact, "Version", c.value(1).toString());
        add(contact, "Editable", flag(c.value(2).toInt()));
        add(contact, "Name", c.value(3).toString());
        pugi::xml_node numbers = contact.append_child("Numbers");
        // Runs once per contact while c is still open, which works because each query has its own
        // QSqlQuery. A number carries no id; its contact and Type identify it when a change is
        // proposed.
        QSqlQuery n = run(db,
                          QStringLiteral("SELECT type, kind, value, extension, version FROM contact_numbers"
                                         " WHERE contact = ? ORDER BY position"),
                          {c.value(0)});
        while (n.next()) {
            pugi::xml_node number = numbers.append_child("Number");
            add(number, "Type", n.value(0).toString());
            add(number, "Kind", n.value(1).toString());
            add(number, "Value", n.value(2).toString());
            add(number, "Extension", n.value(3).toString());
            add(number, "Version", n.value(4).toString());
        }
    }
    std::ostringstream out;
    // The profile is printed without indentation and travels as one string in the Profile leaf,
    // not as nested elements of the reply.
    doc.document_element().print(out, "", pugi::format_raw);

    ReplyWriter w(r.operation);
    w.leaf("Error", 0)
        .leaf("Name", a.name)
        .leaf("CanEdit", flag(p.value(0).toInt()))
        .leaf("Profile", QString::fromStdString(out.str()));
    return w.finish();
}

QByteArray SimServer::profileSave(const Request &r, const Account &a)
{
    if (!r.parameters.isEmpty())
        throw Refusal {QStringLiteral("Trans.Profile.Save takes only the Profile element")};
    if (!r.profile)
        throw Refusal {QStringLiteral("Trans.Profile.Save: missing Profile")};
    const pugi::xml_node profile = r.profile;
    // Shape errors throw Refusal before any query runs, while refusals that depend on stored data
    // come later from judge and are answered with a code.
    requireChildren(profile, {"Addresses", "Contacts"});
    const pugi::xml_node addresses = profile.child("Addresses");
    const pugi::xml_node contacts = profile.child("Contacts");
    for (pugi::xml_node address : addresses.children()) {
        requireChildren(address,
                        {"Id", "Version", "Morada1", "Numero", "Morada2", "Localidade", "Codigo_Postal",
                         "Descricao_Postal"});
        requireLeaves(address);
    }
    for (pugi::xml_node contact : contacts.children()) {
        if (std::strcmp(contact.name(), "Contact") != 0)
            throw Refusal {QStringLiteral("Trans.Profile.Save: Contacts holds only Contact")};
        requireChildren(contact, {"Id", "Version", "Name", "Numbers"});
        for (pugi::xml_node number : contact.child("Numbers").children()) {
            requireChildren(number, {"Type", "Version", "Value", "Extension"});
            requireLeaves(number);
        }
    }

    QSqlDatabase &db = m_store.db();
    // Runs from the whole profile down to single fields and stops at the first problem, so the
    // order of the tests decides which code the client sees. It reads and does not write, so a
    // refused proposal leaves the database as it was.
    auto judge = [&]() -> std::optional<ProfileRefusal> {
        QSqlQuery p
            = run(db, QStringLiteral("SELECT can_edit, request_only, pending FROM profiles WHERE entity = ?"),
                  {a.entity});
        if (!p.next())
            return ProfileRefusal {Invalid, QStringLiteral("Perfil inexistente.")};
        // Tested before the editing rights, so a waiting proposal is reported as such even on a
        // profile that cannot be edited.
        if (p.value(2).toInt())
            return ProfileRefusal {AlreadyPending,
                                   QStringLiteral("Já existe um pedido de alteração pendente.")};
        // Both flags must be set: a profile with can_edit 1 but request_only 0 is refused here
        // too.
        if (!p.value(0).toInt() || !p.value(1).toInt())
            return ProfileRefusal {ReadOnly,
                                   QStringLiteral("O perfil desta entidade não pode ser alterado.")};
        if (!addresses.first_child() && !contacts.first_child())
            return ProfileRefusal {Invalid, QStringLiteral("A proposta não tem alterações.")};

        struct Limit
        {
            const char *name;
            int limit;
            bool required;
        };
        static const Limit limits[]
            = {{"Morada1", 80, true},    {"Numero", 50, false},       {"Morada2", 80, false},
               {"Localidade", 60, true}, {"Codigo_Postal", 10, true}, {"Descricao_Postal", 60, true}};
        for (pugi::xml_node address : addresses.children("Address")) {
            bool numeric = false;
            const int id = text(address, "Id").toInt(&numeric);
            // Matching on entity as well as id makes another firm's address look unknown. An id
            // that is not a number is looked up as -1 and refused whatever the query finds.
            QSqlQuery q
                = run(db,
                      QStringLiteral("SELECT version, editable, shared FROM profile_addresses WHERE id = ?"
                                     " AND entity = ?"),
                      {numeric ? id : -1, a.entity});
            if (!numeric || !q.next())
                return ProfileRefusal {Invalid, QStringLiteral("Morada desconhecida.")};
            // Comes before the editable test, so an address that is both shared and locked gives
            // Shared.
            if (q.value(2).toInt())
                return ProfileRefusal {Shared, QStringLiteral("A morada é partilhada com outra entidade.")};
            if (!q.value(1).toInt())
                return ProfileRefusal {ReadOnly, QStringLiteral("A morada não pode ser alterada.")};
            // Guards against overwriting a newer state: a proposal built on version 3 is refused
            // once the row is at 4. The comparison is textual, so 03 does not equal 3.
            if (text(address, "Version") != q.value(0).toString())
                return ProfileRefusal {Conflict, QStringLiteral("A morada foi alterada entretanto.")};
            for (const Limit &l : limits) {
                const QString v = text(address, l.name);
                // Length counts the text as sent, spaces included, while the required test ignores
                // surrounding spaces. For Codigo_Postal, ten characters pass, eleven fail, and
                // three spaces fail as blank.
                if (v.size() > l.limit || (l.required && v.trimmed().isEmpty()))
                    return ProfileRefusal {Invalid,
                                           QStringLiteral("Campo inválido: %1").arg(QLatin1String(l.name))};
            }
        }
        static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        // After an optional plus come one digit and 5 to 29 more characters, so 123456 passes and
        // 12345 does not.
        static const QRegularExpression phone(QStringLiteral("^\\+?[0-9][0-9 ().-]{5,29}$"));
        // Accepts an empty text, which makes the extension optional.
        static const QRegularExpression extension(QStringLiteral("^[0-9]{0,10}$"));
        for (pugi::xml_node contact : contacts.children("Contact")) {
            bool numeric = false;
            const int id = text(contact, "Id").toInt(&numeric);
            QSqlQuery q
                = run(db,
                      QStringLiteral("SELECT version, editable, shared FROM profile_contacts WHERE id = ?"
                                     " AND entity = ?"),
                      {numeric ? id : -1, a.entity});
            if (!numeric || !q.next())
                return ProfileRefusal {Invalid, QStringLiteral("Contacto desconhecido.")};
            if (q.value(2).toInt())
                return ProfileRefusal {Shared, QStringLiteral("O contacto é partilhado com outra entidade.")};
            if (!q.value(1).toInt())
                return ProfileRefusal {ReadOnly, QStringLiteral("O contacto não pode ser alterado.")};
            if (text(contact, "Version") != q.value(0).toString())
                return ProfileRefusal {Conflict, QStringLiteral("O contacto foi alterado entretanto.")};
            const QString name = text(contact, "Name");
            if (name.trimmed().isEmpty() || name.size() > 100)
                return ProfileRefusal {Invalid, QStringLiteral("Campo inválido: Name")};
            for (pugi::xml_node number : contact.child("Numbers").children("Number")) {
                // The contact was matched to the entity above, so its id and the type are enough
                // here.
                QSqlQuery n = run(db,
                                  QStringLiteral("SELECT kind, version FROM contact_numbers WHERE contact = ?"
                                                 " AND type = ?"),
                                  {id, text(number, "Type")});
                if (!n.next())
                    return ProfileRefusal {Invalid, QStringLiteral("Número desconhecido.")};
                if (text(number, "Version") != n.value(1).toString())
                    return ProfileRefusal {Conflict, QStringLiteral("O número foi alterado entretanto.")};
                const QString value = text(number, "Value");
                // The stored kind picks the pattern, not anything in the proposal. Both patterns
                // refuse an empty value, so a proposal cannot blank out a number.
                const bool valid = n.value(0).toString() == u"email" ? email.match(value).hasMatch()
                                                                     : phone.match(value).hasMatch();
                if (!valid || !extension.match(text(number, "Extension")).hasMatch())
                    return ProfileRefusal {Invalid,
                                           QStringLiteral("Campo inválido: %1").arg(text(number, "Type"))};
            }
        }
        return std::nullopt;
    };

    if (const auto refusal = judge())
        return errorReply(r, refusal->code, refusal->message);

    std::ostringstream out;
    profile.print(out, "", pugi::format_raw);
    // Stores the proposal as text beside the profile and leaves the address and contact rows
    // alone, so profileRead goes on returning the old values, now with Pending true. The flag also
    // makes judge refuse the next proposal until it is cleared.
    run(db, QStringLiteral("UPDATE profiles SET pending = 1, pending_request = ? WHERE entity = ?"),
        {QString::fromStdString(out.str()), a.entity});
    ReplyWriter w(r.operation);
    w.leaf("Error", 0).leaf("Pending", QStringLiteral("true"));
    return w.finish();
}
