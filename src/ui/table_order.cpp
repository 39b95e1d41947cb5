#include "ui/table_order.h"

#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>

namespace TableOrder {

namespace {

// Positions of the rows sorted by an integer rank each, ties in the rows' order: a counting sort, so the
// cost does not depend on how the ranks were found.
QList<qsizetype> byRank(const QList<qsizetype> &rank, qsizetype ranks, Direction direction)
{
    QList<qsizetype> start(ranks + 1, 0);
    for (const qsizetype r : rank)
        ++start[(direction == Direction::Descending ? ranks - 1 - r : r) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    QList<qsizetype> order(rank.size());
    for (qsizetype i = 0; i < rank.size(); ++i) {
        const qsizetype r = direction == Direction::Descending ? ranks - 1 - rank[i] : rank[i];
        order[start[r]++] = i;
    }
    return order;
}

QList<qsizetype> identity(qsizetype size)
{
    QList<qsizetype> order(size);
    std::iota(order.begin(), order.end(), qsizetype(0));
    return order;
}

} // namespace

QList<qsizetype> byText(const QList<QString> &texts, const QCollator &collator, Direction direction)
{
    if (direction == Direction::None)
        return identity(texts.size());
    // A column repeats its values (towns, cargo, states): each different text is collated once, and the
    // rows are then placed by the rank of their text.
    QHash<QString, qsizetype> distinct;
    distinct.reserve(texts.size());
    QList<qsizetype> rank(texts.size());
    QList<QString> values;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto found = distinct.constFind(texts[i]);
        if (found != distinct.constEnd()) {
            rank[i] = *found;
        } else {
            rank[i] = values.size();
            distinct.insert(texts[i], values.size());
            values.append(texts[i]);
        }
    }
    // Sort keys compare as bytes: far quicker than asking the collator for every comparison.
    QList<QCollatorSortKey> keys;
    keys.reserve(values.size());
    for (const QString &value : std::as_const(values))
        keys.append(collator.sortKey(value));
    QList<qsizetype> sortedValues = identity(values.size());
    std::stable_sort(sortedValues.begin(), sortedValues.end(), [&](qsizetype a, qsizetype b) {
        if (values[a].isEmpty() || values[b].isEmpty())
            return values[a].isEmpty() && !values[b].isEmpty();
        return keys[a].compare(keys[b]) < 0;
    });
    // Texts the collation holds equal share a rank, so that their rows keep the service's order.
    QList<qsizetype> valueRank(values.size());
    qsizetype ranks = 0;
    for (qsizetype i = 0; i < sortedValues.size(); ++i) {
        const qsizetype v = sortedValues[i];
        if (i > 0) {
            const qsizetype before = sortedValues[i - 1];
            const bool same = values[v].isEmpty()
                ? values[before].isEmpty()
                : !values[before].isEmpty() && keys[before].compare(keys[v]) == 0;
            if (!same)
                ++ranks;
        }
        valueRank[v] = ranks;
    }
    for (qsizetype &r : rank)
        r = valueRank[r];
    return byRank(rank, values.isEmpty() ? 0 : ranks + 1, direction);
}

QList<qsizetype> byValue(const QList<double> &values, Direction direction)
{
    QList<qsizetype> order = identity(values.size());
    if (direction == Direction::None)
        return order;
    const auto less = [&](qsizetype a, qsizetype b) {
        const double x = values[a], y = values[b];
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && !std::isnan(y);
        return x < y;
    };
    if (direction == Direction::Ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(b, a); });
    return order;
}

QList<qsizetype> inOrder(const QList<qsizetype> &shown, const QList<qsizetype> &order)
{
    QList<bool> wanted(order.size(), false);
    for (const qsizetype i : shown) {
        if (i >= 0 && i < wanted.size())
            wanted[i] = true;
    }
    QList<qsizetype> result;
    result.reserve(shown.size());
    for (const qsizetype i : order) {
        if (wanted[i])
            result.append(i);
    }
    return result;
}

double dateValue(QStringView text)
{
    text = text.trimmed();
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return none;
    // The digits at these places, in this order; the time is optional and may stop after the minutes.
    static constexpr qsizetype dayDigits[] = {0, 1, 2, 3, 5, 6, 8, 9};
    static constexpr qsizetype timeDigits[] = {11, 12, 14, 15, 17, 18};
    double value = 0;
    for (const qsizetype at : dayDigits) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return none;
        value = value * 10 + (c - u'0');
    }
    const bool timed = text.size() > 10 && (text.at(10) == u'T' || text.at(10) == u' ');
    if (text.size() > 10 && !timed)
        return none;
    for (const qsizetype at : timeDigits) {
        char16_t c = u'0';
        if (timed && at < text.size()) {
            c = text.at(at).unicode();
            if (c < u'0' || c > u'9')
                c = u'0';
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

double numberValue(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        plain.append(c == u',' ? u'.' : c);
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && !plain.isEmpty() ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace TableOrder
