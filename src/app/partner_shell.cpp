#include "app/partner_shell.h"

#include "app/app.h"
#include "app/shell_screen.h"
#include "app/status_line.h"
#include "core/session.h"
#include "service/soap_client.h"
#include "texts/client_texts.h"
#include "texts/finance_texts.h"
#include "texts/help_texts.h"
#include "texts/partner_texts.h"
#include "texts/shell_texts.h"

#include <QVariantMap>

PartnerShell::PartnerShell(QObject *parent)
    : QObject(parent)
    , m_status(new StatusLine(this))
{
}

PartnerShell::~PartnerShell() = default;

App *PartnerShell::app() const
{
    return m_app;
}

void PartnerShell::setApp(App *app)
{
    if (m_app == app)
        return;
    if (m_app)
        disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &App::sessionChanged, this, [this] {
            // Signed out: the login screen is about to replace the shell, and its pages must not read
            // again with an empty session.
            if (!m_app->signedIn())
                return;
            emit sessionChanged();
            emit menuChanged();
            emit titleChanged();
            if (!financeAllowed() && Pages::row(m_page)->billingOnly)
                open(Page::Home);
        });
    }
    emit appChanged();
    emit menuChanged();
    emit titleChanged();
}

SessionMap PartnerShell::session() const
{
    return m_app ? m_app->session() : SessionMap {};
}

QUrl PartnerShell::viewUrl(const QString &path)
{
    return QUrl(QStringLiteral("qrc:/Balimor/") + path);
}

QUrl PartnerShell::pageSourceOf(int page)
{
    // A number that is no page, or an entry that is pushed, shows the empty page.
    const PageRow *row = Pages::row(page);
    return row && row->view ? viewUrl(QString::fromUtf16(row->view)) : QUrl();
}

QVariantMap PartnerShell::pageSetupOf(int page)
{
    const PageRow *row = Pages::row(page);
    return row ? row->setup() : QVariantMap();
}

bool PartnerShell::financeAllowed() const
{
    return m_app && ::financeAllowed(m_app->session());
}

QString PartnerShell::language() const
{
    return sessionLanguage(session());
}

QString PartnerShell::titleOf(int page) const
{
    const PageRow *row = Pages::row(page);
    if (!row)
        return {};
    const QString lang = language();
    switch (row->titles) {
    case PageRow::Titles::Client:
        return ClientTexts(lang).text(row->titleKey);
    case PageRow::Titles::Partner:
        return PartnerTexts(lang).text(row->titleKey);
    case PageRow::Titles::Finance:
        return FinanceTexts(lang).text(row->titleKey);
    case PageRow::Titles::Help:
        return HelpTexts(lang).title();
    }
    return {};
}

bool PartnerShell::topBar() const
{
    return Pages::row(m_page)->topBar;
}

QString PartnerShell::pageIdentity() const
{
    return QString::fromUtf16(Pages::row(m_page)->identity);
}

QVariantList PartnerShell::menu() const
{
    const QString lang = language();
    QVariantList out;
    auto heading = [&](const QString &key) {
        out.append(QVariantMap {{QStringLiteral("kind"), QStringLiteral("heading")},
                                {QStringLiteral("key"), key},
                                {QStringLiteral("number"), -1},
                                {QStringLiteral("text"), ClientTexts(lang).text(key).toUpper()},
                                {QStringLiteral("icon"), QString()},
                                {QStringLiteral("identity"), QStringLiteral("partner-heading-") + key}});
    };
    // A heading stands above the first entry shown under it; billing entries need the finance right.
    const bool billing = financeAllowed();
    const QList<int> shortcuts = shortcutPages();
    const ShellTexts keys(lang);
    QStringView lastHeading;
    for (const PageRow &row : Pages::table()) {
        if (row.billingOnly && !billing)
            continue;
        if (lastHeading != QStringView(row.heading)) {
            lastHeading = row.heading;
            heading(QString::fromUtf16(row.heading));
        }
        const int number = int(row.page);
        // The entry's tooltip names its key: Ctrl and its place among the pages, or F1 for the help.
        QString tip = titleOf(number);
        if (const qsizetype place = shortcuts.indexOf(number); place >= 0)
            tip = keys.withShortcut(tip, QStringLiteral("Ctrl+%1").arg(place + 1));
        else if (row.page == Page::Help)
            tip = keys.withShortcut(tip, helpShortcut());
        out.append(QVariantMap {{QStringLiteral("kind"), QStringLiteral("entry")},
                                {QStringLiteral("key"), QString()},
                                {QStringLiteral("number"), number},
                                {QStringLiteral("text"), titleOf(number)},
                                {QStringLiteral("tip"), tip},
                                {QStringLiteral("icon"), QString::fromLatin1(row.icon)},
                                {QStringLiteral("identity"), QStringLiteral("partner-menu-%1").arg(number)}});
    }
    out.append(QVariantMap {{QStringLiteral("kind"), QStringLiteral("logout")},
                            {QStringLiteral("key"), QString()},
                            {QStringLiteral("number"), -1},
                            {QStringLiteral("text"), ClientTexts(lang).text(u"logout")},
                            {QStringLiteral("icon"), QStringLiteral("logout")},
                            {QStringLiteral("identity"), QStringLiteral("partner-menu-logout")}});
    return out;
}

QString PartnerShell::settingsTooltip() const
{
    return ClientTexts(language()).text(u"settings");
}

QString PartnerShell::helpTitle() const
{
    return HelpTexts(language()).title();
}

void PartnerShell::setWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width))
        return;
    const bool wasWide = wide();
    m_width = width;
    emit widthChanged();
    if (wasWide != wide()) {
        // A drawer left open on a narrow window would otherwise stay over the permanent menu and block
        // every click.
        if (wide())
            emit drawerCloseRequested();
        emit wideChanged();
    }
}

void PartnerShell::open(int page)
{
    const PageRow *row = Pages::row(page);
    if (!row || !row->view)
        return;
    if (row->billingOnly && !financeAllowed())
        page = int(Page::Home);
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    emit titleChanged();
}

void PartnerShell::choose(int entry)
{
    if (!wide())
        emit drawerCloseRequested();
    if (entry == int(Page::Help)) {
        // The help names three entries by the labels this menu shows.
        const QString lang = language();
        const QVariantMap labels {{QStringLiteral("assigned"), PartnerTexts(lang).text(u"assigned")},
                                  {QStringLiteral("scheduled"), ClientTexts(lang).text(u"agenda")},
                                  {QStringLiteral("request"), PartnerTexts(lang).text(u"new")}};
        push(QStringLiteral("help/HelpView.qml"),
             {{QStringLiteral("shell"), QVariant::fromValue(this)},
              {QStringLiteral("language"), lang},
              {QStringLiteral("labels"), labels}});
    } else if (entry == int(Page::Settings)) {
        push(QStringLiteral("app/SettingsView.qml"),
             {{QStringLiteral("app"), QVariant::fromValue(m_app.data())},
              {QStringLiteral("withSession"), true},
              {QStringLiteral("language"), language()}});
    } else {
        open(entry);
    }
}

void PartnerShell::openSettingsFromTopBar()
{
    // Without the session (no profile entry), but on the session's language: the stored one may differ.
    push(QStringLiteral("app/SettingsView.qml"),
         {{QStringLiteral("app"), QVariant::fromValue(m_app.data())},
          {QStringLiteral("withSession"), false},
          {QStringLiteral("language"), language()}});
}

void PartnerShell::push(const QString &view, const QVariantMap &properties, QObject *owned)
{
    if (owned)
        owned->setParent(this); // until the pushed item takes it
    emit pushRequested(viewUrl(view), properties, owned);
}

void PartnerShell::pop()
{
    if (m_depth > 0)
        emit popRequested();
}

void PartnerShell::notify(const QString &text)
{
    if (m_app)
        m_app->notify(text);
}

void PartnerShell::adopt(QQuickItem *item, QObject *owned)
{
    if (!owned)
        return;
    if (item)
        owned->setParent(item); // destroyed with the pushed view, after the view's own bindings
    else
        owned->deleteLater(); // the view could not be made
}

void PartnerShell::setDepth(int depth)
{
    if (depth == m_depth)
        return;
    m_depth = depth;
    emit depthChanged();
}

void PartnerShell::signOut()
{
    if (!wide())
        emit drawerCloseRequested();
    if (m_app)
        m_app->logout();
}

QList<int> PartnerShell::shortcutPages() const
{
    QList<int> pages;
    const bool billing = financeAllowed();
    for (const PageRow &row : Pages::table()) {
        if (row.view && (billing || !row.billingOnly) && pages.size() < 9)
            pages.append(int(row.page));
    }
    return pages;
}

void PartnerShell::openByShortcut(int n)
{
    const QList<int> pages = shortcutPages();
    if (n >= 1 && n <= pages.size())
        open(pages.at(n - 1));
}

void PartnerShell::pageMade(QQuickItem *item)
{
    disconnect(m_pageListConnection);
    m_pageScreen = item ? item->findChild<ShellScreen *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (m_pageScreen) {
        m_pageListConnection = connect(m_pageScreen, &ShellScreen::listStateChanged, this,
                                       [this] { m_status->setList(m_pageScreen->listState()); });
    }
    m_status->setList(m_pageScreen ? m_pageScreen->listState() : nullptr);
}

ShellScreen *PartnerShell::pageScreen() const
{
    return m_pageScreen;
}

void PartnerShell::readPageAgain()
{
    if (m_pageScreen)
        m_pageScreen->readAgain();
}
