#include "finance/finance_page.h"

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "core/session.h"
#include "finance/finance_pdf.h"
#include "finance/finance_service.h"
#include "finance/finance_start.h"
#include "platform/url_launcher.h"
#include "texts/file_texts.h"
#include "texts/finance_texts.h"
#include "texts/shell_texts.h"
#include "ui/pdf_pages.h"
#include "ui/saved_file.h"

#include <QDateTime>

namespace {

QDate readDate(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

FinancePage::FinancePage(QObject *parent)
    : ShellScreen(parent)
{
    connect(&m_grid, &FinanceGrid::printRequested, this, &FinancePage::printRow);
    // The export's file is named after the list and its period.
    m_grid.setExport(
        [this] {
            const QString period
                = !m_start.isEmpty() && !m_end.isEmpty() ? m_start + u'-' + m_end : QString();
            return TableColumns::ExportNaming {
                m_debt ? QStringLiteral("debt") : QStringLiteral("statement"), period,
                FinanceTexts(language()).text(m_debt ? u"debt" : u"statement")};
        },
        [this](const QString &text) {
            if (shell())
                shell()->notify(text);
        });
}

void FinancePage::shellAttached()
{
    emit textsChanged();
    if (isComplete())
        start();
}

void FinancePage::setDebt(bool debt)
{
    if (m_debt == debt)
        return;
    m_debt = debt;
    m_grid.setDebt(debt);
    emit debtChanged();
    emit textsChanged();
    emit stateChanged();
}

bool FinancePage::allowed() const
{
    return FinanceService(session()).allowed();
}

void FinancePage::start()
{
    if (!shell())
        return;
    const QDate today = QDate::currentDate();
    m_start = isoDate(financeStart(today, m_debt));
    m_end = isoDate(today);
    m_lingua = language();
    m_grid.setLanguage(m_lingua);
    emit datesChanged();
    emit textsChanged();
    if (allowed()) {
        load();
        loadAddresses();
    }
}

void FinancePage::sessionReplaced()
{
    const QString now = language();
    if (now == m_lingua)
        return;
    // The dates, the address and the lines stay until the new results arrive.
    m_lingua = now;
    m_grid.setLanguage(now);
    emit textsChanged();
    emit addressesChanged();
    emit stateChanged();
    if (allowed()) {
        load();
        loadAddresses();
    }
}

QVariantMap FinancePage::texts() const
{
    const FinanceTexts t(language());
    QVariantMap out;
    for (const char16_t *key :
         {u"start", u"end", u"address", u"search", u"empty", u"error", u"retry", u"denied"})
        out.insert(QString::fromUtf16(key), t.text(key));
    out.insert(QStringLiteral("addressRetry"), t.text(u"address") + QStringLiteral(" · ") + t.text(u"retry"));
    out.insert(QStringLiteral("title"), t.text(m_debt ? u"debt" : u"statement"));
    return out;
}

QString FinancePage::languageCode() const
{
    return FinanceTexts(language()).code();
}

QString FinancePage::localeName() const
{
    return FinanceTexts(language()).locale().name();
}

QStringList FinancePage::addressChoices() const
{
    QStringList out {FinanceTexts(language()).text(u"all")};
    for (const Row &row : m_addresses)
        out.append(row.value(u"Morada"));
    return out;
}

int FinancePage::addressIndex() const
{
    for (qsizetype i = 0; i < m_addresses.size(); ++i) {
        if (m_addresses.at(i).value(u"Codigo_Morada") == m_address)
            return int(i) + 1;
    }
    return 0;
}

Loading::State FinancePage::loadState() const
{
    if (m_loading)
        return Loading::Pending;
    return m_error.isEmpty() ? Loading::Loaded : Loading::Failed;
}

qint64 FinancePage::countedRows(const Rows &rows)
{
    qint64 n = 0;
    for (const Row &row : rows) {
        if (integerReading(row.value(u"Documento")) > 0)
            ++n;
    }
    return n;
}

QString FinancePage::countLineOf(const QString &language, bool debt, const Rows &rows)
{
    return QStringLiteral("EUR · ") + FinanceTexts(language).recordCount(debt, countedRows(rows));
}

QString FinancePage::countLine() const
{
    return countLineOf(language(), m_debt, m_grid.rows());
}

void FinancePage::load()
{
    runLoad();
}

QCoro::Task<> FinancePage::runLoad()
{
    const QDate first = readDate(m_start);
    const QDate last = readDate(m_end);
    if (!first.isValid() || !last.isValid() || first > last) {
        m_error = FinanceTexts(language()).text(u"dates");
        emit stateChanged();
        co_return;
    }
    const quint64 request = ++m_request;
    m_loading = true;
    m_error.clear();
    emit stateChanged();

    QPointer<FinancePage> self = this;
    const QString address = m_address;
    const QString start = m_start;
    const QString end = m_end;
    FinanceService service(session());
    try {
        Rows rows = co_await service.read(address, m_debt, start, end);
        if (!self || m_request != request)
            co_return;
        // Sorted as the table asks before they are shown.
        co_await m_grid.show(std::move(rows));
        if (!self || m_request != request)
            co_return;
        m_grid.setReadAt(QDateTime::currentDateTime());
        m_shownStart = start;
        m_shownEnd = end;
        m_shownAddress = address;
    } catch (const std::exception &) {
        if (!self || m_request != request)
            co_return;
        m_grid.setRows({});
        m_error = FinanceTexts(language()).text(u"error");
    }
    m_loading = false;
    emit stateChanged();
}

void FinancePage::loadAddresses()
{
    runAddresses();
}

QCoro::Task<> FinancePage::runAddresses()
{
    QPointer<FinancePage> self = this;
    FinanceService service(session());
    const QString language = service.language();
    try {
        Rows rows = co_await service.addresses();
        if (!self || FinanceService(session()).language() != language)
            co_return;
        m_addresses = std::move(rows);
        m_addressFailure = false;
    } catch (const std::exception &) {
        if (!self || FinanceService(session()).language() != language)
            co_return;
        m_addressFailure = true;
    }
    emit addressesChanged();
}

void FinancePage::pick(const QString &field)
{
    if (m_loading || (field != u"start" && field != u"end"))
        return;
    const QDate date = readDate(field == u"start" ? m_start : m_end);
    emit pickRequested(field, isoDate(date.isValid() ? date : QDate::currentDate()));
}

void FinancePage::setDate(const QString &field, const QString &isoText)
{
    const QDate date = readDate(isoText);
    if ((field != u"start" && field != u"end") || !date.isValid()
        || date < readDate(QString::fromLatin1(firstDate)) || date > readDate(QString::fromLatin1(lastDate)))
        return;
    (field == u"start" ? m_start : m_end) = isoDate(date);
    emit datesChanged();
}

void FinancePage::chooseAddress(int index)
{
    QString code = QStringLiteral("%");
    if (index > 0 && index <= m_addresses.size()) {
        const QString value = m_addresses.at(index - 1).value(u"Codigo_Morada");
        if (!value.isEmpty())
            code = value;
    }
    if (code == m_address)
        return;
    m_address = code;
    emit addressesChanged();
}

void FinancePage::printRow(int row)
{
    // Enter or the row menu on a line without a copy does nothing.
    if (m_grid.printing() || row < 0 || row >= m_grid.count()
        || !financeDocumentCanPrint(m_grid.shownRow(row)))
        return;
    runPrint(row);
}

QCoro::Task<> FinancePage::runPrint(int row)
{
    // The line pressed is marked, not every line that carries the same document number.
    m_grid.setPrintingRow(row);
    QPointer<FinancePage> self = this;
    QPointer<PartnerShell> shell = this->shell();
    const Row line = m_grid.shownRow(row);
    FinanceService service(session());
    try {
        const QUrl address = co_await service.printDocument(line);
        if (!UrlLauncher::instance().open(address))
            throw StateFailure(QStringLiteral("PRINT_FAILED"));
    } catch (const std::exception &) {
        if (self && shell)
            shell->notify(FinanceTexts(language()).text(u"error"));
    }
    if (self)
        m_grid.setPrintingRow(-1);
}

QVariantMap FinancePage::fileTexts() const
{
    QVariantMap out = FileTexts(language()).all();
    out.insert(QStringLiteral("printTip"),
               ShellTexts(language()).withShortcut(out.value(QStringLiteral("print")).toString(), u"Ctrl+P"));
    return out;
}

bool FinancePage::printable() const
{
    return allowed() && !m_loading && m_error.isEmpty() && m_grid.count() > 0 && !m_writingPdf;
}

QString FinancePage::pdfFileName() const
{
    return FinancePdf::fileName(language(), m_debt, m_shownStart, m_shownEnd);
}

QUrl FinancePage::pdfProposal() const
{
    return SavedFile::proposal(pdfFileName());
}

void FinancePage::savePdf(const QString &pathOrUrl)
{
    if (!printable())
        return;
    const QString path = SavedFile::localPath(pathOrUrl);
    if (path.isEmpty()) {
        if (PartnerShell *s = shell())
            s->notify(FileTexts(language()).text(u"writeFailed"));
        emit pdfFinished(false, pathOrUrl);
        return;
    }
    runPdf(path);
}

QCoro::Task<> FinancePage::runPdf(QString path)
{
    m_writingPdf = true;
    emit stateChanged();
    QPointer<FinancePage> self = this;
    FinancePdf::Input input;
    // The lines in the order the table shows them (a sorted debt list prints sorted).
    input.rows.reserve(m_grid.count());
    for (int i = 0; i < m_grid.count(); ++i)
        input.rows.append(m_grid.shownRow(i));
    input.debt = m_debt;
    input.language = language();
    const SessionMap session = this->session();
    input.company
        = session.value(u"Name").trimmed().isEmpty() ? session.value(u"Empresa") : session.value(u"Name");
    input.start = m_shownStart;
    input.end = m_shownEnd;
    // The address searched by its text; its code when the list of addresses does not hold it (any more).
    input.address = m_shownAddress == u"%" ? FinanceTexts(input.language).text(u"all") : m_shownAddress;
    for (const Row &a : m_addresses) {
        if (m_shownAddress != u"%" && a.value(u"Codigo_Morada") == m_shownAddress)
            input.address = a.value(u"Morada");
    }
    input.made = QDateTime::currentDateTime();

    std::function<PdfPages::Document()> make = [input] { return FinancePdf::document(input); };
    const bool written = co_await PdfPages::write(std::move(make), path);
    if (!self)
        co_return;
    const FileTexts texts(language());
    if (!written) {
        if (PartnerShell *s = shell())
            s->notify(texts.text(u"writeFailed"));
    } else if (!UrlLauncher::instance().open(QUrl::fromLocalFile(path))) {
        if (PartnerShell *s = shell())
            s->notify(texts.text(u"openFailed"));
    }
    m_writingPdf = false;
    emit stateChanged();
    emit pdfFinished(written, path);
}

void FinancePage::readAgain()
{
    if (allowed())
        load();
}
