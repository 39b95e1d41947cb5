#include "profile/entity_profile_page.h"

#include "app/app.h"
#include "core/failures.h"
#include "core/language_code.h"
#include "core/session.h"
#include "profile/entity_profile_service.h"
#include "service/soap_client.h"
#include "texts/entity_profile_texts.h"
#include "texts/finance_texts.h"
#include "texts/shell_texts.h"

ProfilePanelModel::ProfilePanelModel(EntityProfilePage *page)
    : QAbstractListModel(page)
    , m_page(page)
{
}

int ProfilePanelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_page->panelList().size());
}

QVariant ProfilePanelModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EntityProfilePage::Panel &panel = m_page->panelList().at(index.row());
    switch (role) {
    case TitleRole:
        return panel.titleKey;
    case SharedRole:
        return panel.shared;
    case InputsRole: {
        QVariantList inputs;
        for (const EntityProfilePage::Input &input : panel.inputs) {
            const QString text = m_page->inputText(input.key);
            inputs.append(QVariantMap {
                {QStringLiteral("key"), input.key},
                {QStringLiteral("labelKey"), input.labelKey},
                {QStringLiteral("longest"), input.longest},
                {QStringLiteral("required"), input.required},
                {QStringLiteral("keyboard"), input.keyboard},
                {QStringLiteral("itemEditable"), input.itemEditable},
                {QStringLiteral("text"), text},
            });
        }
        return inputs;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfilePanelModel::roleNames() const
{
    return {{TitleRole, "titleKey"}, {SharedRole, "shared"}, {InputsRole, "inputs"}};
}

void ProfilePanelModel::reset()
{
    beginResetModel();
    endResetModel();
}

EntityProfilePage::EntityProfilePage(QObject *parent)
    : QObject(parent)
    , m_panels(new ProfilePanelModel(this))
{
}

EntityProfilePage::EntityProfilePage(SessionMap session, QObject *parent)
    : EntityProfilePage(parent)
{
    m_session = std::move(session);
    open();
}

EntityProfilePage::~EntityProfilePage()
{
    // The service goes with the screen; a call still running fails and changes nothing here.
    if (m_service)
        m_service->dispose();
}

void EntityProfilePage::setApp(App *app)
{
    if (m_app == app)
        return;
    m_app = app;
    emit appChanged();
}

void EntityProfilePage::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged();
}

void EntityProfilePage::componentComplete()
{
    // Opened from the settings: the session with the language chosen there.
    SessionMap session = m_app ? m_app->session() : SessionMap {};
    if (!m_language.isEmpty())
        session = session.with(QStringLiteral("Lingua"), languageCode(m_language));
    m_session = std::move(session);
    open();
}

void EntityProfilePage::open()
{
    if (m_opened)
        return;
    m_opened = true;
    m_service = EntityProfileService::factory(m_session);
    const EntityProfileTexts table = textTable();
    for (const char16_t *key : EntityProfileTexts::keys()) {
        const QString name = QString::fromUtf16(key);
        m_texts.insert(name, table.text(name));
    }
    emit textsChanged();
    load();
}

QString EntityProfilePage::language() const
{
    return sessionLanguage(m_session);
}

EntityProfileTexts EntityProfilePage::textTable() const
{
    return EntityProfileTexts(language());
}

QVariantMap EntityProfilePage::texts() const
{
    return m_texts;
}

QString EntityProfilePage::refreshTip() const
{
    return ShellTexts(language()).withShortcut(FinanceTexts(language()).text(u"retry"), u"F5");
}

bool EntityProfilePage::editable() const
{
    return profileEditable() && !pending() && !m_busy && !m_blocked;
}

QString EntityProfilePage::message() const
{
    if (m_message.isEmpty())
        return {};
    return textTable().text(m_message);
}

void EntityProfilePage::setBusy(bool on)
{
    m_busy = on;
    emit stateChanged();
}

void EntityProfilePage::setMessage(const QString &key)
{
    m_message = key;
    emit stateChanged();
}

void EntityProfilePage::setInput(const QString &key, const QString &text)
{
    if (m_inputs.contains(key))
        m_inputs.insert(key, text);
}

XmlElement EntityProfilePage::proposal() const
{
    return m_profile ? profileProposal(*m_profile, m_inputs) : profileProposal(EntityProfile {}, {});
}

void EntityProfilePage::rebuild(const EntityProfile &profile)
{
    m_inputs.clear();
    m_panelList.clear();
    for (qsizetype a = 0; a < profile.addresses.size(); ++a) {
        const EntityAddress &address = profile.addresses.at(a);
        const bool identified = profile.addressIdentified(a);
        const bool editable = address.editable && identified;
        Panel panel {QStringLiteral("address"), !editable, {}};
        for (std::size_t i = 0; i < EntityAddress::fieldKeys.size(); ++i) {
            const QString field = QString::fromUtf16(EntityAddress::fieldKeys[i]);
            const QString key = identified ? ProfileInput::address(address.id, field)
                                           : ProfileInput::byPosition(u'a', a, field);
            m_inputs.insert(key, address.fields.value(field));
            panel.inputs.append(Input {key, field, EntityAddress::fieldLimits[i], field == u"Morada1",
                                       QStringLiteral("text"), editable});
        }
        m_panelList.append(panel);
    }
    for (qsizetype c = 0; c < profile.contacts.size(); ++c) {
        const EntityContact &contact = profile.contacts.at(c);
        const bool identified = profile.contactIdentified(c);
        const bool editable = contact.editable && identified;
        Panel panel {QStringLiteral("contact"), !editable, {}};
        const QString nameKey = identified ? ProfileInput::contactName(contact.id)
                                           : ProfileInput::byPosition(u'c', c, QStringLiteral("name"));
        m_inputs.insert(nameKey, contact.name);
        panel.inputs.append(
            Input {nameKey, QStringLiteral("name"), 50, true, QStringLiteral("text"), editable});
        for (qsizetype i = 0; i < contact.numbers.size(); ++i) {
            const EntityContactNumber &number = contact.numbers.at(i);
            const bool itemEditable = editable && !contact.typeShared(number.type);
            const QString keyType = contact.keyType(i);
            const QString valueKey = identified
                ? ProfileInput::numberValue(contact.id, keyType)
                : ProfileInput::byPosition(u'n', c, keyType + QStringLiteral(":value"));
            m_inputs.insert(valueKey, number.value);
            const QString label = number.isEmail() ? QStringLiteral("email")
                : number.type == u"Movel"          ? QStringLiteral("mobile")
                                                   : QStringLiteral("phone");
            panel.inputs.append(Input {valueKey, label, 50, false,
                                       number.isEmail() ? QStringLiteral("email") : QStringLiteral("phone"),
                                       itemEditable});
            // Every number has an extension input; an e-mail address's is not shown.
            const QString extensionKey = identified
                ? ProfileInput::numberExtension(contact.id, keyType)
                : ProfileInput::byPosition(u'n', c, keyType + QStringLiteral(":extension"));
            m_inputs.insert(extensionKey, number.extension);
            if (!number.isEmail())
                panel.inputs.append(Input {extensionKey, QStringLiteral("extension"), 50, false,
                                           QStringLiteral("text"), itemEditable});
        }
        m_panelList.append(panel);
    }
    m_panels->reset();
}

bool EntityProfilePage::check()
{
    QVariantMap errors;
    const QString failed = textTable().text(u"invalid");
    for (const Panel &panel : std::as_const(m_panelList)) {
        for (const Input &input : panel.inputs) {
            if (!input.itemEditable)
                continue;
            const QString text = m_inputs.value(input.key);
            if ((input.required && text.trimmed().isEmpty()) || text.size() > input.longest)
                errors.insert(input.key, failed);
        }
    }
    if (errors != m_errors) {
        m_errors = errors;
        emit errorsChanged();
    }
    return errors.isEmpty();
}

QCoro::Task<> EntityProfilePage::loading()
{
    QPointer<EntityProfilePage> self = this;
    m_busy = true;
    setMessage({});
    try {
        EntityProfile profile = co_await m_service->load();
        if (!self)
            co_return;
        m_errors.clear();
        emit errorsChanged();
        m_profile = std::move(profile);
        m_blocked = false;
        rebuild(*m_profile);
    } catch (const std::exception &) {
        if (!self)
            co_return;
        m_message = QStringLiteral("loadError");
        m_blocked = true;
    }
    setBusy(false);
}

QCoro::Task<> EntityProfilePage::sending()
{
    if (!editable())
        co_return;
    if (!check())
        co_return;
    const XmlElement document = proposal();
    if (proposalIsEmpty(document)) {
        setMessage(QStringLiteral("noChanges"));
        co_return;
    }
    QPointer<EntityProfilePage> self = this;
    m_busy = true;
    setMessage({});
    QString failure;
    try {
        co_await m_service->save(document);
    } catch (const EntityProfileFailure &error) {
        failure = error.code();
    } catch (const std::exception &) {
        failure = QStringLiteral("saveError");
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        EntityProfile sent = *m_profile;
        sent.pending = true;
        m_profile = std::move(sent);
        if (m_app)
            m_app->notify(m_texts.value(QStringLiteral("sent")).toString());
    } else {
        m_message = failure;
        m_blocked = failure != u"invalid";
        // Someone else's request is awaiting approval: the profile is read again at once.
        if (failure == u"pending") {
            co_await loading();
            if (!self)
                co_return;
        }
    }
    setBusy(false);
}
