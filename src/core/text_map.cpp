#include "core/text_map.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The characters of every key live in storage for good, and each key's QString refers to them without
// reference counting (QString::fromRawData): copying a key costs no atomic operation. A slot is written
// once, before its number is handed out.
struct KeyTable
{
    std::mutex lock;
    std::unordered_map<std::string, quint32> numbers;
    std::deque<std::u16string> storage;
};

KeyTable &keyTable()
{
    static KeyTable table;
    return table;
}

} // namespace

namespace TextKeys {

std::optional<quint32> intern(std::string_view name)
{
    KeyTable &table = keyTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const auto it = table.numbers.find(std::string(name));
    if (it != table.numbers.end())
        return it->second;
    if (table.numbers.size() >= capacity)
        return std::nullopt;
    const QString decoded = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const std::u16string &kept = table.storage.emplace_back(
        reinterpret_cast<const char16_t *>(decoded.utf16()), size_t(decoded.size()));
    const auto number = quint32(table.numbers.size());
    TextKeys::detail::texts[number]
        = QString::fromRawData(reinterpret_cast<const QChar *>(kept.data()), qsizetype(kept.size()));
    table.numbers.emplace(std::string(name), number);
    return number;
}

} // namespace TextKeys

TextKey::TextKey(const QString &text)
    : m_text(text)
{
    const QByteArray utf8 = text.toUtf8();
    if (const auto number = TextKeys::intern(std::string_view(utf8.constData(), size_t(utf8.size()))))
        m_number = *number;
}
