#include "help/help_page.h"

#include "texts/client_texts.h"
#include "texts/export_texts.h"
#include "texts/file_texts.h"
#include "texts/help_texts.h"
#include "texts/shell_texts.h"

namespace {

struct Feature
{
    const char16_t *key;
    const char *icon;
};

constexpr Feature step0[]
    = {{u"home", "home"}, {u"assigned", "local_shipping"}, {u"scheduled", "calendar_month"}};
constexpr Feature step1[] = {{u"request", "description"}};
constexpr Feature step2[] = {{u"drafts", "search"}, {u"confirmed", "fact_check"}, {u"history", "history"}};
constexpr Feature step3[] = {{u"statement", "account_balance_wallet"}, {u"debt", "receipt_long"}};
constexpr Feature step4[] = {{u"settings", "settings"}};

std::span<const Feature> featuresOf(int step)
{
    switch (step) {
    case 0:
        return step0;
    case 1:
        return step1;
    case 2:
        return step2;
    case 3:
        return step3;
    case 4:
        return step4;
    }
    return {};
}

} // namespace

HelpPage::HelpPage(QObject *parent)
    : QObject(parent)
{
}

void HelpPage::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit textsChanged();
    emit stepChanged();
}

void HelpPage::setLabels(const QVariantMap &labels)
{
    if (m_labels == labels)
        return;
    m_labels = labels;
    emit textsChanged();
    emit stepChanged();
}

QString HelpPage::title() const
{
    return HelpTexts(m_language).title();
}

QString HelpPage::previousText() const
{
    return HelpTexts(m_language).previous();
}

QString HelpPage::nextText() const
{
    return last() ? HelpTexts(m_language).finish() : HelpTexts(m_language).next();
}

QString HelpPage::progressText() const
{
    return QStringLiteral("%1 / %2").arg(m_step + 1).arg(stepCount);
}

QStringList HelpPage::featureKeys(int step)
{
    QStringList keys;
    for (const Feature &f : featuresOf(step))
        keys.append(QString::fromUtf16(f.key));
    return keys;
}

QString HelpPage::featureLabel(const QString &key) const
{
    const QString given = m_labels.value(key).toString();
    if (!given.isEmpty())
        return given;
    // The same code as the tour's own texts, so an American English tour names its entries in English.
    return ClientTexts(HelpTexts(m_language).code()).text(key);
}

QStringList HelpPage::sections() const
{
    QStringList out;
    for (int step = 0; step < stepCount; ++step) {
        QStringList labels;
        for (const QString &key : featureKeys(step))
            labels.append(featureLabel(key));
        out.append(QString::number(step + 1) + QStringLiteral(". ") + labels.join(QStringLiteral(" / ")));
    }
    return out;
}

QVariantList HelpPage::features() const
{
    QVariantList out;
    for (const Feature &f : featuresOf(m_step)) {
        const QString key = QString::fromUtf16(f.key);
        out.append(QVariantMap {{QStringLiteral("key"), key},
                                {QStringLiteral("icon"), QString::fromLatin1(f.icon)},
                                {QStringLiteral("label"), featureLabel(key)}});
    }
    return out;
}

QString HelpPage::heading() const
{
    const QString body = HelpTexts(m_language).body(m_step);
    return body.section(u'\n', 0, 0);
}

QString HelpPage::shortcutsHeading() const
{
    return ShellTexts(m_language).text(u"shortcuts");
}

QVariantList HelpPage::shortcuts() const
{
    if (!last())
        return {};
    const ShellTexts texts(m_language);
    // The keys the window answers, as its own shortcuts define them.
    const std::pair<const char16_t *, QString> rows[] = {
        {u"Ctrl+1 … Ctrl+9", texts.text(u"keyPages")},
        {u"F1", texts.text(u"keyHelp")},
        {u"F5", texts.text(u"keyRefresh")},
        {u"Ctrl+F", texts.text(u"keySearch")},
        {u"Ctrl+E", ExportTexts(m_language).text(u"keyExport")},
        {u"Ctrl+P", FileTexts(m_language).text(u"print")},
        {u"Esc", texts.text(u"keyBack")},
        {u"Ctrl+Q", texts.text(u"keyQuit")},
    };
    QVariantList out;
    for (const auto &[keys, text] : rows) {
        QString shown = QString::fromUtf16(keys);
        shown.replace(QStringLiteral("Ctrl"), texts.text(u"ctrl"));
        out.append(QVariantMap {{QStringLiteral("keys"), shown}, {QStringLiteral("text"), text}});
    }
    return out;
}

QStringList HelpPage::paragraphs() const
{
    const QString body = HelpTexts(m_language).body(m_step);
    const qsizetype firstBreak = body.indexOf(u'\n');
    if (firstBreak < 0)
        return {};
    QStringList out;
    for (const QString &p : body.mid(firstBreak + 1).split(QStringLiteral("\n\n"))) {
        if (!p.trimmed().isEmpty())
            out.append(p.trimmed());
    }
    return out;
}

void HelpPage::changeStep(int step)
{
    if (step < 0 || step >= stepCount || step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void HelpPage::previous()
{
    changeStep(m_step - 1);
}

void HelpPage::next()
{
    if (last())
        emit finished();
    else
        changeStep(m_step + 1);
}

void HelpPage::jump(int step)
{
    changeStep(step);
}
