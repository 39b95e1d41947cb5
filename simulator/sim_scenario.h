#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// Scripted misbehaviour of the local service, one rule per action, for tests and demonstrations.
struct SimMisbehaviour
{
    int delayMs = 0; // wait this long before answering
    int httpStatus = 0; // answer with this status (0: the normal one)
    QString faultText; // answer a SOAP fault with this faultstring
    QString errorCode; // answer a reply whose Error element holds this text
    bool malformed = false; // cut the reply short so that it is not well-formed XML
    QByteArray charset; // encode the reply in this charset and name it in the Content-Type
    bool omitCharset = false; // send the Content-Type without a charset (the body stays UTF-8)
    bool garbage = false; // answer bytes that are not XML at all, with the XML Content-Type
    bool drop = false; // close the connection without answering
    int trickleMs = 0; // send the reply a few bytes at a time, waiting this long between pieces
    qint64 cutAfter = -1; // a file download: send this many bytes of the body, then close the connection
    int times = -1; // how many replies the rule applies to (-1: until cleared)
    int skip = 0; // how many replies are answered normally before the rule applies

    // Reads a rule from JSON: {"delayMs", "status", "fault", "error", "malformed", "charset",
    // "omitCharset", "garbage", "drop", "trickleMs", "cutAfter", "times", "skip"}. Unknown keys are refused
    // so that a typing error in a scenario shows.
    static std::optional<SimMisbehaviour> fromJson(const QJsonObject &object, QString *error);
};

// The rules in force, keyed by the full action name ("Trans.Partner.History", "Entity.User.Login") or
// "*" for every action.
class SimScenario
{
public:
    void set(const QString &action, const SimMisbehaviour &rule) { m_rules.insert(action, rule); }
    void clear() { m_rules.clear(); }
    void clear(const QString &action) { m_rules.remove(action); }

    // The rule for an action (an exact rule before "*"), counting one use.
    std::optional<SimMisbehaviour> take(const QString &action);
    // The rule given for exactly this name, counting one use ("*" does not apply: the file server's
    // downloads, "File", are no SOAP action).
    std::optional<SimMisbehaviour> takeExact(const QString &action);

    // Replaces the rules from a scenario document:
    // {"rules": [{"action": "Trans.Partner.History", "delayMs": 2000}, ...]} or a single rule object.
    bool load(const QByteArray &json, QString *error);

private:
    QHash<QString, SimMisbehaviour> m_rules;
};
