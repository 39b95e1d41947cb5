/*
 * Builds and reopens the SQLite database behind a simulated freight service. On a store without a
 * meta table, open() creates the schema and fills it with generated accounts, transports,
 * requests, ledger lines and profiles, all in one transaction. On a store that has one, it moves
 * the generated dates forward or back so that they keep their distance from the current day. All
 * generated values come from a single Random object that the helpers advance by reference, so the
 * order of the draws is part of the data. Errors travel back as a false result with the text in
 * the caller's string, which must not be null.
 */
#include "sim_store.h"

#include "sim_world_data.h"

#include <QAtomicInt>
#include <QPasswordDigestor>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <array>

namespace {

using namespace SimWorldData;

// A small deterministic generator: the same world on every start and every machine.
class Random
{
public:
    // The multiply-and-add spreads small seeds over all 64 bits. A state of zero would be fatal to
    // the shifts in next(), because zero shifted and XORed with itself stays zero for good.
    explicit Random(quint64 seed)
        : m_state(seed * 2862933555777941757ULL + 3037000493ULL)
    {
    }
    // One xorshift step on 64 bits, of which bits 11 to 42 are returned. The shift amounts 13, 7
    // and 17 belong together and their order counts: changing one changes every value generated
    // afterwards.
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return quint32(m_state >> 11);
    }
    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, so such a call does
    // not advance the sequence.
    int below(int n) { return n <= 0 ? 0 : int(next() % quint32(n)); }
    // Both ends are included: between(8, 26) is 8 + below(19), so 8 to 26. If high is below low
    // the result is low.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True for the given share of draws: 0 is never true and 100 is always true, since below(100)
    // ends at 99.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty: below(0) gives 0, and element 0 would then be read past the end.
    // stateWord() checks for this before it picks from a list that may be empty.
    template<typename T> const T &pick(const std::vector<T> &list)
    {
        return list[size_t(below(int(list.size())))];
    }

private:
    quint64 m_state;
};

// Runs once, in this order, when a store is first made, so each index has to follow its table.
// Apart from movements, seed() inserts without naming columns, which ties the column order here to
// the order of the bound values there. A store that already exists keeps the tables it was created
// with.
const char *const schema[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE accounts (entity INTEGER PRIMARY KEY, email TEXT, password TEXT, salt TEXT, user TEXT, "
    "name TEXT,"
    " enterprise TEXT, level INTEGER, partner INTEGER, country TEXT, vat TEXT, langue TEXT)",
    "CREATE TABLE countries (code TEXT PRIMARY KEY, position INTEGER, pt TEXT, es TEXT, gb TEXT, fr TEXT,"
    " de TEXT, it TEXT, nl TEXT)",
    "CREATE TABLE states (country TEXT, code TEXT, name TEXT, position INTEGER, PRIMARY KEY (country, code))",
    "CREATE TABLE towns (country TEXT, state TEXT, code TEXT, name TEXT, position INTEGER,"
    " PRIMARY KEY (country, code))",
    "CREATE TABLE cargo_types (code TEXT PRIMARY KEY, position INTEGER, pt TEXT, es TEXT, gb TEXT, fr TEXT,"
    " de TEXT, it TEXT, nl TEXT)",
    "CREATE TABLE transports (agenda INTEGER PRIMARY KEY, entity INTEGER, role TEXT, estado TEXT,"
    " estado_descricao TEXT, anulado INTEGER, guia_transporte TEXT, guia_remessa TEXT, origem TEXT,"
    " destino TEXT, pais_origem TEXT, pais_destino TEXT, cidade_origem TEXT, cidade_destino TEXT,"
    " with_towns INTEGER, nome_origem TEXT, nome_destino TEXT, morada_origem TEXT, morada_destino TEXT,"
    " data_origem TEXT, data_destino TEXT, telefone_origem TEXT, telefone_destino TEXT,"
    " telemovel_origem TEXT, telemovel_destino TEXT, tipo_carga TEXT, quantidade TEXT,"
    " quantidade_origem TEXT, quantidade_destino TEXT, chave TEXT, matricula TEXT, reboque TEXT,"
    " reboque2 TEXT, documento_cliente TEXT, documento_entidade TEXT, seeded INTEGER)",
    "CREATE INDEX transports_by_entity ON transports (entity, role, data_origem)",
    "CREATE TABLE attachments (agenda INTEGER, position INTEGER, ficheiro TEXT, nome TEXT, url TEXT)",
    "CREATE INDEX attachments_by_agenda ON attachments (agenda, position)",
    "CREATE TABLE requests (pedido INTEGER PRIMARY KEY, entity INTEGER, agenda INTEGER, marcado INTEGER,"
    " validado INTEGER, rejeitado INTEGER, anulado INTEGER, removed INTEGER DEFAULT 0,"
    " motivo_rejeicao TEXT, observacao_rejeicao TEXT, tipo_carga TEXT, quantidade TEXT,"
    " quantidade_fretes TEXT, preco TEXT, data_origem TEXT, data_destino TEXT, guia_transporte TEXT,"
    " observacoes TEXT, pais_origem TEXT, estado_origem TEXT, origem TEXT, nome_origem TEXT,"
    " telefone_origem TEXT, morada_origem TEXT, pais_destino TEXT, estado_destino TEXT, destino TEXT,"
    " nome_destino TEXT, telefone_destino TEXT, morada_destino TEXT, seeded INTEGER)",
    "CREATE INDEX requests_by_entity ON requests (entity, pedido)",
    "CREATE TABLE request_keys (pedido_id TEXT PRIMARY KEY, pedido INTEGER)",
    "CREATE TABLE addresses (entity INTEGER, codigo TEXT, morada TEXT, position INTEGER)",
    "CREATE TABLE movements (id INTEGER PRIMARY KEY, entity INTEGER, empresa TEXT, morada TEXT,"
    " documento INTEGER, tipo_documento TEXT, descricao TEXT, data_documento TEXT, data_vencimento TEXT,"
    " debito INTEGER, credito INTEGER, divida INTEGER, anulado INTEGER, seeded INTEGER)",
    "CREATE INDEX movements_by_entity ON movements (entity, data_documento)",
    "CREATE TABLE profiles (entity INTEGER PRIMARY KEY, can_edit INTEGER, request_only INTEGER,"
    " pending INTEGER, pending_request TEXT)",
    "CREATE TABLE profile_addresses (id INTEGER PRIMARY KEY, entity INTEGER, position INTEGER,"
    " version TEXT, editable INTEGER, shared INTEGER, morada1 TEXT, numero TEXT, morada2 TEXT,"
    " localidade TEXT, codigo_postal TEXT, descricao_postal TEXT)",
    "CREATE TABLE profile_contacts (id INTEGER PRIMARY KEY, entity INTEGER, position INTEGER, version TEXT,"
    " name TEXT, editable INTEGER, shared INTEGER)",
    "CREATE TABLE contact_numbers (contact INTEGER, position INTEGER, type TEXT, kind TEXT, value TEXT,"
    " extension TEXT, version TEXT)",
};

// Leaves the error text untouched on success, so a caller may pass the same string through many
// calls and read it only after a false result.
bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

// Runs a prepared statement with positional values.
bool run(QSqlQuery &query, std::initializer_list<QVariant> values, QString *error)
{
    // Values are bound by position, so their number and order must match the question marks in the
    // prepared text. Each call overwrites the earlier bindings, which lets seed() prepare a
    // statement once and run it for every row.
    int i = 0;
    for (const QVariant &v : values)
        query.bindValue(i++, v);
    return exec(query, error);
}

// Dates are stored as yyyy-MM-dd text. In that form text order is date order, which the date
// indexes rely on, and SQLite's date() can do arithmetic on it in shiftDates().
QString iso(QDate d)
{
    return d.toString(Qt::ISODate);
}

// Returns text and not a number so that leading zeros survive: three draws of 0, 4 and 7 give
// "047".
QString randomDigits(Random &r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + r.below(10));
    return s;
}

// Spanish plates are four digits and three letters. Any other country gets one of two
// six-character patterns, AA-00-AA or 00-AA-00, with equal chance.
QString plate(Random &r, const QString &country)
{
    static const char letters[] = "ABCDEFGHJKLMNPRSTUVXZ";
    // sizeof counts the terminating zero of the array as well; the - 1 keeps it from being drawn
    // as a letter.
    auto letter = [&] { return QChar::fromLatin1(letters[r.below(int(sizeof letters) - 1)]); };
    auto digits = [&](int n) { return randomDigits(r, n); };
    if (country == u"ES")
        return digits(4) + u' ' + letter() + letter() + letter();
    if (r.chance(50))
        return QString(letter()) + letter() + u'-' + digits(2) + u'-' + letter() + letter();
    return digits(2) + u'-' + letter() + letter() + u'-' + digits(2);
}

// Builds a number in the grouping of the given country. The Spanish, French and Portuguese forms
// each have nine digits after the prefix, and their leading digits tell mobile from fixed lines.
// All remaining countries share the +49 form, where the mobile flag has no effect.
QString phone(Random &r, const QString &country, bool mobile)
{
    auto digits = [&](int n) { return randomDigits(r, n); };
    if (country == u"ES")
        return QStringLiteral("+34 ") + (mobile ? u'6' : u'9') + digits(2) + u' ' + digits(3) + u' '
            + digits(3);
    if (country == u"FR")
        return QStringLiteral("+33 ") + (mobile ? u'6' : u'5') + u' ' + digits(2) + u' ' + digits(2) + u' '
            + digits(2) + u' ' + digits(2);
    // A mobile number starts with 91 and a fixed one with 2 and a drawn digit. One more digit
    // completes the first group of three, so both forms end up equally long.
    if (country == u"PT")
        return QStringLiteral("+351 ") + (mobile ? QStringLiteral("91") : QStringLiteral("2") + digits(1))
            + digits(1) + u' ' + digits(3) + u' ' + digits(3);
    return QStringLiteral("+49 ") + digits(3) + u' ' + digits(7);
}

const std::vector<const char *> &companies()
{
    static const std::vector<const char *> list = {
        "Entreposto Logístico Norte",
        "Armazéns Reunidos do Centro",
        "Cerâmica Vale do Lis",
        "Papeleira do Tejo",
        "Cortiças Montado, S.A.",
        "Lacticínios da Serra",
        "Vidreira da Marinha",
        "Fábrica de Conservas Atlântico",
        "Metalúrgica Ave",
        "Plataforma Alimentar Sul",
        "Têxteis Cávado",
        "Moagem Ribatejana",
        "Distribuciones Galaicas",
        "Conservas Rías Baixas",
        "Maderas del Bierzo",
        "Almacenes Castellanos",
        "Hierros del Cantábrico",
        "Cooperativa Agrícola do Sado",
        "Logistique Garonne",
        "Entrepôts de l'Adour",
        "Vinhos do Douro Superior",
        "Recauchutagem Beira Alta",
        "Granitos de Pedras Salgadas",
        "Sociedade de Adubos do Sul",
    };
    return list;
}

const std::vector<const char *> &streets()
{
    static const std::vector<const char *> list = {
        "Zona Industrial, Lote",   "Parque Empresarial, Pavilhão", "Rua da Indústria,",
        "Estrada Nacional 10, km", "Avenida da Liberdade,",        "Polígono Industrial, Nave",
        "Rua do Comércio,",        "Parque Logístico, Armazém",    "Travessa do Armazém,",
    };
    return list;
}

// The service's own words for the states of a transport: mostly Portuguese, some English, a few that
// no table knows (a real service sends those too).
struct StateWords
{
    const char *code;
    std::vector<const char *> usual;
    std::vector<const char *> english;
    std::vector<const char *> unknown;
};

// Looks a code up by its first character and returns a reference into a static table, which stays
// valid for the life of the program. A code that is not in the table gets the first entry, F.
const StateWords &wordsFor(char code)
{
    static const std::array<StateWords, 6> words = {{
        {"F", {"Finalizado", "Concluído", "FINALIZADO", "Concluido"}, {"Completed"}, {"Entregue"}},
        {"A", {"Anulado", "Cancelado"}, {"Cancelled"}, {}},
        {"T", {"Em curso", "EM EXECUÇÃO", "Em execução"}, {"In progress"}, {"Em viagem"}},
        {"C", {"Confirmado"}, {"Confirmed"}, {}},
        {"P", {"Em planeamento", "Planeado"}, {"In planning"}, {}},
        {"E", {"Pendente"}, {"Pending"}, {"Aguarda carga"}},
    }};
    for (const auto &w : words) {
        if (w.code[0] == code)
            return w;
    }
    return words[0];
}

// Draws the wording for a state. A roll of 0 to 7 takes an unknown word if the code has any, a
// roll up to 19 an English one, and the rest a usual one. For F, a roll of 5 gives "Entregue"; for
// A, whose unknown list is empty, the same 5 falls through to "Cancelled".
QString stateWord(Random &r, char code)
{
    const StateWords &w = wordsFor(code);
    const int roll = r.below(100);
    if (roll < 8 && !w.unknown.empty())
        return QString::fromUtf8(r.pick(w.unknown));
    if (roll < 20)
        return QString::fromUtf8(r.pick(w.english));
    return QString::fromUtf8(r.pick(w.usual));
}

QString hex(Random &r, int n)
{
    static const char digits[] = "0123456789abcdef";
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar::fromLatin1(digits[r.below(16)]);
    return s;
}

// Lays out 32 hex digits as 8-4-4-4-12 in the form of a random (version 4) UUID: the third group
// begins with 4 and the fourth with 8, 9, a or b. The value comes from the seeded generator, so it
// repeats from one seeding to the next.
QString uuid(Random &r)
{
    QString s = hex(r, 8) + u'-' + hex(r, 4) + QStringLiteral("-4") + hex(r, 3) + u'-';
    s += QChar::fromLatin1("89ab"[r.below(4)]);
    s += hex(r, 3) + u'-' + hex(r, 12);
    return s;
}

// Money in ten-thousandths: amounts with cents, now and then with four decimals.
qint64 amount(Random &r, int lowEuros, int highEuros)
{
    // Whole numbers keep sums free of floating-point rounding. 180 euros and 37 cents become
    // 1800000 + 3700 = 1803700, and in one case out of ten an extra such as 45 makes it 1803745,
    // or 180.3745. The cents come on top of the drawn euros, so a result can exceed highEuros by
    // just under one euro.
    qint64 value = qint64(r.between(lowEuros, highEuros)) * 10000 + qint64(r.below(100)) * 100;
    if (r.chance(10))
        value += r.between(1, 99);
    return value;
}

} // namespace

SimStore::~SimStore()
{
    close();
}

// PBKDF2 with SHA-256, 4096 rounds and 32 bytes of output, returned as 64 hex characters. The
// rounds and the length are not stored with the digest, so changing either makes the digests in
// existing stores stop matching. The salt is used as the bytes it is given: seed() passes the hex
// text itself, not its decoded form, and a later check must do the same.
QByteArray SimStore::passwordDigest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 4096, 32)
        .toHex();
}

// The environment is read on each call, so nothing is cached. A variable that is set but empty
// counts as not set.
QString SimStore::reportServer()
{
    const QString configured = qEnvironmentVariable("CALVORA_SIM_REPORT_SERVER");
    return configured.isEmpty() ? QStringLiteral("https://reports.calvora.example/ReportServer") : configured;
}

// Opens the store and makes it ready for the given day. An empty path gives a database in memory,
// which starts without tables and is therefore seeded on each open. For a file that was seeded
// before, the size argument is ignored in favour of the one recorded in it. Call close() before
// opening again, since the connection name is overwritten here.
bool SimStore::open(const QString &path, Size size, QDate today, QString *error)
{
    // Qt keeps connections in one process-wide list under their names. The shared counter gives
    // each open() a name of its own, so several stores can exist side by side without replacing
    // each other's connection.
    static QAtomicInt counter;
    m_today = today;
    m_connection = QStringLiteral("calvora-sim-%1").arg(counter.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path.isEmpty() ? QStringLiteral(":memory:") : path);
    // On failure the connection name stays set, so close() or the destructor still removes the
    // registered connection.
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    // These settings come before any transaction because SQLite does not change the journal mode
    // or the synchronous level inside one. Their results are not checked: they affect speed and
    // durability rather than content, and an in-memory database, for one, does not switch to WAL.
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A negative cache size is counted in KiB, so this is 64 MiB; the mapping below is given in
    // bytes and comes to 256 MiB.
    pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=268435456"));

    // The meta table marks a store as seeded. SQLite can roll back table creation too, so a
    // failure anywhere in createSchema() or seed() leaves no meta table behind and the next open
    // starts afresh. The single transaction also spares a separate commit for each of the many
    // inserted rows.
    if (!m_db.tables().contains(QStringLiteral("meta"))) {
        m_size = size;
        if (!m_db.transaction()) {
            *error = m_db.lastError().text();
            return false;
        }
        if (!createSchema(error) || !seed(size, error)) {
            m_db.rollback();
            return false;
        }
        if (!m_db.commit()) {
            *error = m_db.lastError().text();
            return false;
        }
        return true;
    }
    QSqlQuery stored(m_db);
    stored.prepare(QStringLiteral("SELECT value FROM meta WHERE key = 'size'"));
    if (exec(stored, error) && stored.next()) {
        const QString held = stored.value(0).toString();
        // Must agree with the words seed() writes; any other word is read as the normal size.
        m_size = held == u"huge" ? Size::Huge : held == u"large" ? Size::Large : Size::Normal;
    }
    return shiftDates(error);
}

// May be called repeatedly: an empty connection name means there is nothing left to close.
void SimStore::close()
{
    if (m_connection.isEmpty())
        return;
    m_db.close();
    // The member is a handle to the named connection. It has to be let go before removeDatabase(),
    // because Qt warns about a connection that is still in use and leaves the remaining handles
    // unusable. Queries on this connection must be gone by then as well.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

// Stops at the first statement that fails. It opens no transaction of its own and relies on the
// one open() has begun to undo the tables already created.
bool SimStore::createSchema(QString *error)
{
    for (const char *statement : schema) {
        QSqlQuery query(m_db);
        if (!query.exec(QString::fromUtf8(statement))) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// Keeps a stored world current. Transports and requests are generated relative to the day of
// seeding, and their states only make sense at that distance, so an older store has its dates
// moved by the days that have passed since. Only rows marked seeded = 1 move; rows with another
// value keep their dates.
bool SimStore::shiftDates(QString *error)
{
    QSqlQuery read(m_db);
    read.prepare(QStringLiteral("SELECT value FROM meta WHERE key = 'seeded_on'"));
    if (!exec(read, error) || !read.next()) {
        *error = QStringLiteral("the database was not made by this service");
        return false;
    }
    const QDate seededOn = QDate::fromString(read.value(0).toString(), Qt::ISODate);
    // Negative when the store is opened for a day before the recorded one, in which case the dates
    // move back. An unreadable date counts as no difference and leaves everything as it is.
    const qint64 days = seededOn.isValid() ? seededOn.daysTo(m_today) : 0;
    if (days == 0)
        return true;
    // Makes a modifier for SQLite's date(). Seeded on the 10th and opened for the 17th of a month
    // gives "+7 days"; the other way round gives "-7 days", where the minus comes from the number
    // itself and the first placeholder stays empty.
    const QString shift = QStringLiteral("%1%2 days").arg(days > 0 ? "+" : "").arg(days);
    const char *const updates[] = {
        "UPDATE transports SET data_origem = date(data_origem, :s), data_destino = date(data_destino, :s)"
        " WHERE seeded = 1",
        "UPDATE requests SET data_origem = date(data_origem, :s), data_destino = date(data_destino, :s)"
        " WHERE seeded = 1",
        "UPDATE movements SET data_documento = date(data_documento, :s),"
        " data_vencimento = date(data_vencimento, :s) WHERE seeded = 1",
    };
    // The dates and the recorded day change in one transaction. If the rows moved without the new
    // seeded_on value, the next open would shift them a second time.
    m_db.transaction();
    for (const char *statement : updates) {
        QSqlQuery q(m_db);
        q.prepare(QString::fromUtf8(statement));
        // The name stands twice in each statement and this one binding fills both places.
        q.bindValue(QStringLiteral(":s"), shift);
        if (!exec(q, error)) {
            m_db.rollback();
            return false;
        }
    }
    QSqlQuery meta(m_db);
    meta.prepare(QStringLiteral("UPDATE meta SET value = ? WHERE key = 'seeded_on'"));
    if (!run(meta, {iso(m_today)}, error)) {
        m_db.rollback();
        return false;
    }
    return m_db.commit();
}

namespace {
// The level-7 partner's transports in the huge world: ten years' worth, about 155,000 of them as carrier.
constexpr int hugeTransports = 250000;
} // namespace

// Fills a freshly created schema, going from shared lists to accounts and then, per account, to
// transports, requests, ledger and profile. It commits nothing itself: the first failed insert
// returns false and open() rolls the whole world back.
bool SimStore::seed(Size size, QString *error)
{
    // The fixed seed makes the world repeatable. Each draw depends on all those before it, so
    // adding, removing or reordering one changes everything generated later, including the data of
    // the accounts that follow. The sizes differ in their number of draws and so diverge as well.
    Random r(20240917);
    const QDate today = m_today;

    QSqlQuery meta(m_db);
    meta.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?)"));
    // seeded_on is the reference day for shiftDates(), and the size word is what open() reads back
    // to set m_size.
    if (!run(meta, {QStringLiteral("seeded_on"), iso(today)}, error)
        || !run(meta,
                {QStringLiteral("size"),
                 size == Size::Huge        ? "huge"
                     : size == Size::Large ? "large"
                                           : "normal"},
                error))
        return false;

    // Places and cargo types.
    QSqlQuery country(m_db), state(m_db), town(m_db), cargo(m_db);
    country.prepare(QStringLiteral("INSERT INTO countries VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    state.prepare(QStringLiteral("INSERT INTO states VALUES (?, ?, ?, ?)"));
    town.prepare(QStringLiteral("INSERT INTO towns VALUES (?, ?, ?, ?, ?)"));
    cargo.prepare(QStringLiteral("INSERT INTO cargo_types VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Numbers the rows in list order so that a query can restore that order; it starts again at 0
    // for each of the four tables.
    int position = 0;
    for (const Country &c : countries()) {
        const Localized &n = c.name;
        if (!run(country, {c.code, position++, n.pt, n.es, n.gb, n.fr, n.de, n.it, n.nl}, error))
            return false;
    }
    position = 0;
    for (const State &s : states()) {
        if (!run(state, {s.country, s.code, QString::fromUtf8(s.name), position++}, error))
            return false;
    }
    position = 0;
    for (const Town &t : towns()) {
        if (!run(town, {t.country, t.state, t.code, QString::fromUtf8(t.name), position++}, error))
            return false;
    }
    position = 0;
    for (const CargoType &c : cargoTypes()) {
        const Localized &n = c.name;
        if (!run(cargo,
                 {c.code, position++, QString::fromUtf8(n.pt), QString::fromUtf8(n.es),
                  QString::fromUtf8(n.gb), QString::fromUtf8(n.fr), QString::fromUtf8(n.de),
                  QString::fromUtf8(n.it), QString::fromUtf8(n.nl)},
                 error))
            return false;
    }

    // Towns weighted towards the Iberian routes the firm mostly serves.
    std::vector<const Town *> pt, es, other;
    for (const Town &t : towns()) {
        const QString c = QString::fromLatin1(t.country);
        (c == u"PT" ? pt : c == u"ES" ? es : other).push_back(&t);
    }
    auto pickTown = [&]() -> const Town * {
        const int roll = r.below(100);
        const auto &list = roll < 58 ? pt : roll < 88 ? es : other;
        return list[size_t(r.below(int(list.size())))];
    };
    auto townName = [](const Town *t) { return QString::fromUtf8(t->name); };

    QSqlQuery account(m_db);
    account.prepare(QStringLiteral("INSERT INTO accounts VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The closing literal 1 fills the seeded column, which is what later lets shiftDates()
    // recognise the row.
    QSqlQuery transport(m_db);
    transport.prepare(QStringLiteral("INSERT INTO transports VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                     " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
    QSqlQuery attachment(m_db);
    attachment.prepare(QStringLiteral("INSERT INTO attachments VALUES (?, ?, ?, ?, ?)"));
    // The literal 0 in the eighth place is the removed column, so generated requests start out as
    // not removed; the final 1 is the seeded mark.
    QSqlQuery request(m_db);
    request.prepare(QStringLiteral(
        "INSERT INTO requests VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, 1)"));
    QSqlQuery requestKey(m_db);
    requestKey.prepare(QStringLiteral("INSERT INTO request_keys VALUES (?, ?)"));

    // Attachment addresses name the file server through a placeholder, filled in when they are served,
    // so that a stored world follows the deployment's file-server host.
    const QString fileHost = QString::fromLatin1(SimStore::fileHostPlaceholder);
    // These counters run on across all accounts, so transport, request and invoice numbers never
    // repeat between customers. The first two fill primary keys, where a repeat would fail the
    // insert.
    qint64 nextAgenda = 251001;
    qint64 nextPedido = 24001;
    qint64 nextInvoice = 2024000101;

    for (const Account &a : accounts()) {
        // Drawn even for an account without a password, for which the empty text is stored in
        // place of a digest. The digest is computed over these 32 characters as they are written
        // to the salt column.
        const QByteArray salt = hex(r, 32).toLatin1();
        if (!run(account,
                 {a.entity, QString::fromUtf8(a.email),
                  *a.password ? QString::fromLatin1(passwordDigest(QString::fromUtf8(a.password), salt))
                              : QString(),
                  QString::fromLatin1(salt), a.user, QString::fromUtf8(a.name), a.enterprise, a.level,
                  a.partner ? 1 : 0, a.country, a.vatNumber, a.langue},
                 error))
            return false;

        const QString home = QString::fromLatin1(a.country);
        // Nine vehicles of the account's own country, nine trailers and nine Portuguese vehicles.
        // Reusing these small pools makes the same plates come up again and again in an account's
        // transports.
        std::vector<QString> fleet, trailers, carrierFleet;
        for (int i = 0; i < 9; ++i) {
            fleet.push_back(plate(r, home));
            trailers.push_back(QStringLiteral("L-%1").arg(r.between(100000, 999999)));
            carrierFleet.push_back(plate(r, QStringLiteral("PT")));
        }
        std::vector<qint64> customerTransports;

        // The huge world gives the level-7 partner ten years of freight.
        const bool tenYears = size == Size::Huge && a.level == 7 && a.finance;
        // Only an account that has both level 7 and finance gets the ten-year volume. In a huge
        // world the others get the same number as in a large one.
        const int count = tenYears ? hugeTransports : size != Size::Normal ? a.largeTransports : a.transports;
        for (int i = 0; i < count; ++i) {
            const qint64 agenda = nextAgenda++;
            // Decides which side of the transport the account is on: 62 percent are F, driven with
            // its own fleet, and the rest C, driven with a vehicle from the Portuguese pool.
            const bool supplier = r.chance(62);
            const QString role = supplier ? QStringLiteral("F") : QStringLiteral("C");
            const int offset = r.between(tenYears ? -3650 : -330, 69);
            QDate loading = today.addDays(offset);
            // Day 7 is Sunday in Qt, so a loading that falls on one moves to Monday. The latest
            // loading can therefore be 70 days ahead rather than 69.
            if (loading.dayOfWeek() == 7)
                loading = loading.addDays(1);
            const QDate unloading = loading.addDays(r.between(0, 3));

            char code;
            // Measured after the Sunday move, so that the state fits the date that is stored.
            // Negative values lie in the past. More than three days back is finished or cancelled,
            // the last three days and today are mostly under way, the next ten are confirmed,
            // planned or pending, and anything later is planned or pending.
            const qint64 days = today.daysTo(loading);
            if (days < -3)
                code = r.chance(90) ? 'F' : 'A';
            else if (days <= 0)
                code = r.chance(75) ? 'T' : 'F';
            else if (days <= 10)
                code = "CCPE"[r.below(4)];
            else
                code = r.chance(60) ? 'P' : 'E';
            // A further 2 percent of the remaining transports are cancelled, whatever their date.
            // For old ones this adds to the 10 percent above: 10 + 90 × 0.02 = 11.8 percent.
            if (code != 'A' && r.chance(2))
                code = 'A';
            const bool cancelled = code == 'A';
            const bool done = code == 'F';

            const Town *from = pickTown();
            const Town *to = pickTown();
            // Draws the destination again until it differs from the origin, which needs at least
            // two towns within reach of pickTown() to come to an end.
            while (to == from)
                to = pickTown();
            const QString cargoCode = QString::fromLatin1(r.pick(cargoTypes()).code);
            // Steps of 100 from 8000 to 26900. Finished transports later get measured amounts up
            // to 390 below this at the origin and up to 590 below it at the destination, drawn
            // separately, so either of the two may be the smaller.
            const int weight = r.between(8, 26) * 1000 + r.below(10) * 100;
            const QString vehicle = supplier ? r.pick(fleet) : r.pick(carrierFleet);
            // In these cases the chave column is bound as null while matricula still holds the
            // vehicle, so readers have to cope with a missing chave.
            const bool plateOnly = r.chance(10);
            // The town names are stored either way; only the flag in with_towns differs.
            const bool withTowns = !r.chance(10);
            // The number is padded to five digits: 1234 in a loading year of 2024 gives "GT
            // 2024/01234". The other 15 percent have no guide.
            const QString guide = r.chance(85) ? QStringLiteral("GT %1/%2")
                                                     .arg(loading.year())
                                                     .arg(r.between(1000, 99999), 5, 10, QChar(u'0'))
                                               : QString();
            const QString cmr
                = r.chance(80) ? QStringLiteral("%1").arg(r.between(1000000, 9999999)) : QString();
            QString customerDocument = QStringLiteral("0");
            QString entityDocument = QStringLiteral("0");
            // Only finished transports can get an invoice number, and 15 percent of them stay at
            // "0" like all unfinished ones. The number goes to the entity's column in both roles
            // and to the customer's column only when the account is the customer.
            if (done && r.chance(85)) {
                entityDocument = QString::number(nextInvoice++);
                if (!supplier)
                    customerDocument = entityDocument;
            }
            auto street = [&](const Town *t) {
                return QString::fromUtf8(r.pick(streets())) + u' ' + QString::number(r.between(1, 240))
                    + QStringLiteral(", ") + QString::fromUtf8(t->name);
            };
            const QString reboque2
                = r.chance(5) ? QStringLiteral("L-%1").arg(r.between(100000, 999999)) : QString();
            // Values in a braced list are evaluated from left to right, so the draws made inside
            // it happen in column order. Moving one of these entries changes the data as well as
            // the column it lands in.
            if (!run(transport,
                     {agenda,
                      a.entity,
                      role,
                      QString(QChar::fromLatin1(code)),
                      stateWord(r, code),
                      cancelled ? 1 : 0,
                      guide,
                      cmr,
                      townName(from),
                      townName(to),
                      from->country,
                      to->country,
                      townName(from),
                      townName(to),
                      withTowns ? 1 : 0,
                      QString::fromUtf8(r.pick(companies())),
                      QString::fromUtf8(r.pick(companies())),
                      street(from),
                      street(to),
                      iso(loading),
                      iso(unloading),
                      phone(r, QString::fromLatin1(from->country), false),
                      phone(r, QString::fromLatin1(to->country), false),
                      phone(r, QString::fromLatin1(from->country), true),
                      phone(r, QString::fromLatin1(to->country), true),
                      cargoCode,
                      QString::number(weight),
                      done ? QString::number(weight - r.below(40) * 10) : QString(),
                      done ? QString::number(weight - r.below(60) * 10) : QString(),
                      plateOnly ? QVariant() : QVariant(vehicle),
                      vehicle,
                      r.pick(trailers),
                      reboque2,
                      customerDocument,
                      entityDocument},
                     error))
                return false;
            // Remembered for the requests below: a registered request may only point to a live
            // transport on which this account is the customer.
            if (!supplier && !cancelled)
                customerTransports.push_back(agenda);

            // Finished transports have one to three files and those under way at most one. The
            // other states have none.
            const int files = done ? r.between(1, 3) : (code == 'T' ? r.between(0, 1) : 0);
            static const char *const names[] = {"CMR assinado.pdf", "Guia de transporte.pdf",
                                                "Comprovativo de entrega.pdf", "Talão de pesagem.pdf", ""};
            // The stored position counts from 0, while the number at the end of the address counts
            // from 1. One name in five is empty, so an attachment without a display name is normal
            // data.
            for (int f = 0; f < files; ++f) {
                const QString id = uuid(r);
                QString url = QStringLiteral("https://%1/File/%2_%3.pdf").arg(fileHost, id).arg(f + 1);
                // Gives readers some irregular addresses: 3 percent use plain http, 3 percent a
                // fixed other host that does not follow the placeholder, and 2 percent a
                // lower-case folder, an upper-case extension and no file number. The remaining 92
                // percent keep the address built above.
                const int odd = r.below(100);
                if (odd < 3)
                    url = QStringLiteral("http://%1/File/%2_%3.pdf").arg(fileHost, id).arg(f + 1);
                else if (odd < 6)
                    url = QStringLiteral("https://arquivo.transdocs.example/File/%1_%2.pdf")
                              .arg(id)
                              .arg(f + 1);
                else if (odd < 8)
                    url = QStringLiteral("https://%1/file/%2.PDF").arg(fileHost, id);
                if (!run(attachment, {agenda, f, id, QString::fromUtf8(names[r.below(5)]), url}, error))
                    return false;
            }
        }

        // Requests in every state: drafts, sent, registered, rejected, cancelled.
        static const char *const reasons[][2] = {
            {"Sem disponibilidade de viaturas", "Não temos viaturas livres para as datas pedidas."},
            {"Preço abaixo do combinado", "O valor proposto está abaixo da tabela acordada."},
            {"Mercadoria não aceite", "Carga ADR sem documentação completa."},
        };
        // The kinds follow a fixed cycle of eight and are not drawn, so eight requests are enough
        // for an account to show them all. With fewer, the later kinds are absent: five requests
        // include no rejected or cancelled one.
        for (int i = 0; i < a.requests; ++i) {
            const qint64 pedido = nextPedido++;
            const int kind = i % 8; // 0-1 draft, 2-3 sent, 4-5 registered, 6 rejected, 7 cancelled
            const bool draft = kind <= 1, registered = kind == 4 || kind == 5, rejected = kind == 6,
                       cancelled = kind == 7;
            // Drafts load between 2 and 40 days ahead, since they have yet to be sent; the others
            // may lie up to 200 days back.
            const int offset = draft ? r.between(2, 40) : r.between(-200, 30);
            const QDate loading = today.addDays(offset);
            const Town *from = pickTown();
            const Town *to = pickTown();
            // 0 stands for no transport. A registered request keeps it too when the account has no
            // suitable transport, and several requests may share one transport.
            qint64 agenda = 0;
            if (registered && !customerTransports.empty())
                agenda = customerTransports[size_t(r.below(int(customerTransports.size())))];
            // Drawn for all kinds, although only a rejected request stores it.
            const auto &reason = reasons[r.below(3)];
            // Towns are stored here as state and town codes, whereas transports hold their names.
            // The price is text with two padded decimals, so 1250 and 7 give "1250.07". The key
            // row is written only after the request itself has succeeded.
            if (!run(request,
                     {pedido,
                      a.entity,
                      agenda,
                      draft ? 0 : 1,
                      registered ? 1 : 0,
                      rejected ? 1 : 0,
                      cancelled ? 1 : 0,
                      rejected ? QString::fromUtf8(reason[0]) : QString(),
                      rejected ? QString::fromUtf8(reason[1]) : QString(),
                      QString::fromLatin1(r.pick(cargoTypes()).code),
                      QString::number(r.between(2, 33)),
                      QString::number(r.between(1, 4)),
                      QStringLiteral("%1.%2").arg(r.between(250, 4800)).arg(r.below(100), 2, 10, QChar(u'0')),
                      iso(loading),
                      iso(loading.addDays(r.between(0, 3))),
                      r.chance(50) ? QStringLiteral("GT %1/%2").arg(loading.year()).arg(r.between(1000, 9999))
                                   : QString(),
                      r.chance(40) ? QStringLiteral("Descarga por marcação; contactar o armazém na véspera.")
                                   : QString(),
                      from->country,
                      from->state,
                      from->code,
                      QString::fromUtf8(r.pick(companies())),
                      phone(r, QString::fromLatin1(from->country), false),
                      QString::fromUtf8(r.pick(streets())) + u' ' + QString::number(r.between(1, 99)),
                      to->country,
                      to->state,
                      to->code,
                      QString::fromUtf8(r.pick(companies())),
                      phone(r, QString::fromLatin1(to->country), true),
                      QString::fromUtf8(r.pick(streets())) + u' ' + QString::number(r.between(1, 99))},
                     error)
                || !run(requestKey, {uuid(r), pedido}, error))
                return false;
        }

        // Only finance accounts get a ledger. The two address codes stored here are the values
        // that the morada column of the movements refers to.
        if (a.finance) {
            QSqlQuery address(m_db);
            address.prepare(QStringLiteral("INSERT INTO addresses VALUES (?, ?, ?, ?)"));
            const bool spanish = home == u"ES";
            if (!run(address,
                     {a.entity, QStringLiteral("1"),
                      spanish ? QStringLiteral("Sede — Rúa do Porto 14, 36202 Vigo")
                              : QStringLiteral("Sede — Avenida da República 1250, 1050-195 Lisboa"),
                      0},
                     error)
                || !run(address,
                        {a.entity, QStringLiteral("2"),
                         spanish ? QStringLiteral("Almacén — Polígono de Balaídos, Nave 7, 36210 Vigo")
                                 : QStringLiteral(
                                     "Armazém — Zona Industrial da Azambuja, Lote 12, 2050-306 Azambuja"),
                         1},
                        error))
                return false;

            // Two years of invoices, receipts and credit notes; in the huge world ten years of
            // twenty-one invoices a day: about 105,000 lines at the head office's address.
            QSqlQuery movement(m_db);
            movement.prepare(QStringLiteral(
                "INSERT INTO movements (entity, empresa, morada, documento, tipo_documento, descricao,"
                " data_documento, data_vencimento, debito, credito, divida, anulado, seeded)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
            // Starts again for each finance account and is shared by invoices, receipts and credit
            // notes. It is not the primary key: the insert leaves out id, so SQLite assigns it.
            qint64 number = 3000001;
            int sameDay = 0;
            // Gives the date of the next invoice. In the ten-year ledger the date stays put for 20
            // calls and moves on at the 21st, giving 21 invoices a day. Otherwise the gap is 6 to
            // 14 days, or roughly 73 invoices in two years.
            const auto next = [&](QDate d) {
                if (tenYears)
                    return ++sameDay % 21 == 0 ? d.addDays(1) : d;
                return d.addDays(r.between(6, 14));
            };
            // Today is included, so the long ledger covers 3651 days, or 3651 × 21 = 76671
            // invoices, with receipts and credit notes on top.
            for (QDate d = today.addDays(tenYears ? -3650 : -730); d <= today; d = next(d)) {
                const QString morada = r.chance(70) ? QStringLiteral("1") : QStringLiteral("2");
                const qint64 value = amount(r, 180, 9800);
                const qint64 age = d.daysTo(today);
                const bool annulled = r.chance(3);
                qint64 outstanding = 0;
                // Invoices less than 60 days old are not yet due and are all left open unless
                // annulled; of the older ones 8 percent remain open and are thus due or overdue.
                // About one open invoice in seven is already half paid.
                if (!annulled && (age < 60 || r.chance(8)))
                    outstanding = r.chance(15) ? value / 2 : value;
                const qint64 invoiceNumber = number++;
                // Only the last five digits are shown, without padding: 3000001 in 2024 reads
                // "Fatura FT 2024/1".
                const QString description
                    = QStringLiteral("Fatura FT %1/%2").arg(d.year()).arg(invoiceNumber % 100000);
                if (!run(movement,
                         {a.entity, a.enterprise, morada, invoiceNumber, QStringLiteral("FT"), description,
                          iso(d), iso(d.addDays(60)), value, 0, outstanding, annulled ? 1 : 0},
                         error))
                    return false;
                // Taken as the difference so that paid and outstanding always add up to the value,
                // even if halving drops a unit: 1803745 leaves 901872 open and 901873 paid. An
                // annulled invoice counts as unpaid, so no receipt follows it.
                const qint64 paid = annulled ? 0 : value - outstanding;
                if (paid > 0) {
                    const QDate on = d.addDays(r.between(20, 55));
                    // No receipt is dated after today. Its number is taken only once it is certain
                    // to be written, which keeps the numbering without gaps.
                    if (on <= today) {
                        const qint64 receipt = number++;
                        if (!run(movement,
                                 {a.entity, a.enterprise, morada, receipt, QStringLiteral("RE"),
                                  QStringLiteral("Recibo RE %1/%2").arg(on.year()).arg(receipt % 100000),
                                  iso(on), iso(on), 0, paid, 0, 0},
                                 error))
                            return false;
                    }
                }
                // A credit note sits on the credit side. Up to 89 days old it carries a negative
                // divida that lowers the balance; after that it counts as used up, with 0.
                if (r.chance(6)) {
                    const qint64 credit = amount(r, 20, 400);
                    const qint64 note = number++;
                    if (!run(movement,
                             {a.entity, a.enterprise, morada, note, QStringLiteral("NC"),
                              QStringLiteral("Nota de crédito NC %1/%2").arg(d.year()).arg(note % 100000),
                              iso(d), iso(d.addDays(30)), 0, credit, age < 90 ? -credit : 0, 0},
                             error))
                        return false;
                }
            }
        }

        // The company profile: editable, read-only and shared addresses; contacts with numbers.
        QSqlQuery profile(m_db), paddress(m_db), contact(m_db), numberQuery(m_db);
        // The literals set request_only to 1 and leave the profile with no pending change.
        profile.prepare(QStringLiteral("INSERT INTO profiles VALUES (?, ?, 1, 0, NULL)"));
        paddress.prepare(
            QStringLiteral("INSERT INTO profile_addresses VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        contact.prepare(QStringLiteral("INSERT INTO profile_contacts VALUES (?, ?, ?, ?, ?, ?, ?)"));
        numberQuery.prepare(QStringLiteral("INSERT INTO contact_numbers VALUES (?, ?, ?, ?, ?, ?, ?)"));
        if (!run(profile, {a.entity, a.profileEditable ? 1 : 0}, error))
            return false;
        // Gives each entity a block of ten ids: entity 12 has 120 to 129, with addresses from 120
        // and contacts from 125. Lists with more than ten addresses or five contacts would run
        // into the ids of the next entity and break the primary key.
        const int base = a.entity * 10;
        // A twelve-character token with four drawn hex digits in upper case. It is drawn anew for
        // each address, contact and number, so the rows of one contact carry versions independent
        // of each other.
        auto version = [&] { return QStringLiteral("AAAAAAA%1=").arg(hex(r, 4).toUpper()); };
        const bool spanish = home == u"ES";
        struct AddressSeed
        {
            int editable, shared;
            const char *m1, *n, *m2, *loc, *cp, *dp;
        };
        // Spanish accounts get three addresses and all others four. In both lists the shared
        // address is the last one and cannot be edited.
        const std::vector<AddressSeed> addressSeeds = spanish
            ? std::vector<AddressSeed>{
                  {0, 0, "Rúa do Porto", "14", "", "Vigo", "36202", "VIGO"},
                  {1, 0, "Polígono de Balaídos", "Nave 7", "Avenida de Citroën", "Vigo", "36210", "VIGO"},
                  {0, 1, "Plataforma Logística Calvora", "s/n", "Polígono A Granxa", "O Porriño", "36475",
                   "O PORRIÑO"},
              }
            : std::vector<AddressSeed>{
                  {0, 0, "Avenida da República", "1250", "3.º andar", "Lisboa", "1050-195", "LISBOA"},
                  {1, 0, "Zona Industrial da Azambuja", "Lote 12", "", "Azambuja", "2050-306", "AZAMBUJA"},
                  {1, 0, "Rua da Estação", "45", "Armazém B", "Alverca do Ribatejo", "2615-178",
                   "ALVERCA DO RIBATEJO"},
                  {0, 1, "Plataforma Logística Calvora", "s/n", "Estrada Nacional 10", "Castanheira do Ribatejo",
                   "2600-659", "CASTANHEIRA DO RIBATEJO"},
              };
        // Serves both as the offset of the id within the entity's block and as the display
        // position.
        int p = 0;
        for (const AddressSeed &s : addressSeeds) {
            if (!run(paddress,
                     {base + p, a.entity, p, version(), s.editable, s.shared, QString::fromUtf8(s.m1),
                      QString::fromUtf8(s.n), QString::fromUtf8(s.m2), QString::fromUtf8(s.loc),
                      QString::fromUtf8(s.cp), QString::fromUtf8(s.dp)},
                     error))
                return false;
            ++p;
        }
        struct NumberSeed
        {
            const char *type, *kind, *value, *extension;
        };
        struct ContactSeed
        {
            int editable, shared;
            const char *name;
            std::vector<NumberSeed> numbers;
        };
        // Three contacts per account, the last one shared and read-only. The name of the first
        // depends on the first letter of the user name, and its e-mail falls back to a test
        // address when the account has none.
        const std::vector<ContactSeed> contactSeeds = {
            {1,
             0,
             a.user[0] == 'j' ? "José López" : (a.user[0] == 'm' ? "Marta Ferreira" : "Ana Ribeiro"),
             {{"Tel", "phone", spanish ? "+34 986 213 400" : "+351 213 400 120", ""},
              {"Movel", "phone", spanish ? "+34 655 120 334" : "+351 912 345 678", ""},
              {"E_Mail", "email", a.email[0] ? a.email : "teste@calvora.example", ""}}},
            {1,
             0,
             spanish ? "Departamento de Tráfico" : "Departamento de Tráfego",
             {{"Tel", "phone", spanish ? "+34 986 213 401" : "+351 263 400 800", "214"},
              {"Fax", "phone", spanish ? "+34 986 213 499" : "+351 263 400 809", ""},
              {"E_Mail", "email", spanish ? "trafico@cargasdelmino.example" : "trafego@transribeiro.example",
               ""}}},
            {0,
             1,
             "Contabilidade Calvora",
             {{"Tel", "phone", "+351 210 000 500", "31"},
              {"E_Mail", "email", "contabilidade@calvora.example", ""}}},
        };
        int c = 0;
        for (const ContactSeed &s : contactSeeds) {
            // Contacts start at the sixth id of the block. The same id links the number rows below
            // to their contact.
            const int id = base + 5 + c;
            if (!run(contact, {id, a.entity, c, version(), QString::fromUtf8(s.name), s.editable, s.shared},
                     error))
                return false;
            int n = 0;
            for (const NumberSeed &ns : s.numbers) {
                if (!run(numberQuery,
                         {id, n++, ns.type, ns.kind, QString::fromUtf8(ns.value), ns.extension, version()},
                         error))
                    return false;
            }
            ++c;
        }
    }
    return true;
}
