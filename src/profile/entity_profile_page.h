#pragma once

#include "core/text_map.h"
#include "profile/entity_profile.h"
#include "texts/entity_profile_texts.h"
#include "ui/load_state.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantMap>

#include <memory>
#include <optional>

class App;
class EntityProfileService;
class EntityProfilePage;

// The panels of the profile form: one per address, then one per contact. Each panel lists its inputs
// (key, label, longest, required, keyboard, whether the item is editable, and the input's current text).
class ProfilePanelModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { TitleRole = Qt::UserRole + 1, SharedRole, InputsRole };

    explicit ProfilePanelModel(EntityProfilePage *page);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The profile changed as a whole: the panels are made again.
    void reset();

private:
    EntityProfilePage *m_page;
};

// The screen that asks for changes to the signed-in company's addresses and contacts. It reads the
// profile through its own EntityProfileService (made when the screen opens, disposed of when it goes),
// keeps one text per input, checks the inputs on send and sends the proposal of what changed.
class EntityProfilePage : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The root state, for the session and the window's notification.
    Q_PROPERTY(App *app READ app WRITE setApp NOTIFY appChanged)
    // The language chosen where the screen was opened (a tag or a code); the session's when empty.
    Q_PROPERTY(QString language READ chosenLanguage WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString refreshTip READ refreshTip NOTIFY textsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool blocked READ blocked NOTIFY stateChanged)
    Q_PROPERTY(Loading::State loadState READ loadState NOTIFY stateChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY stateChanged)
    Q_PROPERTY(bool profileEditable READ profileEditable NOTIFY stateChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    // The text of the error line, empty when none.
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // Input key to the text of its failed check.
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(ProfilePanelModel *panels READ panels CONSTANT)

public:
    explicit EntityProfilePage(QObject *parent = nullptr);
    // Opens on a given session (the screen's language is its "Lingua").
    explicit EntityProfilePage(SessionMap session, QObject *parent = nullptr);
    ~EntityProfilePage() override;

    struct Input
    {
        QString key;
        QString labelKey;
        int longest = 0;
        bool required = false;
        QString keyboard; // "text", "email" or "phone"
        bool itemEditable = false;
    };
    struct Panel
    {
        QString titleKey; // "address" or "contact"
        bool shared = false; // the item is not editable
        QList<Input> inputs;
    };

    App *app() const { return m_app; }
    void setApp(App *app);
    QString chosenLanguage() const { return m_language; }
    // The screen's language code: the session's "Lingua", "PT" when it has none.
    QString language() const;
    void setLanguage(const QString &language);
    QVariantMap texts() const;
    QString refreshTip() const;
    bool busy() const { return m_busy; }
    bool blocked() const { return m_blocked; }
    bool loaded() const { return m_profile.has_value(); }
    // Pending while the profile is read, Loaded once it was, Failed when no read is under way and none
    // succeeded (the message says why).
    Loading::State loadState() const
    {
        return loaded() ? Loading::Loaded : m_busy ? Loading::Pending : Loading::Failed;
    }
    bool editable() const;
    bool profileEditable() const { return m_profile && m_profile->editable; }
    bool pending() const { return m_profile && m_profile->pending; }
    bool empty() const
    {
        return m_profile && m_profile->addresses.isEmpty() && m_profile->contacts.isEmpty();
    }
    QString name() const { return m_profile ? m_profile->name : QString(); }
    QString message() const;
    QString messageKey() const { return m_message; }
    QVariantMap errors() const { return m_errors; }
    ProfilePanelModel *panels() const { return m_panels; }
    const QList<Panel> &panelList() const { return m_panelList; }
    const SessionMap &session() const { return m_session; }

    void classBegin() override { }
    void componentComplete() override;

    // Reads the profile again and makes the inputs anew from it (what was typed is discarded).
    Q_INVOKABLE void load() { loading(); }
    // Checks the inputs, builds the proposal of what changed and sends it.
    Q_INVOKABLE void send() { sending(); }
    // What the user typed into one input.
    Q_INVOKABLE void setInput(const QString &key, const QString &text);
    // The text of an input (untrimmed as typed; empty for an unknown key).
    Q_INVOKABLE QString inputText(const QString &key) const { return m_inputs.value(key); }
    // The text of an input, trimmed.
    QString value(const QString &key) const { return m_inputs.value(key).trimmed(); }
    // The proposal of the current inputs.
    XmlElement proposal() const;

signals:
    void appChanged();
    void languageChanged();
    void textsChanged();
    void stateChanged();
    void errorsChanged();

private:
    QCoro::Task<> loading();
    QCoro::Task<> sending();
    void open();
    void rebuild(const EntityProfile &profile);
    bool check();
    void setBusy(bool on);
    void setMessage(const QString &key);
    EntityProfileTexts textTable() const;

    QPointer<App> m_app;
    QString m_language;
    SessionMap m_session;
    bool m_opened = false;
    std::unique_ptr<EntityProfileService> m_service;
    std::optional<EntityProfile> m_profile;
    QHash<QString, QString> m_inputs;
    QList<Panel> m_panelList;
    QString m_message;
    QVariantMap m_errors;
    QVariantMap m_texts; // the screen's texts by key, in its language
    bool m_busy = false;
    bool m_blocked = false;
    ProfilePanelModel *m_panels;
};
