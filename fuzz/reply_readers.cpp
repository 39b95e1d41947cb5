// Reply parsing with value and rows: any bytes as a UTF-8 reply. Besides not crashing, a reply must be
// accepted exactly when it is one well-formed XML document, which is checked against expat (a parser that
// checks well-formedness in full) where the two can agree.

#include "fuzz_support.h"
#include "service/http_transport.h"
#include "service/soap_client.h"
#include "service/xml_check_p.h"
#include "service/xml_reading_p.h"

#include <cstring>
#include <expat.h>
#include <string_view>

namespace {

struct ExpatVerdict
{
    bool wellFormed = false;
    bool documentType = false; // refused by the reply reader whatever else holds
};

void XMLCALL onDocumentType(void *userData, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    static_cast<ExpatVerdict *>(userData)->documentType = true;
}

ExpatVerdict expatVerdict(const char *data, size_t size)
{
    ExpatVerdict verdict;
    // The reply's bytes are UTF-8 whatever its declaration says: the charset comes from the Content-Type.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &verdict);
    XML_SetStartDoctypeDeclHandler(parser, onDocumentType);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    verdict.wellFormed = XML_Parse(parser, data, int(size), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return verdict;
}

bool hasHighByte(const char *data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (uchar(data[i]) >= 0x80)
            return true;
    }
    return false;
}

const char16_t *const names[] = {u"Error",  u"Session",  u"faultstring", u"Agenda", u"Pedido",
                                 u"Codigo", u"Ficheiro", u"Empresa",     u"a",      u"N"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::application();
    const char *bytes = reinterpret_cast<const char *>(data);
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = QByteArray(bytes, qsizetype(size));

    QString why;
    const ReplyDocument document = CustomerSoap::read(reply, &why);
    Fuzz::require(document || !why.isEmpty(), "a refused reply says why");
    // The byte pass gives the same verdict, for the same reason, with every width of block it can use
    // here and byte by byte.
    QList<int> widths = XmlCheck::blockWidths();
    widths.append(1);
    for (const int width : widths) {
        QString whyAtWidth;
        const bool read
            = bool(XmlCheck::parseWithBlocks(reply.body, XmlReading::parseOptions, width, &whyAtWidth));
        Fuzz::require(read == bool(document) && whyAtWidth == why, "every block width reads alike");
        // Parsed in place, without the bytes as they came for the tree pass: the same verdict and reason.
        QString whyInPlace;
        const bool inPlace = bool(
            XmlCheck::parseInPlaceWithBlocks(reply.body, XmlReading::parseOptions, width, &whyInPlace));
        Fuzz::require(inPlace == bool(document) && whyInPlace == why, "parsing in place reads alike");
    }

    if (size < (1 << 20)) {
        const ExpatVerdict expat = expatVerdict(bytes, size);
        std::string_view text(bytes, size);
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        // Expat leaves the version's digits unchecked, and knows the names of an older edition of XML.
        const bool declaration = text.starts_with("<?xml");
        if (!expat.documentType) {
            if (expat.wellFormed && !declaration)
                Fuzz::require(bool(document), "a well-formed reply is read");
            if (!expat.wellFormed && !hasHighByte(bytes, size))
                Fuzz::require(!document, "a reply that is not well-formed is refused");
        }
    }
    if (!document)
        return 0;

    for (const char16_t *name : names) {
        const QString value = CustomerSoap::value(document, name);
        Fuzz::require(value == value.trimmed(), "values are trimmed");
        const Rows rows = CustomerSoap::rows(document, name);
        for (const Row &row : rows) {
            Fuzz::require(!row.isEmpty() && row.keys().constFirst() == QStringView(name),
                          "a row starts at its marker");
            for (const QString &key : row.keys())
                Fuzz::require(row.value(key) == row.value(key).trimmed(), "row values are trimmed");
        }
    }
    // The same text decoded first is read the same.
    QString again;
    const ReplyDocument fromText = CustomerSoap::parse(QString::fromUtf8(bytes, qsizetype(size)), &again);
    Fuzz::require(bool(fromText), "a reply read as bytes is read as text");
    Fuzz::require(CustomerSoap::value(fromText, u"Error") == CustomerSoap::value(document, u"Error"),
                  "both ways read the same");
    return 0;
}
