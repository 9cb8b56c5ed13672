#include "ui/app/memory_trim.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ui/app/router.h"

namespace bodro {

namespace {

void give_back_free_memory() {
#ifdef __GLIBC__
    if (static_cast<double>(mallinfo2().fordblks) > MemoryTrim::KEPT_BYTES) malloc_trim(0);
#endif
}

}  // namespace

MemoryTrim::MemoryTrim(Router& router, QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SETTLE_MS);
    connect(&settle_, &QTimer::timeout, this, &give_back_free_memory);
    connect(&router, &Router::screen_changed, &settle_, qOverload<>(&QTimer::start));
}

}  // namespace bodro
