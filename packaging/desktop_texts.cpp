// Fills the translated lines of the desktop entry and of the AppStream metainfo from the interface's own
// text tables, so the application menu and the software centre speak the words the window speaks.
//
//   balimor-desktop-texts <template> <output>
//
// A template line "Key={{Field}}" (desktop entry) becomes "Key=<English>" followed by "Key[ll]=<text>"
// for every other language; a line "<tag>{{Field}}</tag>" (metainfo) becomes the English element followed
// by one element with xml:lang per language. Fields: GenericName, Comment, Keywords. Anywhere else,
// {{Homepage}} and {{ContactAddress}} become the maker's site and contact address of the deployment
// settings' built-in defaults (the environment of the build does not change them).

#include "platform/deployment_settings.h"
#include "texts/client_texts.h"
#include "texts/finance_texts.h"
#include "texts/languages.h"
#include "texts/login_texts.h"
#include "texts/partner_texts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

QString field(const QString &name, const QString &code)
{
    if (name == u"GenericName")
        return LoginTexts(code)[0]; // "Transportes" / "Transport", the login screen's title
    if (name == u"Comment") {
        const PartnerTexts partner(code);
        return QStringList {partner[u"assigned"], partner[u"new"], ClientTexts(code)[u"history"],
                            FinanceTexts(code)[u"statement"]}
            .join(QStringLiteral(" · "));
    }
    if (name == u"Keywords") {
        const ClientTexts client(code);
        const FinanceTexts finance(code);
        return QStringList {LoginTexts(code)[0],   client[u"agenda"], client[u"history"],
                            finance[u"statement"], finance[u"debt"],  QStringLiteral("Calvora")}
                   .join(u';')
            + u';';
    }
    return {};
}

// The locale name of a language for desktop files and xml:lang: the tag's language ("pt", "eu", "nb").
QString localeName(const Language &language)
{
    return QString::fromUtf16(language.tag).section(u'-', 0, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: balimor-desktop-texts <template> <output>\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "balimor-desktop-texts: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');

    static const QRegularExpression desktopLine(
        QStringLiteral("^(\\w+)=\\{\\{(GenericName|Comment|Keywords)\\}\\}$"));
    static const QRegularExpression xmlLine(
        QStringLiteral("^(\\s*)<(\\w+)>\\{\\{(GenericName|Comment|Keywords)\\}\\}</\\2>$"));
    for (const char *variable : {"BALIMOR_MAKER_WEB_LABEL", "BALIMOR_CONTACT_ADDRESS"})
        qunsetenv(variable);
    const QString homepage = QStringLiteral("https://%1/").arg(DeploymentSettings::makerWebLabel());
    const QString contact = DeploymentSettings::contactAddress();
    QStringList out;
    QString unknown;
    const auto text = [&unknown](const QString &name, const QString &code) {
        const QString t = field(name, code);
        if (t.isEmpty())
            unknown = name;
        return t;
    };
    for (const QString &line : lines) {
        if (const auto m = desktopLine.match(line); m.hasMatch()) {
            out.append(m.captured(1) + u'=' + text(m.captured(2), QStringLiteral("GB")));
            for (const Language &language : Languages::all) {
                if (QStringView(language.code) != u"GB")
                    out.append(QStringLiteral("%1[%2]=%3")
                                   .arg(m.captured(1), localeName(language),
                                        text(m.captured(2), QString::fromUtf16(language.code))));
            }
        } else if (const auto x = xmlLine.match(line); x.hasMatch()) {
            const QString indent = x.captured(1), tag = x.captured(2), name = x.captured(3);
            out.append(QStringLiteral("%1<%2>%3</%2>")
                           .arg(indent, tag, text(name, QStringLiteral("GB")).toHtmlEscaped()));
            for (const Language &language : Languages::all) {
                if (QStringView(language.code) != u"GB")
                    out.append(QStringLiteral("%1<%2 xml:lang=\"%3\">%4</%2>")
                                   .arg(indent, tag, localeName(language),
                                        text(name, QString::fromUtf16(language.code)).toHtmlEscaped()));
            }
        } else {
            const QString filled = QString(line)
                                       .replace(QStringLiteral("{{Homepage}}"), homepage)
                                       .replace(QStringLiteral("{{ContactAddress}}"), contact);
            if (filled.contains(QStringLiteral("{{")))
                unknown = filled.trimmed();
            out.append(filled);
        }
    }

    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "balimor-desktop-texts: no texts for the field %s\n", qPrintable(unknown));
        return 1;
    }

    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(out.join(u'\n').toUtf8()) < 0
        || !file.commit()) {
        std::fprintf(stderr, "balimor-desktop-texts: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
