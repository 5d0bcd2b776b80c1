#pragma once
// Lets every *_test.cpp of an area add its Qt Test classes to the area's one executable.
#include <QObject>
#include <functional>
#include <memory>

namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
bool Add(const char* name, Factory factory);
// Runs every registered class (or those named by "-class Name" arguments, less those named by
// "-skip-class Name"; with "-share K/N" every N-th test function from the K-th); returns the
// number of failed classes.
int RunAll(int argc, char** argv);
}  // namespace TestRegistry

#define VS_TEST(Class)                                                     \
  static const bool Class##_registered = TestRegistry::Add(#Class, [] {   \
    return std::unique_ptr<QObject>(new Class);                           \
  });
