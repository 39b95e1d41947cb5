#pragma once

#include <QString>

#include <vector>

// Constant data the local service is seeded from: places, cargo types and the demo accounts.
namespace SimWorldData {

// A text in a few languages; other languages fall back to Portuguese.
struct Localized
{
    const char *pt;
    const char *es;
    const char *gb;
    const char *fr;
    const char *de;
    const char *it;
    const char *nl;

    QString in(const QString &languageCode) const;
};

struct Country
{
    const char *code;
    Localized name;
};

struct State
{
    const char *country;
    const char *code;
    const char *name;
};

struct Town
{
    const char *country;
    const char *state;
    const char *code;
    const char *name;
};

struct CargoType
{
    const char *code;
    Localized name;
};

const std::vector<Country> &countries();
const std::vector<State> &states();
const std::vector<Town> &towns();
const std::vector<CargoType> &cargoTypes();

// The accounts of the seeded world. These are the local service's demo credentials: test data, not
// secrets of any real system.
struct Account
{
    int entity;
    const char *email; // empty for the test partner, which only the test sign-in reaches
    const char *password; // empty likewise
    const char *user;
    const char *name;
    const char *enterprise;
    int level;
    bool partner;
    const char *country;
    const char *vatNumber;
    const char *langue;
    bool profileEditable;
    int transports; // how many transports the normal world gives it (both roles)
    int largeTransports; // the same for the large world
    int requests;
    bool finance; // has a current account
};

const std::vector<Account> &accounts();
inline constexpr int testPartnerEntity = 90001;

} // namespace SimWorldData
