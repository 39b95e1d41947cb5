#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Every test class of this executable registers itself here; main runs them in turn.
std::vector<std::function<QObject *()>> &suites();

template<typename T> struct RegisterSuite
{
    RegisterSuite()
    {
        suites().push_back([] { return new T; });
    }
};
