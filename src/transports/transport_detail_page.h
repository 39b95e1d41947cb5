#pragma once

#include "core/text_map.h"
#include "ui/load_state.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class PartnerShell;
namespace FileDownload {
class Control;
}
Q_MOC_INCLUDE("app/app.h")
Q_MOC_INCLUDE("app/partner_shell.h")

// The attachments of a transport as the sheet lists them: a title ("CMR" for a file without a name) and
// the address text the entry opens.
class TransportFileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the transport detail")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, UrlRole };

    explicit TransportFileList(QObject *parent = nullptr);

    void setFiles(QList<Row> files);
    const QList<Row> &files() const { return m_files; }
    int count() const { return int(m_files.size()); }

    // The name a file is listed by: its "Nome_Ficheiro", or "CMR" when that is empty or absent.
    static QString title(const Row &file);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_files;
};

// One transport in full, pushed on top of the shell by the screens that list transports: its number,
// status and cargo, both places, quantities and weights, vehicle and trailers, the consignment note and the
// transport document, and, when the caller gives an invoice opener, its invoice and attachments, opened
// in an external application.
class TransportDetailPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pushed through TransportDetailPage::push")
    Q_PROPERTY(PartnerShell *shell READ shell CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(Loading::State loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(QString readErrorText READ readErrorText NOTIFY textsChanged)
    // The value lines of the first card and of the last: {label, value} with "—" for a missing value.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY contentChanged)
    Q_PROPERTY(QVariantList measures READ measures NOTIFY contentChanged)
    // The place cards: {heading, name, country, city, address, date, phones: [{label, value}]}.
    Q_PROPERTY(QVariantMap origin READ origin NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap destination READ destination NOTIFY contentChanged)
    // The invoice and attachment buttons are offered only when the caller gave an invoice opener.
    Q_PROPERTY(bool shortcuts READ shortcuts CONSTANT)
    Q_PROPERTY(bool invoiceAllowed READ invoiceAllowed NOTIFY contentChanged)
    Q_PROPERTY(QString invoiceText READ invoiceText NOTIFY textsChanged)
    // "Anexos do frete (3)"; the button shows only while there are files.
    Q_PROPERTY(QString attachmentsText READ attachmentsText NOTIFY contentChanged)
    Q_PROPERTY(QString attachmentsTitle READ attachmentsTitle NOTIFY textsChanged)
    Q_PROPERTY(QString backText READ backText NOTIFY textsChanged)
    Q_PROPERTY(TransportFileList *files READ files CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The place cards stand side by side from this available width on.
    Q_PROPERTY(qreal sideBySideWidth READ sideBySideWidth CONSTANT)
    // The texts of the printable page, its save dialog and the saving of attachments (print, printTip,
    // pdfTitle, pdfFiles, saveAs, cancel ...).
    Q_PROPERTY(QVariantMap fileTexts READ fileTexts NOTIFY textsChanged)
    // A printable page can be made (the transport is loaded and no page is being made), or is being made.
    Q_PROPERTY(bool printable READ printable NOTIFY printableChanged)
    Q_PROPERTY(bool writingPdf READ writingPdf NOTIFY printableChanged)
    // An attachment is being saved: "A transferir CMR assinado.pdf…", whether its progress shows (once it
    // takes longer than a moment) and the part received, 0 to 1 (-1 while the size is not known).
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString savingText READ savingText NOTIFY savingChanged)
    Q_PROPERTY(bool savingShown READ savingShown NOTIFY savingChanged)
    Q_PROPERTY(qreal savingProgress READ savingProgress NOTIFY savingProgressChanged)

public:
    static constexpr qreal sideBySideFrom = 650;

    struct Setup
    {
        QString transport; // the transport number ("Agenda")
        std::function<QCoro::Task<std::pair<Row, QList<Row>>>()> loader; // the row and its file rows
        QString invoiceField; // e.g. "Documento_Cliente"
        std::function<QCoro::Task<QUrl>()> invoiceOpener; // empty: no invoice, no attachments
    };

    // Makes the screen and pushes TransportDetailView.qml on the shell (the view owns the screen).
    static TransportDetailPage *push(PartnerShell *shell, Setup setup);

    // The progress of a saving shows once it has run this long.
    static constexpr int savingShownAfterMs = 400;

    TransportDetailPage(PartnerShell *shell, Setup setup, QObject *parent = nullptr);
    ~TransportDetailPage() override;

    PartnerShell *shell() const;
    QString title() const;
    Loading::State loadState() const { return m_loadState; }
    QString readErrorText() const;
    QVariantList summary() const;
    QVariantList measures() const;
    QVariantMap origin() const { return place(u"Origem"); }
    QVariantMap destination() const { return place(u"Destino"); }
    bool shortcuts() const { return bool(m_setup.invoiceOpener); }
    bool invoiceAllowed() const;
    QString invoiceText() const;
    QString attachmentsText() const;
    QString attachmentsTitle() const;
    QString backText() const;
    TransportFileList *files() const { return m_files; }
    bool busy() const { return m_busy; }
    qreal sideBySideWidth() const { return sideBySideFrom; }
    QVariantMap fileTexts() const;
    bool printable() const { return m_loadState == Loading::Loaded && !m_writingPdf; }
    bool writingPdf() const { return m_writingPdf; }
    bool saving() const { return m_saving; }
    QString savingText() const;
    bool savingShown() const { return m_saving && m_savingShown; }
    qreal savingProgress() const { return m_savingProgress; }

    // The loaded transport row (empty until loaded).
    const Row &row() const { return m_row; }

    // The invoice may be opened: the session's "Level" is exactly "7" and the row's invoice field reads as
    // an integer greater than 0.
    static bool invoiceAllowed(const SessionMap &session, const Row &row, const QString &invoiceField);

    // Reads the transport again (the newest load wins).
    Q_INVOKABLE void reload();
    // Opens the invoice through the invoice opener.
    Q_INVOKABLE void openInvoice();
    // Opens the attachment at this address text, when the file server's rules accept it.
    Q_INVOKABLE void openFile(const QString &url);
    // Asks the view for the attachments sheet.
    Q_INVOKABLE void showFiles();
    // Where the save dialog proposes the printable page: "transporte-41.pdf" in the documents folder.
    Q_INVOKABLE QUrl pdfProposal() const;
    // Makes the printable page of the transport and writes it to the file chosen (a path or a file URL),
    // then opens it in the desktop's viewer. A failed write says so and leaves no file.
    Q_INVOKABLE void savePdf(const QString &pathOrUrl);
    // Where the save dialog proposes an attachment: its name, made safe for a file system.
    Q_INVOKABLE QUrl fileProposal(int index) const;
    // Downloads the attachment at index of the files (over the checks that opening it has) into the file
    // chosen, through a temporary file renamed into place once complete; one at a time.
    Q_INVOKABLE void saveFile(int index, const QString &pathOrUrl);
    // Stops the saving of an attachment; nothing of it is left.
    Q_INVOKABLE void cancelSave();

signals:
    void textsChanged();
    void loadStateChanged();
    void contentChanged();
    void busyChanged();
    // The view opens the attachments sheet.
    void filesRequested();
    // An opening finished (launched or failed).
    void opened(bool launched);
    void printableChanged();
    void savingChanged();
    void savingProgressChanged();
    // The printable page was written to path, or could not be.
    void pdfFinished(bool written, const QString &path);
    // The saving of an attachment ended: "saved", "failed" or "cancelled" (in both of these nothing was
    // left at path).
    void saveFinished(const QString &outcome, const QString &path);

private:
    QCoro::Task<> load();
    // No file: the invoice; a file: that attachment.
    QCoro::Task<> open(std::optional<QString> file);
    QVariantMap place(QStringView side) const;
    QString language() const;
    void setBusy(bool busy);
    void followSession();
    QCoro::Task<> runPdf(QString path);
    QCoro::Task<> runSave(QUrl url, QString path, QString name);
    void notify(const QString &text);

    QPointer<PartnerShell> m_shell;
    Setup m_setup;
    QString m_lingua; // the session's "Lingua" the current load was made for
    Loading::State m_loadState = Loading::Pending;
    Row m_row;
    TransportFileList *m_files;
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_writingPdf = false;
    bool m_saving = false;
    bool m_savingShown = false;
    QString m_savingName;
    qreal m_savingProgress = -1;
    QTimer m_savingShownTimer;
    std::shared_ptr<FileDownload::Control> m_saveControl;
};
