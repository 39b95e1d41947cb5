#pragma once

#include "app/app.h" // PartnerShell holds a QPointer<App>: the type must be complete
#include "app/shell_screen.h"
#include "core/text_map.h"
#include "ui/confirmation.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The form on which a partner asks the firm to carry a load: a new request (the shell's "new" page), a
// draft continued, or a sent request shown read-only. Both sides' places cascade country -> district ->
// town from the service's catalogues; saving a draft or sending the request (after a confirmation) is one
// Save call, made at most once per form under the request key made when the form was created.
// PartnerRequestFormView.qml draws it.
class PartnerRequestForm : public ShellScreen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Confirmation *confirmation READ confirmation CONSTANT)
    // The title of a pushed form ("Continuar #12", "#12"); empty on the shell's page.
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(bool pushed READ pushed CONSTANT)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    // The reason and note of a rejection, shown above a read-only form.
    Q_PROPERTY(QString rejection READ rejection CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // Loading ended without countries or cargo types: the message and a retry stand in for the form.
    Q_PROPERTY(bool optionsMissing READ optionsMissing NOTIFY stateChanged)
    // Inputs cannot change (read-only, or saving).
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // Labels and button texts in the session's language, by key (see texts()).
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString language READ language NOTIFY textsChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY textsChanged)
    // The text fields by key: quantity, freights, guide, offer, notes, and per side (prefix "origin" or
    // "destination") Name, Phone, Address.
    Q_PROPERTY(QVariantMap fields READ fields NOTIFY fieldsChanged)
    // Validation messages by field key (text fields as above; choices cargo, originCountry, originState,
    // originCity, and the same for destination).
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(QStringList countryLabels READ countryLabels NOTIFY choicesChanged)
    Q_PROPERTY(QStringList cargoLabels READ cargoLabels NOTIFY choicesChanged)
    Q_PROPERTY(int cargoIndex READ cargoIndex NOTIFY choicesChanged)
    // A side's choices: {countryCode, countryIndex, stateIndex, cityIndex, stateLabels, cityLabels}.
    Q_PROPERTY(QVariantMap origin READ origin NOTIFY choicesChanged)
    Q_PROPERTY(QVariantMap destination READ destination NOTIFY choicesChanged)
    Q_PROPERTY(QString loadingDate READ loadingDate NOTIFY datesChanged)
    Q_PROPERTY(QString deliveryDate READ deliveryDate NOTIFY datesChanged)

public:
    enum Side { Origin = 0, Destination = 1 };
    Q_ENUM(Side)

    // The bounds of the date picker.
    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }

    // A fresh form for a new request, with its request key and default dates (from today).
    explicit PartnerRequestForm(QObject *parent = nullptr);
    // A form for a stored request (a draft to continue, or one already sent); read-only when asked or
    // when the request is no longer a draft.
    PartnerRequestForm(const Row &request, bool readOnly, QObject *parent = nullptr);
    ~PartnerRequestForm() override;

    // Pushes a form for a stored request on top of the shell, titled "<continue> #N" (a draft) or "#N".
    // After a successful save the form notifies, pops itself and calls onSaved (true: the request was
    // sent) when given.
    static PartnerRequestForm *push(PartnerShell *shell, const Row &request, bool readOnly,
                                    std::function<void(bool sent)> onSaved);

    Confirmation *confirmation() const { return m_confirmation; }
    // What happens after a successful save, the notification shown (true: sent). Without one the form
    // opens the confirmed requests (sent) or the drafts (saved) on its shell.
    void setOnSaved(std::function<void(bool sent)> onSaved) { m_onSaved = std::move(onSaved); }

    QString title() const;
    bool pushed() const { return m_pushed; }
    bool readOnly() const { return m_readOnly; }
    QString rejection() const;
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool saved() const { return m_saved; }
    bool failed() const { return m_failed; }
    bool optionsMissing() const;
    bool locked() const { return m_readOnly || m_saving; }
    bool buttonsEnabled() const { return !m_saving && !m_saved && !m_failed; }
    QString message() const;
    QVariantMap texts() const;
    QString localeName() const;
    QVariantMap fields() const;
    QVariantMap errors() const { return m_errors; }
    QStringList countryLabels() const;
    QStringList cargoLabels() const;
    int cargoIndex() const;
    QVariantMap origin() const { return placeMap(Origin); }
    QVariantMap destination() const { return placeMap(Destination); }
    QString loadingDate() const;
    QString deliveryDate() const;
    QString requestKey() const { return m_requestKey; }

    // The limit of a text field in characters (0: no such field).
    static int limitOf(const QString &key);

    // An edit of a text field: refused (the field keeps its text) past the field's limit or, for the
    // number of freights, when it is not one or two digits. Returns the text the field holds.
    Q_INVOKABLE QString edit(const QString &key, const QString &text);
    Q_INVOKABLE void chooseCargo(int index);
    Q_INVOKABLE void chooseCountry(int side, int index);
    Q_INVOKABLE void chooseState(int side, int index);
    Q_INVOKABLE void chooseCity(int side, int index);

    // Reads the option lists (countries and cargo types, then the districts and towns of the chosen
    // places); a run stores only while it is the newest and the side still has the codes it asked with.
    Q_INVOKABLE void loadOptions();
    // The cascade of choices: a country clears the side's district and town and reads its districts; a
    // district clears the town and reads its towns.
    void changeCountry(Side side, const QString &code);
    void changeState(Side side, const QString &code);
    // Asks the view to open the date picker for the loading (true) or delivery date.
    Q_INVOKABLE void selectDate(bool loading);
    // The day picked for the loading (true) or delivery date (ISO); a loading date after the delivery
    // date takes the delivery date along.
    Q_INVOKABLE void pickDate(bool loading, const QString &isoDay);
    // Saves a draft (false) or sends the request after a confirmation (true).
    Q_INVOKABLE void save(bool send);

    // The parameters of Save, in the order the service takes them.
    TextMap saveParameters(bool send) const;
    // Runs every check: the messages by field key (empty when all pass).
    QVariantMap validate() const;

signals:
    void stateChanged();
    void textsChanged();
    void fieldsChanged();
    void errorsChanged();
    void choicesChanged();
    void datesChanged();
    // The view opens its date picker on this day within the picker's bounds.
    void datePickerRequested(bool loading, const QString &day, const QString &first, const QString &last);

protected:
    // The form starts loading once it has its shell.
    void shellAttached() override;
    // The option lists come in the session's language: they are read again when it changes.
    void sessionReplaced() override;

private:
    struct Place
    {
        QString country; // a null text is "none"
        QString state;
        QString city;
        Rows states;
        Rows cities;
        // The newest read of each list; an older reply stores nothing.
        quint64 stateRead = 0;
        quint64 cityRead = 0;
        // Whether the lists of the chosen country and district arrived: choosing the same one again after
        // a failed read asks for them again.
        bool statesHeld = false;
        bool citiesHeld = false;
    };

    void fill(const Row &request);
    QCoro::Task<> runLoadOptions();
    QCoro::Task<> readStates(Side side, QString country, quint64 ticket);
    QCoro::Task<> readCities(Side side, QString country, QString state, quint64 ticket);
    QCoro::Task<> runSave(bool send);
    QVariantMap placeMap(Side side) const;
    // The message by its key in the request texts (and the request number it names), so that it is told
    // again in a new language.
    void setMessage(const QString &key, const QString &number = {});
    void afterSave(bool sent);
    static QString sideKey(Side side);

    Confirmation *m_confirmation;
    std::function<void(bool)> m_onSaved;
    bool m_pushed = false;
    bool m_continueTitle = false;
    Row m_request;
    bool m_hasRequest = false;
    bool m_readOnly = false;
    bool m_started = false;
    QString m_requestKey;
    Place m_places[2];
    QString m_cargo;
    TextMap m_fields;
    QDate m_loadingDate;
    QDate m_deliveryDate;
    Rows m_countries;
    Rows m_cargoTypes;
    bool m_loading = true;
    bool m_saving = false;
    bool m_saved = false;
    bool m_failed = false;
    QString m_messageKey;
    QString m_messageNumber;
    QVariantMap m_errors;
    // The newest loadOptions run; an older one stores nothing.
    quint64 m_loadGeneration = 0;
    // The language the option lists were last read in.
    QString m_languageSeen;
};
