#include "service/soap_client.h"

#include "core/failures.h"
#include "platform/deployment_settings.h"
#include "service/api_endpoint.h"
#include "service/envelope_p.h"
#include "service/http_transport.h"
#include "service/off_thread.h"
#include "service/xml_check_p.h"
#include "service/xml_reading_p.h"

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace XmlReading;

namespace {

const QString invalidReply = QStringLiteral("O serviço não devolveu uma resposta válida.");

// Whether a NUL-terminated name equals name, a text without NUL. Names are short: a plain loop that stops at
// the first difference (at the latest at the NUL of a shorter name) beats a call to strcmp.
inline bool sameName(const char *text, const std::string &name)
{
    const size_t size = name.size();
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != name[i])
            return false;
    }
    return text[size] == '\0';
}

// Built outside the coroutine: GCC 12 cannot compile braced lists of string literals inside one.
TextMap loginParameters(const QString &email, const QString &password)
{
    return {{QStringLiteral("Services"), QStringLiteral("calvora.partners")},
            {QStringLiteral("Email"), email},
            {QStringLiteral("Password"), password},
            {QStringLiteral("CelularId"), QStringLiteral("Mobile")}};
}

} // namespace

CustomerSoap::CustomerSoap(QNetworkAccessManager *client)
    : m_client(client ? client : HttpTransport::defaultClient())
{
}

QUrl CustomerSoap::endpoint()
{
    return ApiEndpoint::current();
}

QString CustomerSoap::escape(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                out += u"&gt;";
            else
                out += QChar(c);
            continue;
        default:
            break;
        }
        const bool control = (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F)
            || (c >= 0x7F && c <= 0x84) || (c >= 0x86 && c <= 0x9F);
        if (control) {
            out += u"&#x";
            out += QString::number(c, 16).toUpper();
            out += u';';
        } else {
            out += QChar(c);
        }
    }
    return out;
}

qint64 SoapEnvelope::requestNumberNow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QByteArray SoapEnvelope::build(const Shape &shape, QStringView session, QStringView action,
                               const TextMap &parameters, qint64 requestNumber)
{
    QString text;
    text.reserve(512);
    text += u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            u"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
            u"<soap:Body><";
    text += shape.operation;
    text += u" xmlns=\"";
    text += DeploymentSettings::serviceNamespace();
    text += u"\">\n<Session>";
    text += CustomerSoap::escape(session);
    text += u"</Session><job><xml xmlns=\"\" ComId=\"";
    text += shape.comIdPrefix;
    text += QString::number(requestNumber);
    text += u"\">\n<Action>";
    text += shape.actionPrefix;
    text += CustomerSoap::escape(action);
    text += u"</Action>";
    for (const auto &[name, value] : parameters) {
        text += u'<';
        text += name;
        text += u'>';
        text += CustomerSoap::escape(value);
        text += u"</";
        text += name;
        text += u'>';
    }
    text += shape.feedInsideXml ? u"\n</xml></job></" : u"</xml></job>\n</";
    text += shape.operation;
    text += u"></soap:Body></soap:Envelope>";
    return text.toUtf8();
}

QByteArray CustomerSoap::envelope(const QString &action, const TextMap &parameters, const QString &session,
                                  qint64 requestNumber)
{
    return SoapEnvelope::build({u"Mob", u"balimor-", u"", false}, session, action, parameters, requestNumber);
}

namespace {

// The reader's options plus a check of well-formedness before and after the parse.
ReplyDocument parseChecked(QByteArrayView utf8, QString *error)
{
    return XmlCheck::parse(utf8, parseOptions, error);
}

} // namespace

ReplyDocument CustomerSoap::parse(const QString &text, QString *error)
{
    // The UTF-8 made here is parsed where it is.
    return XmlCheck::parseInPlace(text.toUtf8(), parseOptions, error);
}

ReplyDocument CustomerSoap::read(const HttpReply &reply, QString *error)
{
    if (!HttpTransport::isUtf8(reply)) {
        QString text;
        if (!HttpTransport::decode(reply, text, error))
            return {};
        return parse(text, error);
    }
    // A UTF-8 body goes to the parser as it stands, once checked: no round trip through UTF-16.
    return parseChecked(reply.body, error);
}

ReplyDocument CustomerSoap::read(HttpReply &&reply, QString *error)
{
    if (!HttpTransport::isUtf8(reply))
        return read(std::as_const(reply), error);
    // The body itself is parsed, without a copy, and goes with the document.
    return XmlCheck::parseInPlace(std::exchange(reply.body, {}), parseOptions, error);
}

QString CustomerSoap::value(const pugi::xml_document &document, QStringView name)
{
    const QByteArray target = name.toUtf8();
    const pugi::xml_node found = firstByName(document, target);
    return found ? trimmedText(found) : QString();
}

Rows CustomerSoap::rows(const pugi::xml_document &document, QStringView name)
{
    return rowsOf(document, name, nullptr);
}

Rows CustomerSoap::takeRows(ReplyDocument document, QStringView name)
{
    // Shared, the document may be read by another: nothing of it is given back.
    Rows rows = rowsOf(*document, name, document.use_count() == 1 ? &document : nullptr);
    XmlCheck::dropDocument(document);
    return rows;
}

Rows CustomerSoap::rowsOf(const pugi::xml_document &document, QStringView name,
                          const ReplyDocument *releasing)
{
    const QByteArray targetBytes = name.toUtf8();
    const std::string_view target(targetBytes.constData(), size_t(targetBytes.size()));
    // Rows repeat the same few keys thousands of times: each distinct key is looked up once (TextKeys),
    // and a row's fields usually come in the order of the previous row's, which is tried first.
    struct Key
    {
        std::optional<quint32> number; // none past the bound of TextKeys: rows then keep the text
        QString text;
        std::string qualified; // the element name that last gave this key, prefix and all
        qsizetype rowStamp = -1; // the row that last used the key
        qsizetype position = 0; // its position in that row
    };
    std::vector<std::unique_ptr<std::string>> keyNames;
    std::vector<Key> keys;
    std::unordered_map<std::string_view, size_t> keyIndex;
    size_t predicted = 0;
    const auto keyFor = [&](std::string_view local) -> size_t {
        if (predicted < keys.size() && *keyNames[predicted] == local)
            return predicted++;
        size_t index;
        const auto it = keyIndex.find(local);
        if (it != keyIndex.end()) {
            index = it->second;
        } else {
            index = keys.size();
            keyNames.push_back(std::make_unique<std::string>(local));
            Key &key = keys.emplace_back();
            key.number = TextKeys::intern(local);
            if (!key.number)
                key.text = QString::fromUtf8(local.data(), qsizetype(local.size()));
            keyIndex.emplace(*keyNames.back(), index);
        }
        predicted = index + 1;
        return index;
    };

    TextChunks texts;
    const auto textOf = [&texts](pugi::xml_node element, const LeafContent &content) {
        return content.simple ? texts.trimmed(content.text) : trimmedText(element);
    };
    const std::optional<quint32> markerNumber = TextKeys::intern(target);
    const QString markerText = name.toString();
    const auto keyIn = [](TextMap::Builder &row, const std::optional<quint32> &number, const QString &text) {
        return number ? *number : row.ownKey(text);
    };
    const auto appendField
        = [&texts](TextMap::Builder &row, quint32 key, pugi::xml_node element, const LeafContent &content) {
              if (content.simple)
                  texts.append(row, key, content.text);
              else
                  row.append(key, trimmedText(element));
          };

    Rows result;
    TextMap::Builder row;
    // The walk reads the document in the order of its bytes: what lies before a row's marker is not read
    // again, and its memory goes back every few megabytes.
    constexpr qsizetype releaseStep = 8 << 20;
    const char *released = nullptr;
    pugi::xml_node node = document.first_child();
    while (node) {
        LeafContent content;
        if (node.type() == pugi::node_element && localName(node.name()) == target
            && readLeaf(node, content)) {
            if (releasing && (!released || node.name() - released >= releaseStep)) {
                if (released)
                    XmlCheck::releaseBefore(*releasing, node.name());
                released = node.name();
            }
            const qsizetype stamp = result.size();
            texts.beginRow(row);
            appendField(row, keyIn(row, markerNumber, markerText), node, content);
            predicted = 0;
            // The fields are the leaf siblings up to the next marker. When none of the siblings passed over
            // has child elements, the walk below resumes after the last of them, since nothing under them
            // can hold another marker.
            pugi::xml_node last = node;
            bool passedParent = false;
            for (pugi::xml_node sibling = node.next_sibling(); !isNull(sibling);
                 sibling = sibling.next_sibling()) {
                // Of the nodes a reply is parsed into, only elements have names.
                const char *const qualified = sibling.name();
                if (!*qualified) {
                    last = sibling;
                    continue;
                }
                // Usually the field comes where it came in the previous row: one comparison of the whole
                // name settles it (a known key is never the marker's name).
                size_t index;
                if (predicted < keys.size() && sameName(qualified, keys[predicted].qualified)) {
                    index = predicted++;
                } else {
                    const std::string_view local = localName(qualified);
                    if (local == target)
                        break;
                    index = keyFor(local);
                    keys[index].qualified = qualified;
                }
                last = sibling;
                if (!readLeaf(sibling, content)) {
                    passedParent = true;
                    continue;
                }
                Key &key = keys[index];
                if (key.rowStamp == stamp) {
                    row.replaceValue(key.position, textOf(sibling, content));
                } else {
                    key.rowStamp = stamp;
                    key.position = row.size();
                    appendField(row, keyIn(row, key.number, key.text), sibling, content);
                }
            }
            result.append(row.take());
            if (!passedParent)
                node = last;
        } else if (node.type() == pugi::node_element) {
            // Only elements may hold markers; text nodes beneath a leaf are not visited.
            pugi::xml_node child = node.first_child();
            if (child && (child.type() == pugi::node_element || child.next_sibling())) {
                node = child;
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == document)
                return result;
        }
        node = node.next_sibling();
    }
    return result;
}

QCoro::Task<ReplyDocument> CustomerSoap::call(QString action, TextMap parameters, QString session)
{
    const qint64 requestNumber = SoapEnvelope::requestNumberNow();
    const QByteArray body = envelope(action, parameters, session, requestNumber);
    const QByteArray soapAction = (DeploymentSettings::serviceNamespace() + QLatin1String("Mob")).toUtf8();
    HttpReply reply = co_await HttpTransport::post(m_client, endpoint(), soapAction, body);
    // The reply is checked and parsed on a worker, so that a large one never holds up the window.
    auto work = [reply = std::move(reply), session = std::move(session)]() mutable {
        return judge(std::move(reply), session);
    };
    co_return co_await offThread(std::move(work));
}

ReplyDocument CustomerSoap::judge(const HttpReply &reply, const QString &session)
{
    return judged(read(reply), reply.status, session);
}

ReplyDocument CustomerSoap::judge(HttpReply &&reply, const QString &session)
{
    const int status = reply.status;
    return judged(read(std::move(reply)), status, session);
}

ReplyDocument CustomerSoap::judged(ReplyDocument document, int status, const QString &session)
{
    if (!document)
        throw GeneralFailure(invalidReply);

    const QString fault = value(*document, u"faultstring");
    if (!fault.isEmpty())
        throw GeneralFailure(fault);
    if (status != 200)
        throw GeneralFailure(QStringLiteral("Não foi possível contactar o serviço (%1).").arg(status));

    QString firstError;
    forEachElement(*document, [&](pugi::xml_node element) {
        if (localName(element.name()) != "Error")
            return false;
        const QString text = trimmedText(element);
        if (!text.isEmpty() && text != u"0" && text != session)
            firstError = text;
        return !firstError.isEmpty();
    });
    if (firstError == u"1")
        throw GeneralFailure(QStringLiteral("Utilizador ou senha inválidos."));
    if (!firstError.isEmpty())
        throw GeneralFailure(firstError);
    return document;
}

QCoro::Task<SessionMap> CustomerSoap::login(QString email, QString password)
{
    const ReplyDocument doc
        = co_await call(QStringLiteral("Entity.User.Login"), loginParameters(email, password), nilSession);
    const QString session = value(doc, u"Session");
    const QString entity = value(doc, u"Entity");
    const QString enterprise = value(doc, u"Enterprise");
    bool numeric = false;
    const qlonglong entityNumber = entity.toLongLong(&numeric);
    if (!isSessionIdentifier(session) || session == nilSession || !numeric || entityNumber <= 0
        || enterprise.isEmpty() || enterprise == u"?")
        throw GeneralFailure(QStringLiteral("O login não devolveu uma sessão válida da entidade."));

    SessionMap map;
    map.append(QStringLiteral("Sessao"), session);
    map.append(QStringLiteral("Entity"), entity);
    map.append(QStringLiteral("User"), value(doc, u"user"));
    map.append(QStringLiteral("Email"), email);
    map.append(QStringLiteral("Empresa"), enterprise);
    map.append(QStringLiteral("Server"), value(doc, u"Server"));
    map.append(QStringLiteral("Name"), value(doc, u"Name"));
    map.append(QStringLiteral("Level"), value(doc, u"level"));
    map.append(QStringLiteral("Country"), value(doc, u"Country"));
    map.append(QStringLiteral("VatNumber"), value(doc, u"VatNumber"));
    map.append(QStringLiteral("Lingua"), languageCode(value(doc, u"Langue")));
    co_return map;
}
