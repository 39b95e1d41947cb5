#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Several Qt Test classes in one executable: each .cpp registers its class with BALIMOR_TEST_CLASS and the
// folder's main() calls Support::runRegisteredTests. BALIMOR_TEST_CLASS=<name> in the environment runs one
// class only (then Qt Test's own arguments, such as a function name, apply to it).
namespace Support {

struct RegisteredTest
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<RegisteredTest> &registeredTests();
int runRegisteredTests(int argc, char **argv);

template<typename T> bool registerTest(const char *name)
{
    registeredTests().push_back({name, [] { return std::make_unique<T>(); }});
    return true;
}

} // namespace Support

#define BALIMOR_TEST_CLASS(Class)                                                                            \
    static const bool balimorRegistered##Class = Support::registerTest<Class>(#Class);
