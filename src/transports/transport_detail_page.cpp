#include "transports/transport_detail_page.h"

#include "app/app.h"
#include "app/partner_shell.h"
#include "core/failures.h"
#include "core/readers.h"
#include "core/session.h"
#include "platform/url_launcher.h"
#include "service/file_download.h"
#include "texts/client_texts.h"
#include "texts/file_texts.h"
#include "texts/languages.h"
#include "texts/navigation_texts.h"
#include "texts/request_texts.h"
#include "texts/shell_texts.h"
#include "texts/status_texts.h"
#include "transports/client_service.h"
#include "transports/transport_pdf.h"
#include "ui/pdf_pages.h"
#include "ui/saved_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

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
    m_savingShownTimer.setSingleShot(true);
    m_savingShownTimer.setInterval(savingShownAfterMs);
    connect(&m_savingShownTimer, &QTimer::timeout, this, [this] {
        m_savingShown = true;
        emit savingChanged();
    });
    load();
}

TransportDetailPage::~TransportDetailPage()
{
    // A saving still running stops with the screen; its partial file goes with it.
    if (m_saveControl)
        m_saveControl->cancel();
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
        emit printableChanged();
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
    emit printableChanged();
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

void TransportDetailPage::notify(const QString &text)
{
    if (m_shell)
        m_shell->notify(text);
}

QVariantMap TransportDetailPage::fileTexts() const
{
    QVariantMap out = FileTexts(language()).all();
    out.insert(QStringLiteral("printTip"),
               ShellTexts(language()).withShortcut(out.value(QStringLiteral("print")).toString(), u"Ctrl+P"));
    return out;
}

QUrl TransportDetailPage::pdfProposal() const
{
    return SavedFile::proposal(
        TransportPdf::fileName(ClientTexts(language()).text(u"transport"), m_setup.transport));
}

void TransportDetailPage::savePdf(const QString &pathOrUrl)
{
    if (!printable())
        return;
    const QString path = SavedFile::localPath(pathOrUrl);
    if (path.isEmpty()) {
        notify(FileTexts(language()).text(u"writeFailed"));
        emit pdfFinished(false, pathOrUrl);
        return;
    }
    runPdf(path);
}

namespace {

QList<TransportPdf::Field> fieldsOf(const QVariantList &lines)
{
    QList<TransportPdf::Field> out;
    for (const QVariant &line : lines) {
        const QVariantMap m = line.toMap();
        out.append(
            {m.value(QStringLiteral("label")).toString(), m.value(QStringLiteral("value")).toString()});
    }
    return out;
}

TransportPdf::Place placeOf(const QVariantMap &m)
{
    const auto text = [&](const char *key) { return m.value(QString::fromLatin1(key)).toString(); };
    return {text("heading"),
            text("name"),
            text("country"),
            text("city"),
            text("address"),
            text("date"),
            fieldsOf(m.value(QStringLiteral("phones")).toList())};
}

} // namespace

QCoro::Task<> TransportDetailPage::runPdf(QString path)
{
    m_writingPdf = true;
    emit printableChanged();
    QPointer<TransportDetailPage> self = this;

    TransportPdf::Input input;
    input.language = language();
    input.title = title();
    const SessionMap session = m_shell ? m_shell->session() : SessionMap();
    input.company
        = session.value(u"Name").trimmed().isEmpty() ? session.value(u"Empresa") : session.value(u"Name");
    input.summary = fieldsOf(summary());
    input.origin = placeOf(origin());
    input.destination = placeOf(destination());
    input.measures = fieldsOf(measures());
    if (shortcuts()) {
        input.filesTitle = attachmentsTitle();
        for (const Row &file : m_files->files())
            input.files.append(TransportFileList::title(file));
    }
    input.made = QDateTime::currentDateTime();

    std::function<PdfPages::Document()> make = [input] { return TransportPdf::document(input); };
    const bool written = co_await PdfPages::write(std::move(make), path);
    if (!self)
        co_return;
    if (!written)
        notify(FileTexts(language()).text(u"writeFailed"));
    else if (!UrlLauncher::instance().open(QUrl::fromLocalFile(path)))
        notify(FileTexts(language()).text(u"openFailed"));
    m_writingPdf = false;
    emit printableChanged();
    emit pdfFinished(written, path);
}

QString TransportDetailPage::savingText() const
{
    return m_saving ? FileTexts(language()).filled(u"downloading", {{u"name", m_savingName}}) : QString();
}

QUrl TransportDetailPage::fileProposal(int index) const
{
    if (index < 0 || index >= m_files->count())
        return {};
    return SavedFile::proposal(SavedFile::safeName(TransportFileList::title(m_files->files().at(index)),
                                                   QStringLiteral("CMR"), QStringLiteral("pdf")));
}

void TransportDetailPage::saveFile(int index, const QString &pathOrUrl)
{
    if (!shortcuts() || m_saving || index < 0 || index >= m_files->count())
        return;
    const Row &file = m_files->files().at(index);
    const QString path = SavedFile::localPath(pathOrUrl);
    QUrl url;
    try {
        // The same rules as opening the attachment: the file server's host, HTTPS, the address's shape.
        url = attachmentUri(file.value(u"URL"));
    } catch (const std::exception &) {
        notify(readErrorText());
        emit saveFinished(QStringLiteral("failed"), path);
        return;
    }
    if (path.isEmpty()) {
        notify(FileTexts(language()).text(u"writeFailed"));
        emit saveFinished(QStringLiteral("failed"), path);
        return;
    }
    runSave(url, path, TransportFileList::title(file));
}

void TransportDetailPage::cancelSave()
{
    if (m_saveControl)
        m_saveControl->cancel();
}

QCoro::Task<> TransportDetailPage::runSave(QUrl url, QString path, QString name)
{
    auto control = std::make_shared<FileDownload::Control>();
    m_saveControl = control;
    m_saving = true;
    m_savingShown = false;
    m_savingName = name;
    m_savingProgress = -1;
    m_savingShownTimer.start();
    emit savingChanged();
    emit savingProgressChanged();

    QPointer<TransportDetailPage> self = this;
    // The bytes go to a temporary file beside the chosen one, renamed into place once all have arrived;
    // a failure or a cancel removes it.
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(false);
    QString outcome = QStringLiteral("failed");
    bool writeProblem = false;
    if (!file->open(QIODevice::WriteOnly)) {
        writeProblem = true;
    } else {
        try {
            FileDownload::Progress progress = [self](qint64 received, qint64 total) {
                if (!self)
                    return;
                self->m_savingProgress = total > 0 ? qBound(0.0, qreal(received) / qreal(total), 1.0) : -1;
                emit self->savingProgressChanged();
            };
            co_await FileDownload::get(nullptr, url, file.get(), std::move(progress), control);
            if (file->commit())
                outcome = QStringLiteral("saved");
            else
                writeProblem = true;
        } catch (const std::exception &) {
            if (control->cancelled())
                outcome = QStringLiteral("cancelled");
        }
    }
    if (outcome != u"saved")
        file->cancelWriting();
    file.reset();
    if (!self)
        co_return;

    const FileTexts texts(language());
    if (outcome == u"saved")
        notify(texts.filled(u"saved", {{u"name", QFileInfo(path).fileName()}}));
    else if (outcome == u"cancelled")
        notify(texts.text(u"cancelled"));
    else
        notify(texts.text(writeProblem ? u"writeFailed" : u"downloadFailed"));
    m_saving = false;
    m_savingShown = false;
    m_savingShownTimer.stop();
    if (m_saveControl == control)
        m_saveControl.reset();
    emit savingChanged();
    emit saveFinished(outcome, path);
}
