/* The C heap's live blocks by the call stack that made them, for a benchmark run: preloaded into
 * the Wine process (LD_PRELOAD), it wraps malloc and friends; heapsites_dump(label) writes the
 * live bytes by stack, largest first, to $HEAPSITES_OUT.<label>. road_bench calls it at each stage
 * when it is present (scripts/bench with FELBIX_HEAP_SITES=1). The stack is walked only from our
 * modules and the native libraries they call; from Wine's own Unix side (whose calls come on
 * switched stacks) only the caller is kept. Counting, not speed: every allocation walks its stack. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

/* Each wrapper takes its block straight from these glibc entries, since a call to malloc here
   would come back to the wrapper. Record then finds or adds the block's stack in the site table
   and stores pointer, size and site index in the block table; Forget looks the pointer up there
   and takes its size off the site again. Both open-addressed tables are shared by all threads
   under one spin lock, and nothing is counted until the constructor has mapped them. */
extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

#define DEPTH 12
/* Both sizes must stay powers of two, as probes wrap with a mask, and above the number of entries,
   as a probe for a new key ends only at a free slot. */
#define NSITES (1u << 18)
#define NBLOCKS (1u << 24)

typedef struct {
    void* frames[DEPTH];
    int n;
    /* Never cleared, even when live drops to 0: blocks hold indices into this table, and its probe
       chains need no deletion. */
    int used;
    long live, count;
} Site;
typedef struct {
    uintptr_t ptr;
    size_t size;
    uint32_t site;
} Block;

static Site* sites;
static Block* blocks;
static atomic_flag lock = ATOMIC_FLAG_INIT;
/* Set per thread while the counter itself runs, so that its own allocations are neither recorded
   nor recursed into; other threads go on counting. */
static __thread int inside;
static int ready;

/* Not reentrant: code holding it must not allocate or free, because Forget would spin on it for
   good. */
static void Lock(void)
{
    while (atomic_flag_test_and_set_explicit(&lock, memory_order_acquire))
        ;
}
static void Unlock(void)
{
    atomic_flag_clear_explicit(&lock, memory_order_release);
}

static uint64_t Mix(uint64_t v)
{
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    /* Brings high bits down into those the masks keep; without it, 16-byte-aligned pointers of one
       heap region would share their low four bits and crowd every 16th slot. */
    v ^= v >> 33;
    return v;
}

static int Walkable(void* caller)
{
    static const char* const ok[] = {"/build/", "libstdc++", "libcal3d", "litehtml", "fuzzylite", "gloox", "libIL",
                                     "minizip", "pcre2",     "boost",    "gnutls",   "tasn1",     0};
    Dl_info info;
    if (!dladdr(caller, &info) || !info.dli_fname)
        return 0;
    for (int i = 0; ok[i]; ++i)
        if (strstr(info.dli_fname, ok[i]))
            return 1;
    return 0;
}

static void Record(void* p, size_t size, void* caller)
{
    if (!p || !ready || inside)
        return;
    inside = 1;
    void* frames[DEPTH + 1];
    int n = 1;
    frames[1] = caller;
    if (Walkable(caller)) {
        /* Slot 0, the innermost frame, is dropped, which leaves at most DEPTH frames from slot 1
           on. */
        n = backtrace(frames, DEPTH + 1) - 1;
        if (n < 1) {
            frames[1] = caller;
            n = 1;
        }
    }
    uint64_t h = 1469598103934665603ULL;
    for (int i = 0; i < n; ++i)
        h = Mix(h ^ (uintptr_t)frames[i + 1]);
    Lock();
    uint32_t s = h & (NSITES - 1);
    while (sites[s].used && !(sites[s].n == n && memcmp(sites[s].frames, frames + 1, (size_t)n * sizeof(void*)) == 0))
        s = (s + 1) & (NSITES - 1);
    if (!sites[s].used) {
        sites[s].used = 1;
        sites[s].n = n;
        memcpy(sites[s].frames, frames + 1, (size_t)n * sizeof(void*));
    }
    sites[s].live += (long)size;
    sites[s].count++;
    uint32_t i = Mix((uintptr_t)p) & (NBLOCKS - 1);
    while (blocks[i].ptr)
        i = (i + 1) & (NBLOCKS - 1);
    blocks[i].ptr = (uintptr_t)p;
    blocks[i].size = size;
    blocks[i].site = s;
    Unlock();
    inside = 0;
}

static void Forget(void* p)
{
    /* A block made before the tables were ready, or while inside was set, has no entry: its probe
       ends at an empty slot and nothing changes. */
    if (!p || !ready)
        return;
    Lock();
    uint32_t i = Mix((uintptr_t)p) & (NBLOCKS - 1);
    while (blocks[i].ptr && blocks[i].ptr != (uintptr_t)p)
        i = (i + 1) & (NBLOCKS - 1);
    if (blocks[i].ptr) {
        sites[blocks[i].site].live -= (long)blocks[i].size;
        sites[blocks[i].site].count--;
        /* Backward-shift deletion keeps every probe chain whole. */
        uint32_t j = i;
        for (;;) {
            j = (j + 1) & (NBLOCKS - 1);
            if (!blocks[j].ptr)
                break;
            uint32_t home = Mix(blocks[j].ptr) & (NBLOCKS - 1);
            /* The entry at j may fill the hole at i only if its home is not between them, going
               round the table. With the hole at 5 and j at 7, home 4 moves and home 6 stays, since
               a probe from 6 would never look at 5. The second half is the same test once j has
               wrapped past the end. */
            if ((j > i && (home <= i || home > j)) || (j < i && home <= i && home > j)) {
                blocks[i] = blocks[j];
                i = j;
            }
        }
        blocks[i].ptr = 0;
    }
    Unlock();
}

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    Record(p, n, __builtin_return_address(0));
    return p;
}
void free(void* p)
{
    /* Forgotten first: once released, the address may go to another thread, whose Record would
       enter it beside the old entry. */
    Forget(p);
    __libc_free(p);
}
void* calloc(size_t a, size_t b)
{
    void* p = __libc_calloc(a, b);
    /* If a * b overflows, calloc returns null and Record ignores the wrapped product. */
    Record(p, a * b, __builtin_return_address(0));
    return p;
}
void* realloc(void* old, size_t n)
{
    Forget(old);
    void* p = __libc_realloc(old, n);
    Record(p, n, __builtin_return_address(0));
    return p;
}
void* memalign(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    Record(p, n, __builtin_return_address(0));
    return p;
}
void* aligned_alloc(size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    Record(p, n, __builtin_return_address(0));
    return p;
}
int posix_memalign(void** out, size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    if (!p)
        return 12;
    Record(p, n, __builtin_return_address(0));
    *out = p;
    return 0;
}

static int Larger(const void* a, const void* b)
{
    /* Compared, not subtracted, as a difference of longs may not fit the int result. */
    long x = ((const Site*)a)->live, y = ((const Site*)b)->live;
    return x < y ? 1 : x > y ? -1 : 0;
}

/* Sites holding at least 4 KB, each with its frames as module+offset and the symbol when exported. */
void heapsites_dump(const char* label)
{
    const char* out = getenv("HEAPSITES_OUT");
    if (!out || !ready)
        return;
    inside = 1;
    /* Mapped rather than allocated, so the copy stays out of the heap being measured. */
    Site* copy = mmap(0, NSITES * sizeof(Site), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        inside = 0;
        return;
    }
    Lock();
    memcpy(copy, sites, NSITES * sizeof(Site));
    /* Released before sorting and writing, which may allocate and free and so reach Forget. */
    Unlock();
    qsort(copy, NSITES, sizeof(Site), Larger);
    char path[1024];
    snprintf(path, sizeof path, "%s.%s", out, label);
    FILE* file = fopen(path, "w");
    if (file) {
        long all = 0;
        /* Unused sites have 0 live bytes and sort behind every positive one, so stopping at the
           first loses nothing from the total. */
        for (unsigned i = 0; i < NSITES && copy[i].used; ++i)
            all += copy[i].live > 0 ? copy[i].live : 0;
        fprintf(file, "%ld bytes live\n", all);
        for (unsigned i = 0; i < NSITES && copy[i].live >= 4096; ++i) {
            fprintf(file, "%ld bytes in %ld blocks\n", copy[i].live, copy[i].count);
            for (int f = 0; f < copy[i].n; ++f) {
                Dl_info info;
                /* A return address points past its call; the 1 taken off the offset puts it inside
                   the call instruction, so base+0x1235 prints as +0x1234. */
                if (dladdr(copy[i].frames[f], &info) && info.dli_fname)
                    fprintf(file, "  %s+0x%lx %s\n", info.dli_fname,
                            (unsigned long)((uintptr_t)copy[i].frames[f] - (uintptr_t)info.dli_fbase - 1),
                            info.dli_sname ? info.dli_sname : "?");
                else
                    fprintf(file, "  %p\n", copy[i].frames[f]);
            }
        }
        fclose(file);
    }
    munmap(copy, NSITES * sizeof(Site));
    inside = 0;
}

__attribute__((constructor)) static void Start(void)
{
    inside = 1;
    /* Fresh anonymous pages read as zero, which both tables take as empty, and use memory only
       once touched. */
    sites = mmap(0, NSITES * sizeof(Site), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    blocks =
        mmap(0, NBLOCKS * sizeof(Block), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    void* warm[2];
    backtrace(warm, 2); /* loads the unwinder before anything is counted */
    ready = sites != MAP_FAILED && blocks != MAP_FAILED;
    inside = 0;
}
