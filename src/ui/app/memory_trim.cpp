/*
 * Two single-shot timers lead to one trim: each request restarts the short one but leaves the long
 * one running, so steady requests cannot postpone the trim forever.
 */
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

MemoryTrim* current = nullptr;

}  // namespace

MemoryTrim::MemoryTrim(Router& router, QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SETTLE_MS);
    longest_.setSingleShot(true);
    longest_.setInterval(LONGEST_WAIT_MS);
    connect(&settle_, &QTimer::timeout, this, &MemoryTrim::trim);
    connect(&longest_, &QTimer::timeout, this, &MemoryTrim::trim);
    connect(&router, &Router::screen_changed, this, &MemoryTrim::schedule);
    current = this;
}

MemoryTrim::~MemoryTrim() {
    // A newer instance may have replaced this one, and its pointer must stay.
    if (current == this) current = nullptr;
}

void MemoryTrim::let_go() {
    if (current) current->schedule();
}

void MemoryTrim::schedule() {
    settle_.start();
    if (!longest_.isActive()) longest_.start();
}

void MemoryTrim::trim() {
    // Whichever timer fired, the other stops too, so the next request starts a full long wait.
    settle_.stop();
    longest_.stop();
    give_back_free_memory();
}

}  // namespace bodro
