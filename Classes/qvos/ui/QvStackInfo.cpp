#include "qvos/ui/QvStackInfo.h"

#if QV_CREATION_SITES

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// One source position of a physical stack frame. A frame whose function had others inlined
// into it stands for several calls: the innermost line first, then each inlined call's site
// outwards.
struct Site {
    const std::string* file;  // interned; never null
    int line;
};

// Resolves code addresses of this process to their chain of source positions, through
// elfutils' view of the loaded modules and their DWARF. Addresses already seen come from a
// table; a module loaded after the last report (a plug-in) makes it report the process again.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

class SiteResolver {
public:
    static SiteResolver& instance() {
        static SiteResolver resolver;
        return resolver;
    }

    // Addresses asked for so far, answered from the table or not.
    long lookups() const { return lookups_; }
    // Thread CPU seconds spent reading debug information for addresses not in the table.
    double resolveSeconds() const { return resolveSeconds_; }

    const std::vector<Site>& sitesAt(uintptr_t pc) {
        ++lookups_;
        auto found = cache_.find(pc);
        if (found != cache_.end()) {
            return found->second;
        }
        const double start = threadCpuSeconds();
        const std::vector<Site>& sites = cache_.emplace(pc, resolve(pc)).first->second;
        resolveSeconds_ += threadCpuSeconds() - start;
        return sites;
    }

private:
    struct DwflDeleter {
        void operator()(Dwfl* dwfl) const { dwfl_end(dwfl); }
    };

    // Only the line tables inside the loaded files count: our own code carries them, and a
    // search for separate debug files could reach out to a debuginfod server.
    static int noSeparateDebugInfo(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*,
                                   const char*, GElf_Word, char**) {
        return -1;
    }

    SiteResolver() {
        static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, noSeparateDebugInfo,
                                                 nullptr, nullptr};
        dwfl_.reset(dwfl_begin(&callbacks));
        report();
    }

    void report() {
        if (!dwfl_) {
            return;
        }
        dwfl_report_begin_add(dwfl_.get());
        dwfl_linux_proc_report(dwfl_.get(), getpid());
        dwfl_report_end(dwfl_.get(), nullptr, nullptr);
    }

    Dwfl_Module* moduleAt(uintptr_t pc) {
        if (!dwfl_) {
            return nullptr;
        }
        Dwfl_Module* module = dwfl_addrmodule(dwfl_.get(), pc);
        if (!module) {
            report();
            module = dwfl_addrmodule(dwfl_.get(), pc);
        }
        return module;
    }

    const std::string* intern(const char* file) { return &*files_.emplace(file ? file : "").first; }

    std::vector<Site> resolve(uintptr_t pc) {
        const std::vector<Site> unknown{{intern(""), 0}};
        Dwfl_Module* module = moduleAt(pc);
        if (!module) {
            return unknown;
        }
        std::vector<Site> sites;
        int line = 0;
        Dwfl_Line* lineRecord = dwfl_module_getsrc(module, pc);
        const char* file =
            lineRecord ? dwfl_lineinfo(lineRecord, nullptr, &line, nullptr, nullptr, nullptr)
                       : nullptr;
        sites.push_back({intern(file), file ? line : 0});

        Dwarf_Addr bias = 0;
        Dwarf_Die* unit = dwfl_module_addrdie(module, pc, &bias);
        Dwarf_Files* files = nullptr;
        size_t fileCount = 0;
        if (!unit || dwarf_getsrcfiles(unit, &files, &fileCount) != 0) {
            return sites;
        }
        Dwarf_Die* scopes = nullptr;
        int scopeCount = dwarf_getscopes(unit, pc - bias, &scopes);
        // Past the innermost inlined body, the list above goes on with the scopes of that
        // body's abstract definition, not with the bodies it sits in; the chain of enclosing
        // DIEs of the innermost scope has them all.
        if (scopeCount > 0) {
            Dwarf_Die innermost = scopes[0];
            free(scopes);
            scopes = nullptr;
            scopeCount = dwarf_getscopes_die(&innermost, &scopes);
        }
        // Innermost scope first: every inlined body the address lies in adds the line that
        // called it, until the real function is reached.
        for (int i = 0; i < scopeCount; ++i) {
            const int tag = dwarf_tag(&scopes[i]);
            if (tag == DW_TAG_subprogram) {
                break;
            }
            if (tag != DW_TAG_inlined_subroutine) {
                continue;
            }
            Dwarf_Attribute attribute;
            Dwarf_Word callFile = 0;
            Dwarf_Word callLine = 0;
            dwarf_formudata(dwarf_attr(&scopes[i], DW_AT_call_file, &attribute), &callFile);
            dwarf_formudata(dwarf_attr(&scopes[i], DW_AT_call_line, &attribute), &callLine);
            const char* callFileName =
                callFile < fileCount ? dwarf_filesrc(files, callFile, nullptr, nullptr) : nullptr;
            sites.push_back({intern(callFileName), callFileName ? static_cast<int>(callLine) : 0});
        }
        free(scopes);
        return sites;
    }

    long lookups_ = 0;
    double resolveSeconds_ = 0.0;
    std::unique_ptr<Dwfl, DwflDeleter> dwfl_;
    std::unordered_map<uintptr_t, std::vector<Site>> cache_;
    std::unordered_set<std::string> files_;
};

// The return addresses of a stack walk, innermost first. The unwinder is called directly, not
// through backtrace(): sanitizer builds wrap that function, which would add a frame of their
// own in front.
struct StackWalk {
    void** frames;
    int capacity;
    int count;
};

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* argument) {
    auto* walk = static_cast<StackWalk*>(argument);
    if (walk->count >= walk->capacity) {
        return _URC_END_OF_STACK;
    }
    walk->frames[walk->count++] = reinterpret_cast<void*>(_Unwind_GetIP(context));
    return _URC_NO_REASON;
}

QvStackInfo recordOf(const Site& site) {
    QvStackInfo info;
    info.file = *site.file;
    info.line = site.line;
    return info;
}

// A return address points after its call; the call itself is the byte before.
uintptr_t callAddress(const void* returnAddress) {
    return reinterpret_cast<uintptr_t>(returnAddress) - 1;
}

// The record at `level` from return addresses starting with the asking function's caller.
QvStackInfo recordAtLevel(const void* const* frames, int frameCount, int level) {
    int remaining = level;
    for (int i = 0; i < frameCount; ++i) {
        const std::vector<Site>& sites = SiteResolver::instance().sitesAt(callAddress(frames[i]));
        if (remaining < static_cast<int>(sites.size())) {
            return recordOf(sites[static_cast<size_t>(remaining)]);
        }
        remaining -= static_cast<int>(sites.size());
    }
    return QvStackInfo{};
}

}  // namespace

// Not inlined, so that the first frame of the walk is always this function's own.
__attribute__((noinline)) QvStackInfo QvStackInfo::getInfoByStackLevel(int level) {
    if (level < 0) {
        return QvStackInfo{};
    }
    // Each physical frame stands for at least one level, so level + 1 frames above this one
    // always reach the record asked for; walking no further keeps creation cheap.
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    // The first frame the unwinder reports is this function's own.
    StackWalk walk{frames, level + 2 < kMaxFrames ? level + 2 : kMaxFrames, 0};
    _Unwind_Backtrace(collectFrame, &walk);
    return recordAtLevel(frames + 1, walk.count - 1, level);
}

// Not inlined, for the same reason: its own frame is the walk's first and is left out.
__attribute__((noinline)) QvStackInfo::Capture QvStackInfo::captureStackLevel(int level) {
    Capture capture;
    if (level < 0 || level + 1 > Capture::kMaxFrames) {
        return capture;
    }
    void* frames[Capture::kMaxFrames + 1];
    StackWalk walk{frames, level + 2, 0};
    _Unwind_Backtrace(collectFrame, &walk);
    for (int i = 1; i < walk.count; ++i) {
        capture.frames_[capture.count_++] = frames[i];
    }
    capture.level_ = level;
    return capture;
}

QvStackInfo QvStackInfo::Capture::resolve() const {
    return count_ == 0 ? QvStackInfo{} : recordAtLevel(frames_, count_, level_);
}

long QvStackInfo::lookupCount() {
    return SiteResolver::instance().lookups();
}

double QvStackInfo::lookupCpuSeconds() {
    return SiteResolver::instance().resolveSeconds();
}

QvStackInfo QvStackInfo::getInfoByAddr(const void* address) {
    if (!address) {
        return QvStackInfo{};
    }
    return recordOf(SiteResolver::instance().sitesAt(callAddress(address)).front());
}

#else

QvStackInfo QvStackInfo::getInfoByStackLevel(int /*level*/) {
    return QvStackInfo{};
}

QvStackInfo::Capture QvStackInfo::captureStackLevel(int /*level*/) {
    return Capture{};
}

QvStackInfo QvStackInfo::Capture::resolve() const {
    return QvStackInfo{};
}

long QvStackInfo::lookupCount() {
    return 0;
}

double QvStackInfo::lookupCpuSeconds() {
    return 0.0;
}

QvStackInfo QvStackInfo::getInfoByAddr(const void* /*address*/) {
    return QvStackInfo{};
}

#endif
