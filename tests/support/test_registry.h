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
    bool alone = false; // runs only when BALIMOR_TEST_CLASS names it
};

std::vector<RegisteredTest> &registeredTests();
int runRegisteredTests(int argc, char **argv);

template<typename T> bool registerTest(const char *name, bool alone = false)
{
    registeredTests().push_back({name, [] { return std::make_unique<T>(); }, alone});
    return true;
}

} // namespace Support

#define BALIMOR_TEST_CLASS(Class)                                                                            \
    static const bool balimorRegistered##Class = Support::registerTest<Class>(#Class);
// A class of long journeys that CTest runs as a test of its own (BALIMOR_TEST_CLASS=<class>).
#define BALIMOR_TEST_CLASS_ALONE(Class)                                                                      \
    static const bool balimorRegistered##Class = Support::registerTest<Class>(#Class, true);
