#include "sim_wire.h"

#include "platform/deployment_settings.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

namespace SimWire {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw Refusal {message};
}

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Elements of the envelope must hold only elements (whitespace between them is dropped on parsing).
void requireOnlyElements(const pugi::xml_node &node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            refuse(QStringLiteral("Unexpected content inside %1").arg(text(node.name())));
    }
}

bool isLeaf(const pugi::xml_node &node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_pcdata)
            return false;
    }
    return true;
}

QString leafText(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.child_value());
}

// The media type and charset of a Content-Type header, lower-cased.
void splitContentType(const QByteArray &header, QByteArray &mediaType, QByteArray &charset)
{
    const QList<QByteArray> parts = header.split(';');
    mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().toLower() == "charset") {
            charset = part.mid(eq + 1).trimmed().toLower();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
}

} // namespace

Request parseRequest(const QByteArray &soapActionHeader, const QByteArray &contentType,
                     const QByteArray &body)
{
    QByteArray mediaType, charset;
    splitContentType(contentType, mediaType, charset);
    if (mediaType != "text/xml")
        refuse(QStringLiteral("Unsupported Content-Type: expected text/xml; charset=utf-8"));
    if (charset != "utf-8")
        refuse(QStringLiteral("Unsupported charset: expected utf-8"));

    const QByteArray ns = DeploymentSettings::serviceNamespace().toUtf8();
    QByteArray soapAction = soapActionHeader.trimmed();
    if (soapAction.size() >= 2 && soapAction.startsWith('"') && soapAction.endsWith('"'))
        soapAction = soapAction.mid(1, soapAction.size() - 2);
    QString operation;
    if (soapAction == ns + "Mob")
        operation = QStringLiteral("Mob");
    else if (soapAction == ns + "SX")
        operation = QStringLiteral("SX");
    else if (soapAction.isEmpty())
        refuse(QStringLiteral("Missing SOAPAction header"));
    else
        refuse(QStringLiteral("Unknown SOAPAction: %1").arg(QString::fromUtf8(soapAction)));

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(body);
    if (utf8.hasError())
        refuse(QStringLiteral("Request body is not valid UTF-8"));
    static const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    if (!body.startsWith(declaration))
        refuse(QStringLiteral("Request must start with the XML declaration <?xml version=\"1.0\" "
                              "encoding=\"utf-8\"?> and a line feed"));
    if (body.contains("<!DOCTYPE") || body.contains("<!ENTITY"))
        refuse(QStringLiteral("Document type declarations are not accepted"));

    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed
        = document->load_buffer(body.constData(), size_t(body.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed)
        refuse(QStringLiteral("Request is not well-formed XML: %1 at offset %2")
                   .arg(text(parsed.description()))
                   .arg(parsed.offset));

    pugi::xml_node envelope;
    for (pugi::xml_node child = document->first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            if (envelope)
                refuse(QStringLiteral("More than one root element"));
            envelope = child;
        } else if (child.type() != pugi::node_declaration && child.type() != pugi::node_comment) {
            refuse(QStringLiteral("Unexpected content outside the envelope"));
        }
    }
    if (!envelope || std::strcmp(envelope.name(), "soap:Envelope") != 0)
        refuse(QStringLiteral("Root element must be soap:Envelope"));
    if (std::strcmp(envelope.attribute("xmlns:soap").value(), soapEnvelopeNamespace) != 0)
        refuse(
            QStringLiteral("soap:Envelope must declare xmlns:soap=\"%1\"").arg(text(soapEnvelopeNamespace)));
    requireOnlyElements(envelope);
    pugi::xml_node bodyNode = envelope.first_child();
    if (!bodyNode || std::strcmp(bodyNode.name(), "soap:Body") != 0 || bodyNode.next_sibling())
        refuse(QStringLiteral("soap:Envelope must hold exactly one soap:Body"));
    requireOnlyElements(bodyNode);
    pugi::xml_node op = bodyNode.first_child();
    if (!op || op.next_sibling())
        refuse(QStringLiteral("soap:Body must hold exactly one operation element"));
    if (QString::fromUtf8(op.name()) != operation)
        refuse(QStringLiteral("Operation element %1 does not match the SOAPAction %2")
                   .arg(text(op.name()), operation));
    if (QByteArray(op.attribute("xmlns").value()) != ns)
        refuse(QStringLiteral("Operation element must declare xmlns=\"%1\"").arg(QString::fromUtf8(ns)));
    requireOnlyElements(op);

    pugi::xml_node session = op.first_child();
    if (!session || std::strcmp(session.name(), "Session") != 0 || !isLeaf(session))
        refuse(QStringLiteral("%1 must begin with a Session element").arg(operation));
    pugi::xml_node job = session.next_sibling();
    if (!job || std::strcmp(job.name(), "job") != 0 || job.next_sibling())
        refuse(QStringLiteral("%1 must hold Session followed by job and nothing else").arg(operation));
    requireOnlyElements(job);
    pugi::xml_node xml = job.first_child();
    if (!xml || std::strcmp(xml.name(), "xml") != 0 || xml.next_sibling())
        refuse(QStringLiteral("job must hold exactly one xml element"));
    pugi::xml_attribute first = xml.first_attribute();
    pugi::xml_attribute second = first ? first.next_attribute() : pugi::xml_attribute();
    if (!first || std::strcmp(first.name(), "xmlns") != 0 || *first.value() != 0 || !second
        || std::strcmp(second.name(), "ComId") != 0 || second.next_attribute())
        refuse(QStringLiteral("xml element must carry xmlns=\"\" and ComId, in that order"));
    requireOnlyElements(xml);

    Request request;
    request.operation = operation;
    request.session = leafText(session);
    request.comId = QString::fromUtf8(second.value());
    request.document = document;

    pugi::xml_node action = xml.first_child();
    if (!action || std::strcmp(action.name(), "Action") != 0 || !isLeaf(action))
        refuse(QStringLiteral("xml must begin with the Action element"));
    request.action = leafText(action);
    if (request.action.isEmpty())
        refuse(QStringLiteral("Empty Action"));

    for (pugi::xml_node p = action.next_sibling(); p; p = p.next_sibling()) {
        const QString name = text(p.name());
        if (name == u"Profile" && request.action == u"Trans.Profile.Save" && !request.profile) {
            request.profile = p;
            continue;
        }
        if (!isLeaf(p))
            refuse(QStringLiteral("Parameter %1 must hold text only").arg(name));
        if (request.parameters.contains(name))
            refuse(QStringLiteral("Parameter %1 appears twice").arg(name));
        request.parameters.append(name, leafText(p));
    }

    // The request number of the job: a prefix naming the client's component and the clock's microseconds.
    static const QRegularExpression comIdPattern(QStringLiteral("^(balimor|partner|profile)-([1-9][0-9]*)$"));
    const auto match = comIdPattern.match(request.comId);
    if (!match.hasMatch())
        refuse(QStringLiteral("Malformed ComId: %1").arg(request.comId));
    const bool profileAction = request.action.startsWith(u"Trans.Profile.");
    const QString expectedPrefix = operation == u"SX" ? QStringLiteral("partner")
        : profileAction                               ? QStringLiteral("profile")
                                                      : QStringLiteral("balimor");
    if (match.captured(1) != expectedPrefix)
        refuse(QStringLiteral("ComId of %1 must begin with %2-").arg(request.action, expectedPrefix));
    if (profileAction) {
        // The profile job travels as pure ASCII, everything else as character references.
        for (char c : body) {
            if (static_cast<unsigned char>(c) >= 0x80)
                refuse(QStringLiteral("Profile requests must be pure ASCII with character references"));
        }
    }
    (void)decoded;
    return request;
}

void appendEscaped(QByteArray &out, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        default:
            if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break; // not representable in XML 1.0
            out.append(c);
        }
    }
}

ReplyWriter::ReplyWriter(const QString &operation)
    : m_operation(operation.toUtf8())
{
    m_body.reserve(64 * 1024);
    m_body.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    m_body.append("<soap:Envelope xmlns:soap=\"");
    m_body.append(soapEnvelopeNamespace);
    m_body.append("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><");
    m_body.append(m_operation);
    m_body.append("Response xmlns=\"");
    appendEscaped(m_body, DeploymentSettings::serviceNamespace());
    m_body.append("\"><");
    m_body.append(m_operation);
    m_body.append("Result>");
}

ReplyWriter &ReplyWriter::leaf(const char *name, const QString &value)
{
    m_body.append('<').append(name).append('>');
    appendEscaped(m_body, value);
    m_body.append("</").append(name).append('>');
    return *this;
}

ReplyWriter &ReplyWriter::leaf(const char *name, qint64 number)
{
    m_body.append('<').append(name).append('>');
    m_body.append(QByteArray::number(number));
    m_body.append("</").append(name).append('>');
    return *this;
}

ReplyWriter &ReplyWriter::open(const char *name)
{
    m_body.append('<').append(name).append('>');
    return *this;
}

ReplyWriter &ReplyWriter::close(const char *name)
{
    m_body.append("</").append(name).append('>');
    return *this;
}

QByteArray ReplyWriter::finish()
{
    m_body.append("</").append(m_operation).append("Result></").append(m_operation);
    m_body.append("Response></soap:Body></soap:Envelope>");
    return std::move(m_body);
}

QByteArray fault(const QString &faultString, bool clientFault)
{
    QByteArray out;
    out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"");
    out.append(soapEnvelopeNamespace);
    out.append("\"><soap:Body><soap:Fault><faultcode>");
    out.append(clientFault ? "soap:Client" : "soap:Server");
    out.append("</faultcode><faultstring>");
    appendEscaped(out, faultString);
    out.append("</faultstring><detail /></soap:Fault></soap:Body></soap:Envelope>");
    return out;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace SimWire
