#pragma once

#include "core/text_map.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <pugixml.hpp>

// The wire side of the local service: reading a SOAP request as strictly as the real service does, and
// writing replies and faults.
namespace SimWire {

inline constexpr char soapEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

// The reason phrase of an HTTP status line, for the statuses the local service answers with.
QByteArray reasonPhrase(int status);

// A request that passed the envelope checks. Parameters keep their order; the Profile element of a
// profile proposal is kept as a node of the parsed document.
struct Request
{
    QString operation; // "Mob" or "SX"
    QString session; // the Session element's text
    QString comId; // the job's ComId attribute
    QString action; // the full action name, "Trans.Partner." included for SX
    TextMap parameters;
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node profile; // the proposal of "Trans.Profile.Save", empty otherwise
};

// Thrown by the checks; the message names the problem and becomes the fault text.
struct Refusal
{
    QString message;
};

// Checks the headers and the envelope of one POST body. Throws Refusal.
Request parseRequest(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body);

// Builds a reply body: <Operation>Response/<Operation>Result holding a flat run of elements.
class ReplyWriter
{
public:
    explicit ReplyWriter(const QString &operation);

    // A leaf element with escaped text.
    ReplyWriter &leaf(const char *name, const QString &text);
    ReplyWriter &leaf(const char *name, qint64 number);
    // Opens and closes a container element (tables are written inside one).
    ReplyWriter &open(const char *name);
    ReplyWriter &close(const char *name);

    QByteArray finish();

private:
    QByteArray m_body;
    QByteArray m_operation;
};

// A SOAP 1.1 fault with the given faultstring.
QByteArray fault(const QString &faultString, bool clientFault = true);

// XML character-data escaping of reply texts; characters XML cannot carry are dropped.
void appendEscaped(QByteArray &out, const QString &text);

} // namespace SimWire
