#pragma once

#include <QObject>
#include <QQmlEngine>

// The flags shown before a country's place. The code comes from the service, so only a code of exactly
// two ASCII letters (blanks around it aside) ever becomes a resource path.
class CountryFlags : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The code as shown: trimmed.
    Q_INVOKABLE static QString shownCode(const QString &code);
    // The address of the embedded flag of a country code ("PT" → "qrc:/assets/flags/pt.png"), or an empty
    // text when the code is not two letters or no flag is embedded for it.
    Q_INVOKABLE static QString flagSource(const QString &code);
};
