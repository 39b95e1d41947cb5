#include "sim_scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringConverter>

std::optional<SimMisbehaviour> SimMisbehaviour::fromJson(const QJsonObject &object, QString *error)
{
    static const QStringList known
        = {QStringLiteral("action"),    QStringLiteral("delayMs"),     QStringLiteral("status"),
           QStringLiteral("fault"),     QStringLiteral("error"),       QStringLiteral("malformed"),
           QStringLiteral("charset"),   QStringLiteral("omitCharset"), QStringLiteral("times"),
           QStringLiteral("skip"),      QStringLiteral("garbage"),     QStringLiteral("drop"),
           QStringLiteral("trickleMs"), QStringLiteral("cutAfter")};
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown key \"%1\"").arg(it.key());
            return std::nullopt;
        }
    }
    SimMisbehaviour rule;
    rule.delayMs = object.value(u"delayMs").toInt(0);
    rule.httpStatus = object.value(u"status").toInt(0);
    rule.faultText = object.value(u"fault").toString();
    const QJsonValue code = object.value(u"error");
    rule.errorCode = code.isDouble() ? QString::number(code.toInteger()) : code.toString();
    rule.malformed = object.value(u"malformed").toBool(false);
    rule.charset = object.value(u"charset").toString().toLatin1();
    rule.omitCharset = object.value(u"omitCharset").toBool(false);
    rule.garbage = object.value(u"garbage").toBool(false);
    rule.drop = object.value(u"drop").toBool(false);
    rule.trickleMs = object.value(u"trickleMs").toInt(0);
    rule.cutAfter = object.value(u"cutAfter").toInteger(-1);
    rule.times = object.value(u"times").toInt(-1);
    rule.skip = object.value(u"skip").toInt(0);
    if (rule.delayMs < 0 || rule.delayMs > 600000) {
        *error = QStringLiteral("delayMs must be between 0 and 600000");
        return std::nullopt;
    }
    if (rule.trickleMs < 0 || rule.trickleMs > 1000) {
        *error = QStringLiteral("trickleMs must be between 0 and 1000");
        return std::nullopt;
    }
    if (rule.skip < 0) {
        *error = QStringLiteral("skip must not be negative");
        return std::nullopt;
    }
    if (rule.httpStatus != 0 && (rule.httpStatus < 100 || rule.httpStatus > 599)) {
        *error = QStringLiteral("status must be an HTTP status code");
        return std::nullopt;
    }
    if (!rule.charset.isEmpty() && !QStringEncoder(rule.charset.constData()).isValid()) {
        *error = QStringLiteral("unknown charset \"%1\"").arg(QString::fromLatin1(rule.charset));
        return std::nullopt;
    }
    return rule;
}

std::optional<SimMisbehaviour> SimScenario::take(const QString &action)
{
    if (!m_rules.contains(action) && m_rules.contains(QStringLiteral("*")))
        return takeExact(QStringLiteral("*"));
    return takeExact(action);
}

std::optional<SimMisbehaviour> SimScenario::takeExact(const QString &action)
{
    auto it = m_rules.find(action);
    if (it == m_rules.end())
        return std::nullopt;
    if (it->skip > 0) {
        --it->skip;
        return std::nullopt;
    }
    SimMisbehaviour rule = it.value();
    if (it->times > 0 && --it->times == 0)
        m_rules.erase(it);
    return rule;
}

bool SimScenario::load(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("a JSON object is expected");
        return false;
    }
    const QJsonObject root = document.object();
    QJsonArray list;
    if (root.contains(u"rules")) {
        if (!root.value(u"rules").isArray() || root.size() != 1) {
            *error = QStringLiteral("\"rules\" must be the only key and hold a list");
            return false;
        }
        list = root.value(u"rules").toArray();
    } else {
        list.append(root);
    }
    QHash<QString, SimMisbehaviour> rules;
    for (const QJsonValue &entry : list) {
        const QJsonObject object = entry.toObject();
        const QString action = object.value(u"action").toString();
        if (action.isEmpty()) {
            *error = QStringLiteral("every rule needs an \"action\"");
            return false;
        }
        const auto rule = SimMisbehaviour::fromJson(object, error);
        if (!rule)
            return false;
        rules.insert(action, *rule);
    }
    m_rules = rules;
    return true;
}
