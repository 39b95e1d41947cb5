// Reply decoding by charset: the first line is the Content-Type, the rest the body. A UTF-8 body is read
// as it stands; it must be accepted, refused and read exactly as decoding it first would.

#include "fuzz_support.h"
#include "service/http_transport.h"
#include "service/soap_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype line = input.indexOf('\n');
    HttpReply reply;
    reply.status = 200;
    reply.contentType = line < 0 ? input : input.left(line);
    reply.body = line < 0 ? QByteArray() : input.mid(line + 1);

    QString text;
    QString why;
    const bool decoded = HttpTransport::decode(reply, text, &why);
    Fuzz::require(decoded || !why.isEmpty(), "a body that does not decode says why");
    const ReplyDocument read = CustomerSoap::read(reply, &why);
    if (HttpTransport::isUtf8(reply)) {
        Fuzz::require(decoded || !read, "bytes that do not decode are not read");
        const ReplyDocument decodedFirst = decoded ? CustomerSoap::parse(text) : nullptr;
        Fuzz::require(bool(read) == bool(decodedFirst), "reading as it stands agrees with decoding first");
        if (read) {
            for (const char16_t *name : {u"Error", u"a", u"N"})
                Fuzz::require(CustomerSoap::value(read, name) == CustomerSoap::value(decodedFirst, name),
                              "both ways read the same values");
        }
    }
    return 0;
}
