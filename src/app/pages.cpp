#include "app/pages.h"

#include <array>

namespace {

using T = PageRow::Titles;

// clang-format off
constexpr std::array<PageRow, 11> pageTable {{
    // page                    view                                               setup key   text            flag   titles      title key       icon                     identity                heading            top bar billing
    {Page::Home,              u"dashboard/PartnerDashboardView.qml",               nullptr,     nullptr,       false, T::Client,  u"home",        "home",                  u"partner-page-0",     u"main",          true,  false},
    {Page::Scheduled,         u"requests/PartnerListView.qml",                     u"mode",     u"agendados",  false, T::Client,  u"agenda",      "calendar_month",        u"partner-list-4",     u"main",          true,  false},
    {Page::Assigned,          u"requests/PartnerListView.qml",                     u"mode",     u"pedidos",    false, T::Partner, u"assigned",    "local_shipping",        u"partner-list-1",     u"main",          true,  false},
    {Page::NewRequest,        u"requests/PartnerRequestFormView.qml",              nullptr,     nullptr,       false, T::Partner, u"new",         "add_circle_outline",    u"partner-new",        u"main",          true,  false},
    {Page::Drafts,            u"requests/PartnerRequestsPageView.qml",             u"drafts",   nullptr,       true,  T::Client,  u"drafts",      "description",           u"partner-page-3",     u"main",          false, false},
    {Page::ConfirmedRequests, u"requests/PartnerRequestsPageView.qml",             u"drafts",   nullptr,       false, T::Client,  u"confirmed",   "playlist_add_check",    u"partner-page-10",    u"main",          true,  false},
    {Page::ConfirmedHistory,  u"dashboard/PartnerConfirmedHistoryPageView.qml",    nullptr,     nullptr,       false, T::Client,  u"history",     "history",               u"partner-page-5",     u"main",          true,  false},
    {Page::Statement,         u"finance/FinanceView.qml",                          u"debt",     nullptr,       false, T::Finance, u"statement",   "account_balance_wallet", u"partner-finance-7", u"billing",       true,  true},
    {Page::Debt,              u"finance/FinanceView.qml",                          u"debt",     nullptr,       true,  T::Finance, u"debt",        "receipt_long",          u"partner-finance-8",  u"billing",       true,  true},
    {Page::Settings,          nullptr,                                             nullptr,     nullptr,       false, T::Client,  u"settings",    "settings",              u"partner-page-6",     u"configuration", true,  false},
    {Page::Help,              nullptr,                                             nullptr,     nullptr,       false, T::Help,    nullptr,        "help_outline",          u"partner-page-9",     u"configuration", true,  false},
}};
// clang-format on

} // namespace

QVariantMap PageRow::setup() const
{
    if (!setupKey)
        return {};
    const QString key = QString::fromUtf16(setupKey);
    return {{key, setupText ? QVariant(QString::fromUtf16(setupText)) : QVariant(setupFlag)}};
}

std::span<const PageRow> Pages::table()
{
    return pageTable;
}

const PageRow *Pages::row(int number)
{
    for (const PageRow &r : pageTable) {
        if (int(r.page) == number)
            return &r;
    }
    return nullptr;
}
