#include "text_table_check.h"

#include <QRegularExpression>
#include <QSet>

namespace TextTableCheck {

QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{[A-Za-z]+\\}"));
    QStringList out;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        out.append(it.next().captured());
    out.sort();
    return out;
}

QStringList problems(const TextTableInfo &info, const QStringList &codes)
{
    QStringList out;
    const auto where = [&](const QString &code, qsizetype i) {
        return QStringLiteral("%1 %2 %3").arg(info.name, code, info.positions.value(i, QString::number(i)));
    };

    if (QSet<QString>(info.positions.begin(), info.positions.end()).size() != info.positions.size())
        out.append(info.name + QStringLiteral(": a key is listed twice"));

    const QStringList *pt = nullptr;
    QSet<QString> seen;
    for (const auto &[code, texts] : info.entries) {
        if (seen.contains(code))
            out.append(QStringLiteral("%1: %2 has two entries").arg(info.name, code));
        seen.insert(code);
        if (code == u"PT" && !pt)
            pt = &texts;
    }
    for (const auto &code : codes) {
        if (!seen.contains(code))
            out.append(QStringLiteral("%1: no entry for %2").arg(info.name, code));
    }
    if (!pt)
        return out;

    for (const auto &[code, texts] : info.entries) {
        if (texts.size() != info.positions.size()) {
            out.append(QStringLiteral("%1: %2 has %3 texts for %4 positions")
                           .arg(info.name, code)
                           .arg(texts.size())
                           .arg(info.positions.size()));
            continue;
        }
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts[i].trimmed().isEmpty())
                out.append(where(code, i) + QStringLiteral(": empty"));
            else if (i < pt->size() && placeholders(texts[i]) != placeholders(pt->at(i)))
                out.append(where(code, i) + QStringLiteral(": placeholders differ from PT"));
        }
    }
    return out;
}

} // namespace TextTableCheck
