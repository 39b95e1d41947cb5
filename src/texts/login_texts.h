#pragma once

#include "texts/text_table.h"

#include <QString>

// Texts of the login screen, by position, followed in every language by the two texts `failed` and
// `test`, which are looked up without the US/BR alias and have fixed English fallbacks, and by the
// notification that a sign-in could not save the password.
class LoginTexts
{
public:
    // Positions 0..count-1 are the screen's texts; count and count+1 hold `failed` and `test`, count+2
    // the notification of a password not saved.
    static constexpr std::size_t count = 11;
    static constexpr std::size_t size = count + 3;

    explicit LoginTexts(QString language = QStringLiteral("PT"));

    const QString &language() const { return m_language; }

    // The text at index (0..10) in this language; empty outside that range.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }

    // Any sign-in failure; "Unable to sign in." when the language has no entry.
    QString failed() const;
    // The test button; "Test" when the language has no entry.
    QString test() const;
    // The sign-in completed but the credential store could not keep the password, so none is kept for
    // biometric sign-in.
    QString passwordNotSaved() const;

    static std::span<const TextTable::Entry<size>> table();

private:
    QString m_language;
};
