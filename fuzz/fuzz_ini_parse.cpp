// The INI parser on arbitrary text: it must give exactly what a separately written parser of
// the same rules gives, and raise exactly one box, of the right kind, for a malformed text and
// none for a well-formed one.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_ini_host.h"
#include "fuzz_ini_model.h"
#include "qvos/core/qv_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzIniHost* const host = [] {
        auto* h = new FuzzIniHost();
        qv_hostSet(h);
        return h;
    }();
    host->titles.clear();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const QvIniSections sections = qv_iniParse(text, "fuzz.ini");
    const IniModelResult model = iniModelParse(text);

    FUZZ_CHECK(sections == model.sections);
    if (model.errorTitle.empty()) {
        FUZZ_CHECK(host->titles.empty());
        FUZZ_CHECK(sections.count("") == 1);
    } else {
        FUZZ_CHECK(host->titles.size() == 1);
        FUZZ_CHECK(host->titles[0] == model.errorTitle);
        FUZZ_CHECK(sections.empty());
    }
    return 0;
}
