#pragma once

#include <QObject>
#include <QQmlEngine>

// The maker's block at the end of the settings: the maker's site with the app's version, the link to the
// maker's data-protection and privacy page in the user's language, and the contact address.
class AppFooter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A language tag or code.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString privacyText READ privacyText NOTIFY languageChanged)
    Q_PROPERTY(QString contactText READ contactText CONSTANT)
    // The address alone, for a contact link on a line of its own.
    Q_PROPERTY(QString contactAddress READ contactAddress CONSTANT)

public:
    explicit AppFooter(QObject *parent = nullptr);

    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    // The maker's site, then " · v", the version and the build number in brackets once they are known.
    QString versionLine() const { return m_versionLine; }
    QString privacyText() const;
    QString contactText() const;
    QString contactAddress() const;
    // The privacy page of the language: the base address, the language path and "/".
    QUrl privacyPage() const;

    // A link that the desktop cannot open is ignored.
    Q_INVOKABLE void openPrivacy() const;
    Q_INVOKABLE void openContact() const;

signals:
    void languageChanged();

private:
    QString code() const;

    QString m_language = QStringLiteral("PT");
    QString m_versionLine;
};
