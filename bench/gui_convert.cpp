// listxfr-gui-convert LIST INPUT OUTPUT: one conversion through the
// program's own entry point, headless, with the wait window up and pumping
// at every report as it is when a list button is pressed. For
// bench/gui_vs_cli.sh.
#include <cstdio>
#include <cstring>

#include "app/conversion.h"
#include "platform/backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/frame.h"
#include "screen/framework.h"

namespace {

ConversionRun Convert(const char* list, const char* input, const char* output) {
    if (std::strcmp(list, "customers") == 0) return ConvertCustomers(input, output, 0);
    if (std::strcmp(list, "items") == 0) return ConvertItems(input, output, "1-4100", "4-1100", "5-5100");
    if (std::strcmp(list, "accounts") == 0) return ConvertAccounts(input, output);
    if (std::strcmp(list, "vendors") == 0) return ConvertVendors(input, output);
    if (std::strcmp(list, "employees") == 0) return ConvertEmployees(input, output);
    return ConvertOtherNames(input, output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: listxfr-gui-convert LIST INPUT OUTPUT\n", stderr);
        return 2;
    }
    if (!StartPlatformWith(BackendKind::Headless, 1024, 768)) return 1;
    RegisterListxfrResources();
    ScrSetInstance(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT);
    int status = 1;
    if (ScrStartup()) {
        const ConversionResult result = Convert(argv[1], argv[2], argv[3]).result;
        status = result == ConversionResult::EndOfInput ? 0 : 1;
    }
    static_cast<void>(ScrShutdown());
    StopPlatform();
    return status;
}
