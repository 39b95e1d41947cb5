#include "app/partner_shell.h"

#include "app/app.h"
#include "service/soap_client.h"
#include "texts/client_texts.h"
#include "texts/finance_texts.h"
#include "texts/help_texts.h"
#include "texts/partner_texts.h"

#include <QVariantMap>

namespace {

struct EntryInfo
{
    int number;
    const char *icon;
};

// Menu entries by section, top to bottom.
constexpr EntryInfo mainEntries[]
    = {{0, "home"},        {4, "calendar_month"},      {1, "local_shipping"}, {2, "add_circle_outline"},
       {3, "description"}, {10, "playlist_add_check"}, {5, "history"}};
constexpr EntryInfo billingEntries[] = {{7, "account_balance_wallet"}, {8, "receipt_long"}};
constexpr EntryInfo configurationEntries[] = {{6, "settings"}, {9, "help_outline"}};

} // namespace

PartnerShell::PartnerShell(QObject *parent)
    : QObject(parent)
{
}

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
            if (!financeAllowed() && (m_page == 7 || m_page == 8))
                open(0);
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
    // The view of each page; a page not listed shows the empty page.
    switch (page) {
    case 0:
        return viewUrl(QStringLiteral("dashboard/PartnerDashboardView.qml"));
    case 1:
    case 4:
        return viewUrl(QStringLiteral("requests/PartnerListView.qml"));
    case 7:
    case 8:
        return viewUrl(QStringLiteral("finance/FinanceView.qml"));
    case 2:
        return viewUrl(QStringLiteral("requests/PartnerRequestFormView.qml"));
    case 5:
        return viewUrl(QStringLiteral("dashboard/PartnerConfirmedHistoryPageView.qml"));
    case 3:
    case 10:
        return viewUrl(QStringLiteral("requests/PartnerRequestsPageView.qml"));
    default:
        return {};
    }
}

QVariantMap PartnerShell::pageSetupOf(int page)
{
    switch (page) {
    case 1:
        return {{QStringLiteral("mode"), QStringLiteral("pedidos")}};
    case 4:
        return {{QStringLiteral("mode"), QStringLiteral("agendados")}};
    case 3:
    case 10:
        return {{QStringLiteral("drafts"), page == 3}};
    case 7:
    case 8:
        return {{QStringLiteral("debt"), page == 8}};
    }
    return {};
}

bool PartnerShell::financeAllowed() const
{
    return m_app && App::financeAllowed(m_app->session());
}

QString PartnerShell::language() const
{
    const QString lingua = m_app ? m_app->session().value(u"Lingua") : QString();
    return CustomerSoap::languageCode(lingua.isEmpty() ? QStringLiteral("PT") : lingua);
}

QString PartnerShell::titleOf(int page) const
{
    const QString lang = language();
    switch (page) {
    case 0:
        return ClientTexts(lang).text(u"home");
    case 1:
        return PartnerTexts(lang).text(u"assigned");
    case 2:
        return PartnerTexts(lang).text(u"new");
    case 3:
        return ClientTexts(lang).text(u"drafts");
    case 4:
        return ClientTexts(lang).text(u"agenda");
    case 5:
        return ClientTexts(lang).text(u"history");
    case 6:
        return ClientTexts(lang).text(u"settings");
    case 7:
        return FinanceTexts(lang).text(u"statement");
    case 8:
        return FinanceTexts(lang).text(u"debt");
    case 9:
        return HelpTexts(lang).title();
    case 10:
        return ClientTexts(lang).text(u"confirmed");
    }
    return {};
}

QString PartnerShell::pageIdentity() const
{
    switch (m_page) {
    case 1:
    case 4:
        return QStringLiteral("partner-list-%1").arg(m_page);
    case 2:
        return QStringLiteral("partner-new");
    case 7:
    case 8:
        return QStringLiteral("partner-finance-%1").arg(m_page);
    }
    return QStringLiteral("partner-page-%1").arg(m_page);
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
    auto entries = [&](const auto &list) {
        for (const EntryInfo &e : list) {
            out.append(
                QVariantMap {{QStringLiteral("kind"), QStringLiteral("entry")},
                             {QStringLiteral("key"), QString()},
                             {QStringLiteral("number"), e.number},
                             {QStringLiteral("text"), titleOf(e.number)},
                             {QStringLiteral("icon"), QString::fromLatin1(e.icon)},
                             {QStringLiteral("identity"), QStringLiteral("partner-menu-%1").arg(e.number)}});
        }
    };
    heading(QStringLiteral("main"));
    entries(mainEntries);
    if (financeAllowed()) {
        heading(QStringLiteral("billing"));
        entries(billingEntries);
    }
    heading(QStringLiteral("configuration"));
    entries(configurationEntries);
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
    if (page < 0 || page > 10 || page == 6 || page == 9)
        return;
    if ((page == 7 || page == 8) && !financeAllowed())
        page = 0;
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
    if (entry == 9) {
        // The help names three entries by the labels this menu shows.
        const QString lang = language();
        const QVariantMap labels {{QStringLiteral("assigned"), PartnerTexts(lang).text(u"assigned")},
                                  {QStringLiteral("scheduled"), ClientTexts(lang).text(u"agenda")},
                                  {QStringLiteral("request"), PartnerTexts(lang).text(u"new")}};
        push(QStringLiteral("help/HelpView.qml"),
             {{QStringLiteral("shell"), QVariant::fromValue(this)},
              {QStringLiteral("language"), lang},
              {QStringLiteral("labels"), labels}});
    } else if (entry == 6) {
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
