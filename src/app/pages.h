#pragma once

#include <QString>
#include <QVariantMap>

#include <span>

// The partner's pages, numbered as the menu numbers its entries. Settings and Help are menu entries too,
// but they open on top of the current page instead of replacing it.
enum class Page {
    Home = 0,
    Assigned = 1,
    NewRequest = 2,
    Drafts = 3,
    Scheduled = 4,
    ConfirmedHistory = 5,
    Settings = 6,
    Statement = 7,
    Debt = 8,
    Help = 9,
    ConfirmedRequests = 10,
};

// One row of the page table: everything the shell knows about a page.
struct PageRow
{
    // The text table a page's title comes from.
    enum class Titles { Client, Partner, Finance, Help };

    Page page;
    // The page's view below the source folder ("help/HelpView.qml"); nullptr for an entry that is pushed.
    const char16_t *view;
    // What the view is given besides the shell: one property set to a text or, without a text, a flag.
    const char16_t *setupKey;
    const char16_t *setupText;
    bool setupFlag;
    Titles titles;
    const char16_t *titleKey; // nullptr for the help's own title
    const char *icon;
    const char16_t *identity;
    // The menu heading the entry stands under ("main", "billing", "configuration").
    const char16_t *heading;
    bool topBar;
    bool billingOnly;

    QVariantMap setup() const;
};

namespace Pages {

// The table in menu order, top to bottom.
std::span<const PageRow> table();
// The row of a page number; nullptr for a number that is not a page.
const PageRow *row(int number);
inline const PageRow *row(Page page)
{
    return row(int(page));
}

} // namespace Pages
