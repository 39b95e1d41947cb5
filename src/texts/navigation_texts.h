#pragma once

#include "texts/text_table.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The names of the buttons that show only an icon and move around the window: the back arrow of a pushed
// screen and the button that opens the menu drawer. They are the buttons' tooltips and what screen
// readers say. Looked up with the US and BR aliases; a code the table lacks reads Portuguese.
class NavigationTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr std::size_t size = 1;
    static std::span<const TextTable::Entry<size>> menuTable();

    using QObject::QObject;

    // "Voltar" / "Back": the finance table's word, which already names the way back in every language.
    Q_INVOKABLE static QString back(const QString &language);
    // "Menu" / "Menu".
    Q_INVOKABLE static QString menu(const QString &language);
};
