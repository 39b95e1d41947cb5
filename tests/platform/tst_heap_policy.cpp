#include "platform/heap_policy.h"
#include "tst_platform.h"

#include <QTest>

#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizerAllocator = true;
#else
constexpr bool sanitizerAllocator = false;
#endif

#ifdef __GLIBC__
// The bytes in blocks that have a mapping of their own.
std::size_t ownMappings()
{
    return mallinfo2().hblkhd;
}
#endif

// A block written to, so that neither the compiler nor the allocator can leave it out.
void *volatile held = nullptr;

void hold(std::size_t size)
{
    held = std::malloc(size);
    QVERIFY(held);
    std::memset(held, 1, size);
}

void release()
{
    std::free(held);
    held = nullptr;
}

} // namespace

void HeapPolicyTest::largeBlocksGoBackToTheSystem_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("the size itself") << qsizetype(HeapPolicy::ownMappingFrom);
    QTest::newRow("a body of 4 MiB") << qsizetype(4 << 20);
    QTest::newRow("a list of 16 MiB") << qsizetype(16 << 20);
}

// After a large reply was read and freed, a later block of a megabyte or more still gets a mapping of its
// own and is given back when freed, instead of being cut from the heap among small blocks.
void HeapPolicyTest::largeBlocksGoBackToTheSystem()
{
#ifndef __GLIBC__
    QSKIP("the policy is the C library's allocator's");
#else
    if (sanitizerAllocator)
        QSKIP("a sanitizer's allocator stands in for the C library's");
    QFETCH(qsizetype, size);
    HeapPolicy::apply();
    // The reply: 24 MiB read and freed, which would raise the allocator's own threshold past `size`.
    hold(24 << 20);
    release();

    const std::size_t before = ownMappings();
    hold(std::size_t(size));
    QVERIFY2(ownMappings() >= before + std::size_t(size),
             qPrintable(QStringLiteral("the block was cut from the heap (mapped %1 bytes, before %2)")
                            .arg(ownMappings())
                            .arg(before)));
    release();
    QCOMPARE(ownMappings(), before);
#endif
}
