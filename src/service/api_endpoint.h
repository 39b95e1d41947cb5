#pragma once

#include <QObject>
#include <QUrl>

// The API address of the service. parse() turns a typed address into the normalised address of the
// service; current() is the process-wide address that every call reads when it sends, and its changes
// sign the user out.
class ApiEndpoint : public QObject
{
    Q_OBJECT
public:
    // Fails with FormatFailure("API") when the text is not a usable service address.
    static QUrl parse(const QString &text, bool https = true);

    static ApiEndpoint &instance();
    static QUrl current() { return instance().m_current; }
    // Notifies only when uri differs from the current address.
    static void setCurrent(const QUrl &uri);
    // The test service's address as current() holds it once a test starts: the setting in the URL's
    // normal form (scheme and host in lower case ...), so that it is compared with the current address as
    // an address, whatever the spelling of the setting.
    static QUrl testAddress();

signals:
    void currentChanged(const QUrl &uri);

private:
    ApiEndpoint();
    QUrl m_current;
};

// The process-wide test-mode flag: set while a test session is started or running. While it is set the
// stored settings leave the current endpoint alone, and only then may a test sign-in run.
namespace TestMode {
bool isSet();
void set(bool on);
} // namespace TestMode
