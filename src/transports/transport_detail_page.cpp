#include "transports/transport_detail_page.h"

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "core/session.h"
#include "platform/url_launcher.h"
#include "texts/client_texts.h"
#include "texts/languages.h"
#include "texts/navigation_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "transports/client_service.h"

namespace {

// A value line: the value as the row holds it, "—" when it is missing.
QVariantMap field(const QString &label, const QString &value)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value.isEmpty() ? QStringLiteral("—") : value}};
}

} // namespace

TransportFileList::TransportFileList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TransportFileList::setFiles(QList<Row> files)
{
    const bool countChanges = files.size() != m_files.size();
    beginResetModel();
    m_files = std::move(files);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QString TransportFileList::title(const Row &file)
{
    // A name of blanks would list an entry without a title.
    const QString name = file.value(u"Nome_Ficheiro");
    return name.trimmed().isEmpty() ? QStringLiteral("CMR") : name;
}

int TransportFileList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant TransportFileList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &file = m_files.at(index.row());
    switch (role) {
    case TitleRole:
        return title(file);
    case UrlRole:
        return file.value(u"URL");
    }
    return {};
}

QHash<int, QByteArray> TransportFileList::roleNames() const
{
    return {{TitleRole, "title"}, {UrlRole, "url"}};
}

TransportDetailPage *TransportDetailPage::push(PartnerShell *shell, Setup setup)
{
    auto *page = new TransportDetailPage(shell, std::move(setup));
    shell->push(QStringLiteral("transports/TransportDetailView.qml"),
                {{QStringLiteral("shell"), QVariant::fromValue(shell)},
                 {QStringLiteral("screen"), QVariant::fromValue(page)}},
                page);
    return page;
}

TransportDetailPage::TransportDetailPage(PartnerShell *shell, Setup setup, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_setup(std::move(setup))
    , m_files(new TransportFileList(this))
{
    if (m_shell)
        connect(m_shell, &PartnerShell::sessionChanged, this, &TransportDetailPage::followSession);
    load();
}

PartnerShell *TransportDetailPage::shell() const
{
    return m_shell;
}

QString TransportDetailPage::language() const
{
    return m_shell ? m_shell->language() : QStringLiteral("PT");
}

void TransportDetailPage::followSession()
{
    emit textsChanged();
    emit contentChanged();
    const QString lingua = m_shell ? m_shell->session().value(u"Lingua") : QString();
    if (lingua != m_lingua)
        load();
}

QString TransportDetailPage::title() const
{
    return ClientTexts(language()).text(u"transport") + QStringLiteral(" #") + m_setup.transport;
}

QString TransportDetailPage::readErrorText() const
{
    return ClientTexts(language()).text(u"detailError");
}

QVariantList TransportDetailPage::summary() const
{
    const ClientTexts client(language());
    const QString status = m_row.isEmpty() ? QString() : StatusTexts(language()).label(m_row);
    return {field(QStringLiteral("OS"), m_row.value(u"Agenda")), field(client.text(u"status"), status),
            field(client.request().text(u"cargo"), m_row.value(u"Tipo_Carga_Descricao"))};
}

QVariantList TransportDetailPage::measures() const
{
    const ClientTexts client(language());
    const RequestTexts request = client.request();
    const QString trailers = client.text(u"trailers");
    const auto number
        = [&](QStringView name) { return Languages::shownNumber(m_row.value(name), request.locale()); };
    return {field(request.text(u"quantity"), number(u"Quantidade")),
            field(client.text(u"originWeight"), number(u"Quantidade_Origem")),
            field(client.text(u"arrivalWeight"), number(u"Quantidade_Destino")),
            field(client.text(u"vehicle"), m_row.value(u"Chave")),
            field(trailers + QStringLiteral(" 1"), m_row.value(u"Reboque")),
            field(trailers + QStringLiteral(" 2"), m_row.value(u"Reboque2")),
            field(QStringLiteral("CMR"), m_row.value(u"Guia_Remessa")),
            field(request.text(u"guide"), m_row.value(u"Guia_Transporte"))};
}

QVariantMap TransportDetailPage::place(QStringView side) const
{
    const RequestTexts request(language());
    const auto value = [&](QStringView prefix) { return m_row.value(prefix.toString().append(side)); };
    QVariantList phones;
    for (const QStringView prefix : {u"Telefone_", u"Telemovel_"}) {
        const QString phone = value(prefix);
        if (!phone.isEmpty())
            phones.append(field(request.text(u"phone"), phone));
    }
    return {{QStringLiteral("heading"), request.text(side == u"Origem" ? u"origin" : u"destination")},
            {QStringLiteral("name"), value(u"Nome_")},
            {QStringLiteral("country"), value(u"Pais_").trimmed().toUpper()},
            {QStringLiteral("city"), value(u"Cidade_")},
            {QStringLiteral("address"), value(u"Morada_")},
            {QStringLiteral("date"), value(u"Data_")},
            {QStringLiteral("phones"), phones}};
}

bool TransportDetailPage::invoiceAllowed(const SessionMap &session, const Row &row,
                                         const QString &invoiceField)
{
    return financeAllowed(session) && integerReading(row.value(invoiceField)) > 0;
}

bool TransportDetailPage::invoiceAllowed() const
{
    return shortcuts() && m_loadState == Loading::Loaded && m_shell
        && invoiceAllowed(m_shell->session(), m_row, m_setup.invoiceField);
}

QString TransportDetailPage::invoiceText() const
{
    return ClientTexts(language()).text(u"invoice");
}

QString TransportDetailPage::attachmentsText() const
{
    return attachmentsTitle() + QStringLiteral(" (") + QString::number(m_files->count()) + QLatin1Char(')');
}

QString TransportDetailPage::attachmentsTitle() const
{
    return ClientTexts(language()).text(u"attachments");
}

QString TransportDetailPage::backText() const
{
    return NavigationTexts::back(language());
}

void TransportDetailPage::reload()
{
    load();
}

QCoro::Task<> TransportDetailPage::load()
{
    const quint64 generation = ++m_generation;
    m_lingua = m_shell ? m_shell->session().value(u"Lingua") : QString();
    if (m_loadState != Loading::Pending) {
        m_loadState = Loading::Pending;
        emit loadStateChanged();
    }

    QPointer<TransportDetailPage> self = this;
    std::optional<std::pair<Row, QList<Row>>> loaded;
    try {
        if (m_setup.loader)
            loaded = co_await m_setup.loader();
    } catch (const std::exception &) {
        // the screen shows its read error
    }
    if (!self || generation != m_generation)
        co_return;

    if (loaded) {
        m_row = std::move(loaded->first);
        m_files->setFiles(std::move(loaded->second));
        m_loadState = Loading::Loaded;
    } else {
        m_loadState = Loading::Failed;
    }
    emit contentChanged();
    emit loadStateChanged();
}

void TransportDetailPage::openInvoice()
{
    if (invoiceAllowed())
        open(std::nullopt);
}

void TransportDetailPage::openFile(const QString &url)
{
    if (shortcuts())
        open(url);
}

void TransportDetailPage::showFiles()
{
    if (shortcuts() && m_files->count() > 0)
        emit filesRequested();
}

void TransportDetailPage::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<> TransportDetailPage::open(std::optional<QString> file)
{
    if (m_busy)
        co_return;
    setBusy(true);

    QPointer<TransportDetailPage> self = this;
    bool launched = false;
    try {
        QUrl url;
        if (file) {
            url = attachmentUri(*file);
        } else {
            url = co_await m_setup.invoiceOpener();
            if (!self)
                co_return;
        }
        if (!UrlLauncher::instance().open(url))
            throw GeneralFailure(QStringLiteral("Open failed"));
        launched = true;
    } catch (const std::exception &) {
        // shown below as the read error; the failure's own message is not shown
    }
    if (!self)
        co_return;
    if (!launched && m_shell)
        m_shell->notify(readErrorText());
    setBusy(false);
    emit opened(launched);
}
